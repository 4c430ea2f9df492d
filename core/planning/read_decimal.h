// ReadDecimal: a money amount or a factor as a collector types it.
//
// Accepted, and nothing else: blanks and tabs around, digits with at most
// one decimal separator, which may be a point or a comma ("0.90", "0,90",
// "3", ",5", "2."), at least one digit in all. No sign, no thousands
// separators, no exponent, no currency sign; at most 64 characters. The
// value is the nearest double to the decimal written.
#pragma once

#include <optional>
#include <string_view>

// The value, or nothing when the text is not such a decimal.
std::optional<double> ReadDecimal(std::string_view text);
