#include "core/text/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace FloatChars {

namespace {

// The largest text any of these forms takes: a fixed number with all the
// 1074 fraction digits of the smallest double, or all 309 whole digits of
// the largest.
constexpr int MaxText = 1100;

struct TText {
    char Chars[MaxText + 1];
    int Length = 0;
};

TText Printed(const char* format, int precision, double value)
{
    TText text;
    text.Length = std::snprintf(text.Chars, sizeof text.Chars, format, precision, value);
    return text;
}

bool ReadsBack(const TText& text, double value)
{
    return std::strtod(text.Chars, nullptr) == value;
}

std::to_chars_result Copied(char* first, char* last, const char* text, std::size_t length)
{
    if (static_cast<std::size_t>(last - first) < length)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

std::to_chars_result Copied(char* first, char* last, const TText& text)
{
    return Copied(first, last, text.Chars, static_cast<std::size_t>(text.Length));
}

// "inf", "-inf", "nan", "-nan", as the standard functions write them.
std::to_chars_result NotFinite(char* first, char* last, double value)
{
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                         : (value < 0 ? "-inf" : "inf");
    return Copied(first, last, text, std::strlen(text));
}

// The fewest significant digits that read back as `value`, in %e form.
TText ShortestScientific(double value)
{
    for (int digits = 1;; ++digits) {
        TText text = Printed("%.*e", digits - 1, value);
        if (digits == 17 || ReadsBack(text, value))
            return text;
    }
}

// A whole number is written with all its digits, exactly: no text of the
// same length is closer. Otherwise the fewest fraction digits that read
// back; printf rounds to the closest text with that many.
TText ShortestFixed(double value)
{
    if (std::trunc(value) == value)
        return Printed("%.*f", 0, value);
    for (int decimals = 1;; ++decimals) {
        TText text = Printed("%.*f", decimals, value);
        if (decimals == 1074 || ReadsBack(text, value))
            return text;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the special word at `at` ("inf", "infinity", "nan",
// "nan(chars)"), 0 when there is none.
std::size_t SpecialLength(const char* at, const char* last)
{
    const auto startsWith = [&](const char* word) {
        const std::size_t length = std::strlen(word);
        if (static_cast<std::size_t>(last - at) < length)
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            if ((at[i] | 0x20) != word[i])
                return false;
        }
        return true;
    };
    if (startsWith("infinity"))
        return 8;
    if (startsWith("inf"))
        return 3;
    if (!startsWith("nan"))
        return 0;
    const char* end = at + 3;
    if (end < last && *end == '(') {
        const char* close = end + 1;
        while (close < last && (IsDigit(*close) || ((*close | 0x20) >= 'a' && (*close | 0x20) <= 'z') || *close == '_'))
            ++close;
        if (close < last && *close == ')')
            end = close + 1;
    }
    return static_cast<std::size_t>(end - at);
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, double value)
{
    if (!std::isfinite(value))
        return NotFinite(first, last, value);
    const TText scientific = ShortestScientific(value);
    const TText fixed = ShortestFixed(value);
    return Copied(first, last, fixed.Length <= scientific.Length ? fixed : scientific);
}

std::to_chars_result PortableToChars(char* first, char* last, double value, std::chars_format format)
{
    if (!std::isfinite(value))
        return NotFinite(first, last, value);
    switch (format) {
    case std::chars_format::fixed:
        return Copied(first, last, ShortestFixed(value));
    case std::chars_format::scientific:
        return Copied(first, last, ShortestScientific(value));
    default:
        return PortableToChars(first, last, value);
    }
}

std::to_chars_result PortableToChars(char* first, char* last, double value, std::chars_format format,
                                     int precision)
{
    if (!std::isfinite(value))
        return NotFinite(first, last, value);
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    // Beyond MaxText digits a fixed text would not fit the buffer here;
    // the digits past the 767th are zeros anyway for every double.
    if (precision < 0)
        precision = 6;
    if (precision > MaxText - 330)
        return {last, std::errc::value_too_large};
    return Copied(first, last, Printed(pattern, precision, value));
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value,
                                         std::chars_format format)
{
    const char* at = first;
    if (at < last && *at == '-')
        ++at;
    // The C library reads only what this pattern has accepted.
    std::size_t length = SpecialLength(at, last);
    if (length > 0) {
        at += length;
    } else {
        const char* const mantissa = at;
        while (at < last && IsDigit(*at))
            ++at;
        bool digits = at > mantissa;
        if (at < last && *at == '.') {
            const char* const fraction = ++at;
            while (at < last && IsDigit(*at))
                ++at;
            digits = digits || at > fraction;
        }
        if (!digits)
            return {first, std::errc::invalid_argument};
        if (format != std::chars_format::fixed && at < last && (*at == 'e' || *at == 'E')) {
            const char* exponent = at + 1;
            if (exponent < last && (*exponent == '+' || *exponent == '-'))
                ++exponent;
            if (exponent < last && IsDigit(*exponent)) {
                at = exponent;
                while (at < last && IsDigit(*at))
                    ++at;
            }
        }
    }
    const std::string text(first, at);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // Too large, or so small that it reads as zero: out of range, as the
    // standard function reports it. A subnormal result is a value.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

}  // namespace FloatChars
