/*
 * Rewrites the typed text into digits with at most one point, then has FloatChars convert it and
 * accepts the result only if all of it was consumed.
 */
#include "core/planning/read_decimal.h"

#include "core/text/float_chars.h"

#include <charconv>
#include <string>

namespace {

constexpr std::size_t MaxLength = 64;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::optional<double> ReadDecimal(std::string_view text)
{
    // Checked before trimming, so the blanks around the number count towards the limit.
    if (text.size() > MaxLength)
        return std::nullopt;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);

    std::string normal;
    bool separator = false;
    bool digit = false;
    for (const char ch : text) {
        if (IsDigit(ch)) {
            digit = true;
            normal += ch;
        } else if ((ch == '.' || ch == ',') && !separator) {
            // A second separator ends in the rejection below: "1.234,5" gives nothing.
            separator = true;
            normal += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a lone separator, which also keeps front() below off an empty string.
    if (!digit)
        return std::nullopt;
    // ",5" is ".5" by now and becomes "0.5".
    if (normal.front() == '.')
        normal.insert(normal.begin(), '0');

    double value = 0;
    const auto [end, error] = FloatChars::FromChars(normal.data(), normal.data() + normal.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    return value;
}
