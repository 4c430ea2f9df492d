#include "core/collection/list_heading.h"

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
constexpr std::array<std::string_view, 30> DoublesWords = {
    "doppelte", "doppelten", "doppel", "doppelt", "dopplungen", "biete", "tausche",
    "tauschliste", "doubles", "double", "duplicates", "duplicate", "dupes", "dups", "swaps",
    "swap", "spares", "repetidas", "repetidos", "repes", "repe", "cambio", "troco", "tenho",
    "tengo", "offer", "trade", "trades", "doppie", "repetida"};
constexpr std::array<std::string_view, 46> SmallWords = {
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
    return std::nullopt;
}

bool Is(const std::vector<TCodeToken>& tokens, std::size_t at, TCodeTokenKind kind)
{
    return at < tokens.size() && tokens[at].Kind == kind;
}

// Past a group in parentheses of numbers and words (`(87)`, `(87 Stück)`)
// starting at `at`, or `at` itself when there is none.
std::size_t PastCountGroup(const std::vector<TCodeToken>& tokens, std::size_t at)
{
    if (!Is(tokens, at, TCodeTokenKind::Open))
        return at;
    std::size_t end = at + 1;
    while (Is(tokens, end, TCodeTokenKind::Number) || Is(tokens, end, TCodeTokenKind::Word))
        ++end;
    return Is(tokens, end, TCodeTokenKind::Close) && end > at + 1 ? end + 1 : at;
}

}  // namespace

bool IsFillerWord(std::string_view word) { return Contains(SmallWords, word); }

std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const std::vector<TCodeToken>& tokens)
{
    std::size_t at = 0;
    while (Is(tokens, at, TCodeTokenKind::Dash))
        ++at;
    const auto colon = std::find_if(tokens.begin() + static_cast<std::ptrdiff_t>(at), tokens.end(),
                                    [](const TCodeToken& token) { return token.Kind == TCodeTokenKind::Colon; });
    const bool hasColon = colon != tokens.end();
    std::optional<TListKind> kind;
    while (at < tokens.size()) {
        const TCodeToken& token = tokens[at];
        if (token.Kind == TCodeTokenKind::Word && !layout.IsLabel(token.Folded)) {
            const std::optional<TListKind> keyword = KeywordKind(token.Folded);
            if (!keyword && !hasColon && !IsFillerWord(token.Folded))
                return std::nullopt;
            if (!kind)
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
            ++at;
            break;
        } else if (kind && (!hasColon || token.Kind == TCodeTokenKind::Word)) {
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!kind)
        return std::nullopt;
    return TListHeading{*kind, at};
}
