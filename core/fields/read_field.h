// ReadField: the text of one input field as a 32-bit signed number.
//
// Accepted, and nothing else: blanks and tabs, an optional "+" or "-", an
// optional base prefix ("$", "x", "X", "0x", "0X" for hexadecimal, "%" for
// binary, "&" for octal), then at least one digit of the base and nothing
// after it. Leading zeros are skipped. Decimal numbers must lie within the
// 32-bit signed range. Hexadecimal, binary and octal numbers may have a
// magnitude up to 2^64 - 1; they are negated for "-", cut to their low 32
// bits and read as two's complement ("$FFFFFFFF" gives -1).
//
// Every other text, and every text of 256 characters or more, throws
// EConvertError "\"<text>\" is an invalid integer" with the text unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::int32_t ReadField(std::string_view text);

// The message of that error for a text shown as `shown`: the window shows
// the whole text, the companion and the planner an excerpt of it.
std::string InvalidIntegerMessage(std::string_view shown);
