#include "core/collection/list_heading.h"

#include "core/collection/section_names.h"

#include <algorithm>
#include <array>

namespace {

// Folded, as FoldWord writes them.
constexpr std::array<std::string_view, 36> MissingWords = {
    "fehlen", "fehlt", "fehlend", "fehlende", "fehlenden", "fehlliste", "suche", "gesucht",
    "brauche", "benötige", "need", "needs", "needed", "missing", "want", "wanted", "wants",
    "wishlist", "faltan", "faltantes", "faltante", "falta", "necesito", "busco", "faltam",
    "preciso", "procuro", "necessito", "faltando", "mancano", "cerco", "manquants",
    "manque", "cherche", "fehlbilder", "suchliste"};
constexpr std::array<std::string_view, 28> DoublesWords = {
    "doppelte", "doppelten", "doppel", "doppelt", "dopplungen", "biete", "tausche",
    "tauschliste", "doubles", "double", "duplicates", "duplicate", "dupes", "dups", "swaps",
    "swap", "spares", "repetidas", "repetidos", "repes", "repe", "cambio", "troco",
    "offer", "trade", "trades", "doppie", "repetida"};
// What the friend already has: neither wanted nor spare.
constexpr std::array<std::string_view, 19> OwnedWords = {
    "got", "have", "owned", "own", "collected", "hab", "habe", "habs", "vorhanden", "besitze",
    "eingeklebt", "tengo", "tenho", "tenemos", "temos", "ho", "possiedo", "possédé", "possedes"};
constexpr std::array<std::string_view, 50> SmallWords = {
    "schon", "already", "ya", "já",
    "ich", "mir", "meine", "mein", "noch", "die", "der", "das", "zum", "tausch", "bilder",
    "sticker", "karten", "liste", "und", "oder", "nr", "i", "my", "me", "still", "the", "for",
    "to", "list", "stickers", "cards", "and", "or", "no", "yo", "mis", "lo", "que", "de",
    "la", "las", "los", "lista", "cromos", "eu", "meus", "minhas", "figurinhas", "y", "e"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<TListKind> KeywordKind(std::string_view word)
{
    if (Contains(MissingWords, word))
        return TListKind::Missing;
    if (Contains(DoublesWords, word))
        return TListKind::Doubles;
    if (Contains(OwnedWords, word))
        return TListKind::Owned;
    return std::nullopt;
}

constexpr std::size_t MaxHeadingTokens = 16;

bool Is(const TCodeTokens& tokens, std::size_t at, TCodeTokenKind kind)
{
    return at < tokens.size() && tokens[at].Kind == kind;
}

// Past a group in parentheses of numbers and words (`(87)`, `(87 Stück)`)
// starting at `at`, or `at` itself when there is none.
std::size_t PastCountGroup(const TCodeTokens& tokens, std::size_t at)
{
    if (!Is(tokens, at, TCodeTokenKind::Open))
        return at;
    std::size_t end = at + 1;
    while (Is(tokens, end, TCodeTokenKind::Number) || Is(tokens, end, TCodeTokenKind::Word))
        ++end;
    return Is(tokens, end, TCodeTokenKind::Close) && end > at + 1 ? end + 1 : at;
}

// The heading in tokens[at..end) ending at its colon (`toColon`: further
// words allowed before it) or at the first token that is no heading word.
std::optional<TListHeading> ReadHeading(const TAlbumLayout& layout, const TCodeTokens& tokens,
                                        std::size_t at, std::size_t end, bool toColon)
{
    std::optional<TListKind> kind;
    const std::size_t begin = at;
    std::optional<std::size_t> last;  // past the heading's last token, its colon left out
    while (at < tokens.size()) {
        if (at >= end)
            return std::nullopt;
        const TCodeToken& token = tokens[at];
        // After its keyword, a section's name or flag ends a heading as a
        // label does (`Biete 🇲🇽 2`, `Suche Deutschland 15`).
        const bool name = kind && MatchSectionName(layout, tokens, at, tokens.size()).has_value();
        if (token.Kind == TCodeTokenKind::Flag && !name) {
            ++at;
        } else if (token.Kind == TCodeTokenKind::Word && !layout.IsLabel(tokens.Folded(token)) && !name) {
            const std::optional<TListKind> keyword = KeywordKind(tokens.Folded(token));
            if (!keyword && !toColon && !IsFillerWord(tokens.Folded(token)))
                return std::nullopt;
            // "Tengo repetidas": what is spare or wanted outweighs "have".
            if (!kind || (*kind == TListKind::Owned && keyword))
                kind = keyword;
            ++at;
        } else if (token.Kind == TCodeTokenKind::Open && kind) {
            const std::size_t past = PastCountGroup(tokens, at);
            if (past == at)
                return std::nullopt;
            at = past;
        } else if (token.Kind == TCodeTokenKind::Number && kind && Is(tokens, at + 1, TCodeTokenKind::Colon)) {
            ++at;
        } else if (token.Kind == TCodeTokenKind::Colon) {
            if (!toColon && !kind)
                return std::nullopt;
            last = at;
            ++at;
            break;
        } else if (kind && (!toColon || token.Kind == TCodeTokenKind::Word || name)) {
            last = at;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!kind)
        return std::nullopt;
    const std::size_t past = last.value_or(at);
    return TListHeading{*kind, at, tokens[begin].Begin, tokens[past - 1].End};
}

}  // namespace

bool IsFillerWord(std::string_view word) { return Contains(SmallWords, word); }

std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const TCodeTokens& tokens)
{
    return FindListHeading(layout, tokens, 0);
}

std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const TCodeTokens& tokens,
                                            std::size_t at)
{
    while (Is(tokens, at, TCodeTokenKind::Dash) || Is(tokens, at, TCodeTokenKind::Flag))
        ++at;
    // A heading is short: looking no further keeps reading linear however
    // many heading words a line holds.
    const std::size_t end = std::min(tokens.size(), at + MaxHeadingTokens);
    const bool hasColon = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(at),
                                      tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                      [](const TCodeToken& token) { return token.Kind == TCodeTokenKind::Colon; });
    if (hasColon) {
        if (std::optional<TListHeading> heading = ReadHeading(layout, tokens, at, end, true))
            return heading;
    }
    // The colon may belong to a later heading on the line ("Suche 1 5 Biete: 2").
    return ReadHeading(layout, tokens, at, end, false);
}

bool IsHeadingWord(std::string_view word) { return KeywordKind(word).has_value(); }
