// One line of a pasted or typed text cut into the tokens that codes, ranges,
// counts and headings are made of.
//
// Words are runs of label letters (see label_letters.h), numbers are runs of
// ASCII digits. Blanks and every symbol that carries no meaning here (emoji,
// flags, `*`, `_`, `#`, `!`, ...) are dropped; a token records whether it
// follows the one before it without anything in between (`MEX1`, `2x`).
// Commas, semicolons, slashes, points and bars separate items. A flag is
// kept as one token, folded to its two letters in lower case (`de`), so that
// a layout may name its sections by them.
//
// A friend's list may be 16 MiB on one line, millions of tokens: a token is
// 16 bytes of offsets and owns no memory. Its folded text is a view into the
// line (numbers, words already in lower case) or into one buffer that the
// tokens of the line share. The tokens refer to the line: it must outlive
// them. Lines of 4 GiB or more are refused (std::length_error); no reader
// takes a text a thousandth of that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TCodeTokenKind : std::uint8_t {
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
    std::uint32_t Begin = 0;  // byte offsets in the line
    std::uint32_t End = 0;
    // Where the folded text starts in the shared buffer, or NotFolded when
    // it is the token's own text in the line.
    std::uint32_t FoldedAt = NotFolded;
    TCodeTokenKind Kind = TCodeTokenKind::Separator;
    bool Attached = false;  // directly after the token before it

    static constexpr std::uint32_t NotFolded = 0xFFFFFFFF;
};

class TCodeTokens {
public:
    using const_iterator = std::vector<TCodeToken>::const_iterator;

    TCodeTokens() = default;
    explicit TCodeTokens(std::string_view line);

    std::size_t size() const { return Tokens_.size(); }
    bool empty() const { return Tokens_.empty(); }
    const TCodeToken& operator[](std::size_t at) const { return Tokens_[at]; }
    const_iterator begin() const { return Tokens_.begin(); }
    const_iterator end() const { return Tokens_.end(); }

    // A word in lower case; the digits of a number; a flag's two letters.
    std::string_view Folded(const TCodeToken& token) const;
    std::string_view Folded(std::size_t at) const { return Folded(Tokens_[at]); }

private:
    std::string_view Line_;
    std::vector<TCodeToken> Tokens_;
    std::string Folded_;  // folded texts that differ from the line, each ended by '\0'
};

inline TCodeTokens CodeTokens(std::string_view line) { return TCodeTokens(line); }
