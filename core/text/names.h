// The rule for a name that a collector gives (an album, a swap meet's
// participant), in one place for every way a name comes in: typed, from an
// imported album, from a list's "Name:" line.
//
// A name is shown in lists, messages and JSON, on one line: valid UTF-8,
// something besides blanks, no control characters (line breaks, tabs,
// escape sequences, NUL) and at most `LongestName` characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t LongestName = 100;

// What is wrong with `name`, as a German sentence; empty for a good name.
std::string NameProblem(std::string_view name);
