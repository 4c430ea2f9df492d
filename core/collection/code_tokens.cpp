#include "core/collection/code_tokens.h"

#include "core/collection/label_letters.h"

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

}  // namespace

std::vector<TCodeToken> CodeTokens(std::string_view line)
{
    std::vector<TCodeToken> tokens;
    // Room for a token every four bytes ("12, "): a long line grows the
    // vector rarely, each growth moving every token again.
    tokens.reserve(line.size() / 4 + 1);
    std::size_t lastEnd = std::string_view::npos;
    for (std::size_t at = 0; at < line.size();) {
        TCodeToken token;
        token.Begin = at;
        const TCodePoint point = DecodeCodePoint(line, at);
        if (IsDigit(line[at])) {
            token.Kind = TCodeTokenKind::Number;
            while (at < line.size() && IsDigit(line[at]))
                ++at;
            token.Folded = std::string(line.substr(token.Begin, at - token.Begin));
        } else if (IsLabelLetter(point.Value)) {
            token.Kind = TCodeTokenKind::Word;
            at += LetterRunLength(line.substr(at));
            token.Folded = FoldWord(line.substr(token.Begin, at - token.Begin));
        } else if (IsRegionalIndicator(point.Value) && at + point.Length < line.size() &&
                   IsRegionalIndicator(DecodeCodePoint(line, at + point.Length).Value)) {
            const TCodePoint second = DecodeCodePoint(line, at + point.Length);
            token.Kind = TCodeTokenKind::Flag;
            token.Folded = {static_cast<char>('a' + (point.Value - 0x1F1E6)),
                            static_cast<char>('a' + (second.Value - 0x1F1E6))};
            at += point.Length + second.Length;
        } else if (PunctuationKind(point.Value, token.Kind)) {
            at += point.Length;
        } else {
            at += point.Length;
            continue;
        }
        token.End = at;
        token.Attached = token.Begin == lastEnd;
        lastEnd = at;
        tokens.push_back(std::move(token));
    }
    return tokens;
}
