// The names of an album's sections as codes are read: "Deutschland 15",
// "🇩🇪 15" and "Tko sve nedostaje: 306" name the section by its name.
//
// A name gives keys: its words and numbers, folded and joined by one blank
// ("tko sve nedostaje", "runde 2"), and every flag in it on its own ('#' and
// the flag's two letters, "#de"); `/` separates names that mean the same
// ("Deutschland / Germany"). Numbers before a name's first word are left
// out of its key ("2. Runde" is "runde"): a number in a line is read as a
// code, never as the start of a name. In a line the longest name wins, and a hyphen
// or point between its words need not be typed as written ("Guinea-Bissau",
// "Guinea Bissau"; "St. Kitts", "St Kitts").
#pragma once

#include "core/collection/code_tokens.h"
#include "core/collection/layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A section as a collector names it in a report: its first code and, for
// more than one picture, its last number ("MEX 1-20", "00", "ITA01-18"),
// after its name where it has one ("Rusija (001-006)").
std::string SectionName(const TAlbumLayout& layout, const TLayoutSection& section);

// The keys of a section's name, in the order written; none for "".
std::vector<std::string> SectionNameKeys(std::string_view name);

struct TNameMatch {
    std::size_t End = 0;  // the token after the name
    const TAlbumLayout::TSectionName* Name = nullptr;
};
// The longest name that starts at `tokens[at]` (a word or a flag) and ends
// before `tokens[end]`; a name written in full with its flag ("🇪🇬 Ägypten",
// "Deutschland 🇩🇪") is one match: words and flags right after a name that
// name the same sections belong to it.
std::optional<TNameMatch> MatchSectionName(const TAlbumLayout& layout, const TCodeTokens& tokens,
                                           std::size_t at, std::size_t end);

// The section that `text` stands for on its own, as a collector picks one:
// its label in any case ("ägy" for "ÄGY"), one of its names with or without
// its flag ("Ägypten", "🇪🇬", "🇪🇬 Ägypten"), or its place in the album, 1
// for the first. A label or name of several sections gives the first of
// them; any other text nothing.
std::optional<std::size_t> SectionNamed(const TAlbumLayout& layout, std::string_view text);

// Whether every picture of `runs` lies in a section of `name`.
bool NameHolds(const TAlbumLayout& layout, const TAlbumLayout::TSectionName& name,
               const std::vector<TAlbumLayout::TIndexRun>& runs);
