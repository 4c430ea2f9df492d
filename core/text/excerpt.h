// Excerpt: what a user typed, as an error message may quote it.
//
// A message repeats the user's text only as a short excerpt on one line:
// at most `MaxExcerptLength` characters (UTF-8 code points, never cut
// inside one), followed by "…" when the text was longer; line breaks, tabs
// and other control characters appear as the escapes \n, \r, \t and \xHH,
// so that the message stays one line whatever was typed; a byte that is
// not UTF-8 appears as \xHH too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxExcerptLength = 40;

std::string Excerpt(std::string_view text);
