#include "core/text/decimal_text.h"

#include "core/text/float_chars.h"

#include <charconv>
#include <cmath>
#include <string>

std::string DecimalText(double value, int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // std::round rounds halves away from zero. The whole number that results
    // is written with all its digits, also beyond what a 64-bit integer
    // holds (a price typed with 25 digits).
    const double scaled = std::round(std::fabs(value) * scale);
    char buffer[400];
    const auto written =
        FloatChars::ToChars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, 0);
    std::string digits(buffer, written.ptr);
    const auto fraction = static_cast<std::size_t>(decimals);
    if (digits.size() <= fraction)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    std::string text;
    if (value < 0 && scaled != 0)
        text.push_back('-');
    text.append(digits, 0, digits.size() - fraction);
    if (fraction > 0) {
        text.push_back(',');
        text.append(digits, digits.size() - fraction, fraction);
    }
    return text;
}

namespace {

// The computed probabilities are good to about 1e-12; one that is exactly
// a half of the last digit (0.99875) may be computed a hair below it.
constexpr double ProbabilityNoise = 1e-12;

} // namespace

std::string PercentText(double probability, double complement)
{
    // A hair up, so that an exact half rounds away from zero as it should.
    const std::string text = DecimalText((probability + ProbabilityNoise) * 100, 2);
    if (text == "0,00" && probability > 0)
        return "unter 0,01 %";
    if (text == "100,00" && complement > 0)
        return "über 99,99 %";
    return text + " %";
}
