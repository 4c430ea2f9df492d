// UTF-8 for text that comes from outside: names typed or imported, a
// friend's lists in a file, the names kept in an older database.
//
// Valid UTF-8 is the well-formed UTF-8 that Unicode defines: no overlong
// forms, no surrogates, nothing past U+10FFFF, no sequence cut short. What
// is not valid is either refused where it comes in (names) or turned into
// valid text (files, old names shown), so that everything the program
// writes, JSON included, is valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends the code point `c` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

bool IsValidUtf8(std::string_view text);

// The length in bytes of the valid sequence that starts at `text[at]`
// (`at` < text.size()), or 0 when none starts there.
std::size_t ValidSequenceLength(std::string_view text, std::size_t at);

// `text` with every byte that does not belong to a valid sequence replaced
// by U+FFFD; valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// Bytes in Windows-1252 (what a German Windows editor writes: ä as E4, € as
// 80) as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// A text file as UTF-8, whatever a collector's editor saved: UTF-8 as it
// stands (its byte order mark dropped), UTF-16 with a byte order mark, and
// anything else read as Windows-1252.
std::string TextFileAsUtf8(std::string_view bytes);
