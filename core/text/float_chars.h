// Floating-point numbers to text and back in the "C" locale, as
// std::to_chars and std::from_chars do, also where the C++ library lacks
// them for floating point (libc++ 13, WebAssembly builds).
//
// Where the library has them (__cpp_lib_to_chars), these forward to them.
// Elsewhere the Portable* functions take their place: they give the same
// text and the same value, being built on the C library's correctly rounded
// printf and strtod (shortest forms are found by trying ever more digits
// until the text reads back as the same double). The Portable* functions
// are always built, so that the native build can compare them with the
// standard ones.
#pragma once

#include <charconv>

namespace FloatChars {

// The shortest text that reads back as `value`: fixed or scientific,
// whichever is shorter (fixed on a tie).
std::to_chars_result PortableToChars(char* first, char* last, double value);
// The shortest text in the given format that reads back as `value`.
std::to_chars_result PortableToChars(char* first, char* last, double value, std::chars_format format);
// `value` rounded to `precision` digits in the given format.
std::to_chars_result PortableToChars(char* first, char* last, double value, std::chars_format format,
                                     int precision);
// Reads what std::from_chars reads: an optional minus, digits with an
// optional point, an exponent unless the format is fixed, "inf", "infinity",
// "nan"; no plus, no blanks. Leaves `value` as it is on an error.
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general);

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format)
{
    return std::to_chars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision)
{
    return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general)
{
    return std::from_chars(first, last, value, format);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, double value)
{
    return PortableToChars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format)
{
    return PortableToChars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision)
{
    return PortableToChars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general)
{
    return PortableFromChars(first, last, value, format);
}
#endif

}  // namespace FloatChars
