// German numbers: money, factors and whole numbers as a German collector
// writes them, and written back in the same form.
//
// The decimal reader (`ReadGermanNumber`) takes blanks and tabs around,
// then digits with these marks, and nothing else (no sign, no exponent, no
// currency sign; at least one digit; no more than a double can hold):
// - a comma is the decimal mark ("0,90", ",5", "2,");
// - a point is a thousands point where the digits are grouped as thousands:
//   a first group of one to three digits that does not start with 0, then
//   groups of a point and exactly three digits, up to the end or the comma
//   ("1.000" = 1000, "12.500", "1.000.000", "1.000,50");
// - any other single point is a decimal point, when there is no comma
//   ("0.20", "1.5", "1.0000", "0.500", ".5", "2.");
// - everything else is refused, in particular what could mean either:
//   "1.000.5", "1.2.3", "1.2,3", "1234.567" (a point followed by exactly
//   three digits after a group that thousands cannot have), "1,2,3".
// "1,000" is one (the comma is the decimal mark). The value is the nearest
// double to the decimal written.
//
// The whole-number reader (`ReadGermanWhole`) takes a sign, then digits
// with or without thousands points ("1.000", "-12.500"), and every form
// the window's fields take besides (see core/fields/read_field.h: "$5A",
// "0x10", leading zeros), so that no text read before is refused now. No
// decimal mark at all: "1,0" and "1.5" are not whole numbers. The value
// must be a 32-bit signed number.
//
// The writers give the German form that the readers read back to the same
// value: a thousands point in every group, a decimal comma.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value, or nothing when the text is not such a decimal.
std::optional<double> ReadGermanNumber(std::string_view text);

struct TWholeReading {
    std::optional<std::int32_t> Value;
    bool TooLarge = false;  // written as a whole number, but outside the 32-bit range
};

TWholeReading ReadGermanWhole(std::string_view text);

// The German message for a text that `ReadGermanWhole` did not read,
// quoting it as `quoted` (already in its quotation marks): "… ist keine
// ganze Zahl" or "… ist als ganze Zahl zu groß".
std::string WholeProblemMessage(const TWholeReading& reading, const std::string& quoted);

// `value` with thousands points and a decimal comma, with at least
// `leastDecimals` decimals and as many more as it takes to read back as
// the same double: 1000 gives "1.000,00", 0.125 "0,125" (both with 2).
std::string GermanNumberText(double value, int leastDecimals);

// A whole number with thousands points: "1.000", "-12.500".
std::string GermanWholeText(std::int64_t value);
