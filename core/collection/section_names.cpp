/*
 * Connects sections with the names people write for them. SectionNameKeys breaks a name into
 * lookup keys, and the matcher builds keys of the same form from a line's tokens, so both must
 * join words and mark flags alike. MatchSectionName finds a name inside a line, SectionNamed
 * resolves a whole text to one section, and NameHolds checks whether pictures lie within a name's
 * sections.
 */
#include "core/collection/section_names.h"

#include "core/collection/label_letters.h"
#include "core/collection/section_number.h"

#include <algorithm>

namespace {

using Kind = TCodeTokenKind;

// Words and numbers in a name longer than this are no key: a name has at
// most 100 characters, so no real one comes near.
constexpr std::size_t MaxKeyTokens = 50;

bool IsKeyToken(const TCodeToken& token) { return token.Kind == Kind::Word || token.Kind == Kind::Number; }

}  // namespace

std::string SectionName(const TAlbumLayout& layout, const TLayoutSection& section)
{
    std::string codes = layout.Code(section.Start);
    if (section.Count() > 1) {
        // The last number without its label: "MEX 1-20", "ITA01-18".
        codes += "-" + SectionNumberText(section, section.Last);
    }
    return section.Name.empty() ? codes : section.Name + " (" + codes + ")";
}

// Each part between slashes gives one key of its folded words joined by single blanks, and each
// flag a key of its own. Numbers before the first word are skipped, so a key starts with a word,
// as MatchOneName expects.
std::vector<std::string> SectionNameKeys(std::string_view name)
{
    std::vector<std::string> keys;
    while (!name.empty()) {
        const std::size_t slash = std::min(name.find('/'), name.size());
        std::string key;
        std::size_t words = 0;
        const TCodeTokens tokens = CodeTokens(name.substr(0, slash));
        for (const TCodeToken& token : tokens) {
            if (token.Kind == Kind::Flag) {
                // The `#` keeps flag keys apart from word keys; MatchOneName puts the same sign in
                // front when it looks up a flag.
                keys.push_back('#' + std::string(tokens.Folded(token)));
            } else if (IsKeyToken(token) && (words > 0 || token.Kind == Kind::Word)) {
                key += words++ == 0 ? "" : " ";
                key += tokens.Folded(token);
            }
        }
        if (words > 0 && words <= MaxKeyTokens)
            keys.push_back(std::move(key));
        name.remove_prefix(std::min(slash + 1, name.size()));
    }
    return keys;
}

namespace {

// The longest name at `tokens[at]`, its flag or further words not yet taken.
std::optional<TNameMatch> MatchOneName(const TAlbumLayout& layout, const TCodeTokens& tokens, std::size_t at,
                                       std::size_t end)
{
    if (at >= end)
        return std::nullopt;
    if (tokens[at].Kind == Kind::Flag) {
        if (const TAlbumLayout::TSectionName* name = layout.FindName('#' + std::string(tokens.Folded(at))))
            return TNameMatch{at + 1, name};
        return std::nullopt;
    }
    if (tokens[at].Kind != Kind::Word)
        return std::nullopt;
    // Holds the best full name so far while longer ones are tried. With the names "A" and "A B C",
    // the text "A B 5" gets as far as "A B", which is only a start, and falls back to "A" with End
    // just after it.
    std::optional<TNameMatch> longest;
    std::string key(tokens.Folded(at));
    std::size_t last = at;
    for (std::size_t words = 1;; ++words) {
        if (const TAlbumLayout::TSectionName* name = layout.FindName(key))
            longest = TNameMatch{last + 1, name};
        // One dash or separator between two words is passed over, since keys hold only blanks
        // there. Two in a row end the name.
        std::size_t next = last + 1;
        if (next < end && (tokens[next].Kind == Kind::Dash || tokens[next].Kind == Kind::Separator))
            ++next;
        if (words >= MaxKeyTokens || next >= end || !IsKeyToken(tokens[next]))
            break;
        std::string longer = key + ' ';
        longer += tokens.Folded(next);
        if (!layout.IsNameOrItsStart(longer))
            break;
        key = std::move(longer);
        last = next;
    }
    return longest;
}

}  // namespace

std::optional<TNameMatch> MatchSectionName(const TAlbumLayout& layout, const TCodeTokens& tokens,
                                           std::size_t at, std::size_t end)
{
    end = std::min(end, tokens.size());
    // Further names of the same sections and label are taken in too, so that in `🇩🇪 Deutschland
    // 15` both flag and word are passed and End points at 15. Only End moves; Name stays that of
    // the first match.
    std::optional<TNameMatch> match = MatchOneName(layout, tokens, at, end);
    // Each step moves past at least one token, so this ends.
    while (match) {
        const std::optional<TNameMatch> more = MatchOneName(layout, tokens, match->End, end);
        if (!more || more->Name->Sections != match->Name->Sections || more->Name->Label != match->Name->Label)
            break;
        match->End = more->End;
    }
    return match;
}

// Tries a label first, then a name, then the place in the album, so a label or name made of digits
// wins over the place. The result is an index from 0: the text "3" as a place gives 2.
std::optional<std::size_t> SectionNamed(const TAlbumLayout& layout, std::string_view text)
{
    const auto& sections = layout.Sections();
    const std::string folded = FoldWord(text);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i].Label.empty() && FoldWord(sections[i].Label) == folded)
            return i;
    }
    const TCodeTokens tokens = CodeTokens(text);
    const std::optional<TNameMatch> named = MatchSectionName(layout, tokens, 0, tokens.size());
    // The name must use up the whole text; one with words left over is refused. A name shared by
    // several sections gives the first of them.
    if (named && named->End == tokens.size())
        return named->Name->Sections.front();
    // At most five digits, which keeps std::stoul within its range.
    if (!text.empty() && text.size() < 6
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        const std::size_t place = std::stoul(std::string(text));
        if (place >= 1 && place <= sections.size())
            return place - 1;
    }
    return std::nullopt;
}

// True when every section touched by the runs belongs to the name, and so also for no runs at all.
// The binary search relies on the name's section indexes being in ascending order.
bool NameHolds(const TAlbumLayout& layout, const TAlbumLayout::TSectionName& name,
               const std::vector<TAlbumLayout::TIndexRun>& runs)
{
    const auto& sections = layout.Sections();
    for (const TAlbumLayout::TIndexRun& run : runs) {
        // The subtraction gives an index only because SectionOf returns a reference into the
        // vector of Sections. From there the loop visits each section that starts no later than
        // the run's end, so a run across two sections needs both in the name.
        auto section = static_cast<std::size_t>(&layout.SectionOf(run.First) - sections.data());
        for (; section < sections.size() && sections[section].Start <= run.Last; ++section)
            if (!std::binary_search(name.Sections.begin(), name.Sections.end(), section))
                return false;
    }
    return true;
}
