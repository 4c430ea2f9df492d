// One line of a pasted or typed text cut into the tokens that codes, ranges,
// counts and headings are made of.
//
// Words are runs of label letters (see label_letters.h), numbers are runs of
// ASCII digits. Blanks and every symbol that carries no meaning here (emoji,
// flags, `*`, `_`, `#`, `!`, ...) are dropped; a token records whether it
// follows the one before it without anything in between (`MEX1`, `2x`).
// Commas, semicolons, slashes, points and bars separate items. A flag is
// kept as one token, Folded to its two letters in lower case (`de`), so that
// a layout may name its sections by them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class TCodeTokenKind {
    Word,       // letters
    Number,     // digits
    Dash,       // `-`, `–`, `—`
    Colon,      // `:`
    Open,       // `(` or `[`
    Close,      // `)` or `]`
    Times,      // `×`
    Separator,  // `,`, `;`, `/`, `.`, `|`
    Flag,       // a country's flag: two regional indicator letters (`🇩🇪`)
};

struct TCodeToken {
    TCodeTokenKind Kind = TCodeTokenKind::Separator;
    std::size_t Begin = 0;  // byte offsets in the line
    std::size_t End = 0;
    bool Attached = false;  // directly after the token before it
    std::string Folded;     // a word in lower case; the digits of a number
};

std::vector<TCodeToken> CodeTokens(std::string_view line);
