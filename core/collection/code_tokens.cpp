/*
 * Cuts one line of UTF-8 text into tokens by running the same scan twice: once to count them, once
 * to store them. A stored token holds byte offsets into the line, and a flag or a word that
 * changes when folded also points at its folded text in one shared buffer. Folded() chooses
 * between the two by FoldedAt, so the line has to stay alive while folded texts are read.
 */
#include "core/collection/code_tokens.h"

#include "core/collection/label_letters.h"
#include "core/text/utf8.h"

#include <limits>
#include <stdexcept>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// The kind of a one-character token, or nothing for a dropped one.
bool PunctuationKind(char32_t c, TCodeTokenKind& kind)
{
    switch (c) {
    case '-':
    case 0x2013:  // –
    case 0x2014:  // —
        kind = TCodeTokenKind::Dash;
        return true;
    case ':':
        kind = TCodeTokenKind::Colon;
        return true;
    case '(':
    case '[':
        kind = TCodeTokenKind::Open;
        return true;
    case ')':
    case ']':
        kind = TCodeTokenKind::Close;
        return true;
    case 0xD7:  // ×
        kind = TCodeTokenKind::Times;
        return true;
    case ',':
    case ';':
    case '/':
    case '.':
    case '|':
        kind = TCodeTokenKind::Separator;
        return true;
    default:
        return false;
    }
}

// Calls `onToken(kind, begin, end)` for every token of `line`, in order.
template <typename OnToken>
void ScanTokens(std::string_view line, OnToken&& onToken)
{
    // No step in the loop header: each branch moves `at` on by at least one byte, since a decoded
    // Length is never 0.
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t begin = at;
        const TCodePoint point = DecodeCodePoint(line, at);
        TCodeTokenKind kind = TCodeTokenKind::Separator;
        if (IsDigit(line[at])) {
            kind = TCodeTokenKind::Number;
            while (at < line.size() && IsDigit(line[at]))
                ++at;
        } else if (IsLabelLetter(point.Value)) {
            kind = TCodeTokenKind::Word;
            at += LetterRunLength(line.substr(at));
        } else if (IsRegionalIndicator(point.Value) && at + point.Length < line.size() &&
                   IsRegionalIndicator(DecodeCodePoint(line, at + point.Length).Value)) {
            kind = TCodeTokenKind::Flag;
            at += point.Length + DecodeCodePoint(line, at + point.Length).Length;
        } else if (PunctuationKind(point.Value, kind)) {
            at += point.Length;
        } else {
            at += point.Length;
            // A dropped character leaves a gap between the end of one token and the begin of the
            // next, which is how the constructor sees that they are not attached.
            continue;
        }
        onToken(kind, begin, at);
    }
}

// Whether folding leaves `word` as it is: no upper-case ASCII letter and
// nothing beyond ASCII.
bool IsFoldedAscii(std::string_view word)
{
    for (const char c : word)
        if ((c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

TCodeTokens::TCodeTokens(std::string_view line) : Line_(line)
{
    // Offsets have 32 bits. Folding keeps a word's byte length and adds one '\0', and two words
    // have at least one byte between them, so offsets into Folded_ stay within the same range.
    if (line.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A line of 4 GiB or more cannot be cut into code tokens");
    // Counted first, so that the tokens take exactly their room: a long
    // line grown step by step would hold its tokens twice while moving.
    std::size_t count = 0;
    ScanTokens(line, [&count](TCodeTokenKind, std::size_t, std::size_t) { ++count; });
    Tokens_.reserve(count);
    // No token begins at npos, so the first one is never attached. In `MEX1` the word ends at 3
    // and the number begins at 3, so the number is.
    std::size_t lastEnd = std::string_view::npos;
    ScanTokens(line, [&](TCodeTokenKind kind, std::size_t begin, std::size_t end) {
        TCodeToken token;
        token.Kind = kind;
        token.Begin = static_cast<std::uint32_t>(begin);
        token.End = static_cast<std::uint32_t>(end);
        token.Attached = begin == lastEnd;
        lastEnd = end;
        const std::string_view text = line.substr(begin, end - begin);
        if (kind == TCodeTokenKind::Flag) {
            const TCodePoint first = DecodeCodePoint(text, 0);
            const TCodePoint second = DecodeCodePoint(text, first.Length);
            token.FoldedAt = static_cast<std::uint32_t>(Folded_.size());
            // U+1F1E9 lies 3 past U+1F1E6 and gives 'd', U+1F1EA lies 4 past and gives 'e': `🇩🇪`
            // becomes `de`.
            Folded_ += static_cast<char>('a' + (first.Value - 0x1F1E6));
            Folded_ += static_cast<char>('a' + (second.Value - 0x1F1E6));
            Folded_ += '\0';
        } else if (kind == TCodeTokenKind::Word && !IsFoldedAscii(text)) {
            const std::size_t at = Folded_.size();
            for (std::size_t i = 0; i < text.size();) {
                const TCodePoint point = DecodeCodePoint(text, i);
                AppendUtf8(Folded_, FoldLetter(point.Value));
                i += point.Length;
            }
            // IsFoldedAscii turns down every word with a letter beyond ASCII, so whether such a
            // word really changes is known only after folding it.
            if (std::string_view(Folded_).substr(at) == text) {
                Folded_.resize(at);  // already in lower case (`öst`)
            } else {
                token.FoldedAt = static_cast<std::uint32_t>(at);
                Folded_ += '\0';
            }
        }
        Tokens_.push_back(token);
    });
}

std::string_view TCodeTokens::Folded(const TCodeToken& token) const
{
    if (token.FoldedAt == TCodeToken::NotFolded)
        return Line_.substr(token.Begin, token.End - token.Begin);
    // The view built from a bare pointer ends at the '\0' stored after each folded text; without
    // it, it would run on into the next one.
    return std::string_view(Folded_.data() + token.FoldedAt);
}
