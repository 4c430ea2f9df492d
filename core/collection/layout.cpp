/*
 * Keeps an album as sections of consecutive pictures and translates between picture indexes, codes
 * and section names. Parse takes the sections in album order, gives each the index of its first
 * picture and then builds two sorted tables: Lookup_ by folded label and number, and Names_ by
 * name key. Codes and names are found by binary search in them. Lookup_ has to be built first,
 * because BuildNames asks it which words are labels. Both tables refer to sections by their
 * position in Sections_, so that order must not change afterwards.
 */
#include "core/collection/layout.h"

#include "core/collection/label_letters.h"
#include "core/collection/layout_section_reader.h"
#include "core/collection/section_number.h"
#include "core/collection/section_names.h"
#include "core/text/excerpt.h"
#include "core/text/float_chars.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHyphen(std::string_view text, std::size_t at)
{
    // The en dash takes three bytes in UTF-8, which is why SplitCode steps over it by 3. `at` must
    // lie inside the text.
    return text[at] == '-' || text.substr(at, 3) == "\u2013";
}

// The shortest decimal that reads back as the same factor, never in
// scientific notation, which the layout reader does not take (5.099e-08
// is written 0.00000005099). The smallest double needs 325 characters.
std::string FactorText(double factor)
{
    char buffer[400];
    const auto result = FloatChars::ToChars(buffer, buffer + sizeof buffer, factor, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string CodeText(const TLayoutSection& section, std::int64_t number)
{
    std::string code = section.Label;
    if (section.SpaceAfterLabel)
        code += ' ';
    code += SectionNumberText(section, number);
    return code;
}

// A code split into its label and number, or nothing when it is not of the
// form `[label][blanks or hyphens]digits`.
struct TCodeParts {
    // A view into the code given to SplitCode, valid only as long as that text.
    std::string_view Label;
    std::int64_t Number = 0;
};

std::optional<TCodeParts> SplitCode(std::string_view code)
{
    while (!code.empty() && IsBlank(code.front()))
        code.remove_prefix(1);
    while (!code.empty() && IsBlank(code.back()))
        code.remove_suffix(1);
    TCodeParts parts;
    parts.Label = code.substr(0, LetterRunLength(code));
    std::size_t at = parts.Label.size();
    while (at < code.size() && (IsBlank(code[at]) || IsHyphen(code, at)))
        at += code[at] == '-' || IsBlank(code[at]) ? 1 : 3;
    const std::size_t digitsStart = at;
    // Leading zeros are passed before digits are counted, so `MEX 0007` is number 7 and the zeros
    // do not use up the limit of nine.
    while (at < code.size() && code[at] == '0')
        ++at;
    const std::size_t significant = at;
    while (at < code.size() && IsDigit(code[at]))
        ++at;
    // Comparing with digitsStart rather than `significant` lets a number made of zeros alone pass
    // as 0, while a label without digits fails. Anything left after the digits fails too, and nine
    // digits at most cannot overflow Number.
    if (at == digitsStart || at != code.size() || at - significant > 9)
        return std::nullopt;
    for (std::size_t i = significant; i < at; ++i)
        parts.Number = parts.Number * 10 + (code[i] - '0');
    return parts;
}

// Sections that follow each other with one label, spacing and width and
// consecutive numbers, merged: the same pictures however the layout split
// them.
std::vector<TLayoutSection> MergedRuns(const std::vector<TLayoutSection>& sections)
{
    std::vector<TLayoutSection> runs;
    for (const TLayoutSection& section : sections) {
        if (!runs.empty()) {
            TLayoutSection& last = runs.back();
            // `last` grows as sections join it, so 1-10, 11-20 and 21-30 become 1-30 in one pass.
            // Factor and Name are not compared, and the merged run keeps those of its first
            // section.
            if (last.Label == section.Label && last.SpaceAfterLabel == section.SpaceAfterLabel &&
                last.Width == section.Width && last.Last + 1 == section.First) {
                last.Last = section.Last;
                continue;
            }
        }
        runs.push_back(section);
    }
    return runs;
}

}  // namespace

TAlbumLayout TAlbumLayout::Parse(std::string_view text)
{
    TAlbumLayout layout;
    TLayoutSectionReader reader(text);
    std::int64_t count = 0;
    while (std::optional<TLayoutSection> section = reader.Next()) {
        // The pictures counted so far are the index of this section's first one: sections of 10
        // and 5 pictures start at 0 and 10.
        section->Start = static_cast<std::int32_t>(count);
        count += section->Count();
        // Checked after every section and in 64 bits, so the count is within the limit before the
        // next Start is narrowed to 32 bits.
        if (count > MaxAlbumPictures)
            throw ELayoutError("Das Album-Layout hat mehr als 100.000 Bilder");
        layout.Sections_.push_back(std::move(*section));
    }
    if (layout.Sections_.empty())
        throw ELayoutError("Das Album-Layout ist leer");
    layout.Count_ = static_cast<std::int32_t>(count);
    layout.BuildLookup();
    layout.BuildNames();
    return layout;
}

void TAlbumLayout::BuildLookup()
{
    Lookup_.clear();
    Lookup_.reserve(Sections_.size());
    // `i` remembers the section's place in the album, which the sort below would otherwise lose.
    for (std::size_t i = 0; i < Sections_.size(); ++i)
        Lookup_.push_back({FoldWord(Sections_[i].Label), Sections_[i].First, Sections_[i].Last, i});
    std::sort(Lookup_.begin(), Lookup_.end(), [](const TLookupEntry& a, const TLookupEntry& b) {
        return std::tie(a.Key, a.First) < std::tie(b.Key, b.First);
    });
    // Sorted by label and first number, overlapping sections show up as neighbours, so comparing
    // each entry with the one before it is enough. MEX 1-10 and mex 5-8 clash because 10 >= 5, and
    // the message names number 5, written the way the later of the two sections writes it.
    for (std::size_t i = 1; i < Lookup_.size(); ++i) {
        const TLookupEntry& before = Lookup_[i - 1];
        const TLookupEntry& entry = Lookup_[i];
        if (before.Key == entry.Key && before.Last >= entry.First) {
            const TLayoutSection& later = Sections_[std::max(before.Section, entry.Section)];
            throw ELayoutError("Das Bild „" + CodeText(later, entry.First) +
                               "“ kommt im Album-Layout zweimal vor");
        }
    }
}

std::string TAlbumLayout::Text() const
{
    std::string text;
    for (const TLayoutSection& section : Sections_) {
        if (!text.empty())
            text += ", ";
        text += CodeText(section, section.First);
        // A section of one picture is written as a single code, without a range; a factor of 1 and
        // an empty name are left out as well.
        if (section.Last != section.First) {
            text += '-';
            text += SectionNumberText(section, section.Last);
        }
        if (section.Factor != 1) {
            text += " x";
            text += FactorText(section.Factor);
        }
        if (!section.Name.empty()) {
            text += ' ';
            text += section.Name;
        }
    }
    return text;
}

bool TAlbumLayout::HasLabels() const
{
    return std::any_of(Sections_.begin(), Sections_.end(),
                       [](const TLayoutSection& section) { return !section.Label.empty(); });
}

const TLayoutSection& TAlbumLayout::SectionOf(std::int32_t index) const
{
    if (index < 0 || index >= Count_)
        throw ERangeError();
    // Finds the first section that starts after `index`; the one before it holds the picture. With
    // starts at 0, 10 and 15, index 12 stops at 15 and gives the section at 10. The first section
    // starts at 0, so there is always one before.
    const auto after = std::upper_bound(
        Sections_.begin(), Sections_.end(), index,
        [](std::int32_t value, const TLayoutSection& section) { return value < section.Start; });
    return *(after - 1);
}

std::string TAlbumLayout::Code(std::int32_t index) const
{
    const TLayoutSection& section = SectionOf(index);
    // Widened to 64 bits before the offset within the section is added.
    return CodeText(section, static_cast<std::int64_t>(section.First) + (index - section.Start));
}

// The place in Lookup_ of the section that holds `number` under `key`, or Lookup_.size() when
// there is none. `key` must already be folded, as the entries are.
std::size_t TAlbumLayout::EntryOf(std::string_view key, std::int64_t number) const
{
    // The first entry past (key, number); the one before it may hold it.
    const auto after = std::upper_bound(
        Lookup_.begin(), Lookup_.end(), std::make_pair(key, number),
        [](const std::pair<std::string_view, std::int64_t>& value, const TLookupEntry& entry) {
            const int order = value.first.compare(entry.Key);
            return order < 0 || (order == 0 && value.second < entry.First);
        });
    if (after == Lookup_.begin())
        return Lookup_.size();
    // This entry may still belong to another label or end too early: with MEX 1-10 and MEX 21-30,
    // number 15 lands on the first, which stops at 10.
    const TLookupEntry& entry = *(after - 1);
    if (entry.Key != key || number > entry.Last)
        return Lookup_.size();
    return static_cast<std::size_t>(after - 1 - Lookup_.begin());
}

std::optional<std::int32_t> TAlbumLayout::FindNumber(std::string_view label, std::int64_t number) const
{
    const std::size_t entry = EntryOf(FoldWord(label), number);
    if (entry == Lookup_.size())
        return std::nullopt;
    const TLayoutSection& section = Sections_[Lookup_[entry].Section];
    // In a section 21-30 that starts at index 10, number 23 has index 12.
    return static_cast<std::int32_t>(section.Start + (number - section.First));
}

// The indexes of a range of numbers that may span several sections of one label, as runs in the
// order of the numbers; nothing unless every number exists. With MEX 1-10 at index 0, FRA 1-5 at
// 10 and MEX 11-20 at 15, the range MEX 8-12 gives the runs 7-9 and 15-16.
std::optional<std::vector<TAlbumLayout::TIndexRun>> TAlbumLayout::FindRange(std::string_view label,
                                                                             std::int64_t first,
                                                                             std::int64_t last) const
{
    if (last < first)
        return std::nullopt;
    const std::string key = FoldWord(label);
    std::size_t entry = EntryOf(key, first);
    std::vector<TIndexRun> runs;
    std::int64_t number = first;
    while (true) {
        // Stops when the table has ended, which also covers EntryOf finding nothing, when the next
        // entry has another label, or when a gap lies before its first number.
        if (entry >= Lookup_.size() || Lookup_[entry].Key != key || Lookup_[entry].First > number)
            return std::nullopt;
        const TLayoutSection& section = Sections_[Lookup_[entry].Section];
        const std::int64_t upTo = std::min<std::int64_t>(last, section.Last);
        const auto firstIndex = static_cast<std::int32_t>(section.Start + (number - section.First));
        const auto lastIndex = static_cast<std::int32_t>(section.Start + (upTo - section.First));
        // Sections that also follow each other in the album extend the last run instead of opening
        // a new one.
        if (!runs.empty() && runs.back().Last + 1 == firstIndex)
            runs.back().Last = lastIndex;
        else
            runs.push_back({firstIndex, lastIndex});
        if (upTo == last)
            return runs;
        // Entries of one label are sorted by number and do not overlap, so only the next entry can
        // continue the range.
        number = upTo + 1;
        ++entry;
    }
}

std::optional<std::int32_t> TAlbumLayout::Find(std::string_view code, std::string_view label) const
{
    const std::optional<TCodeParts> parts = SplitCode(code);
    if (!parts)
        return std::nullopt;
    // A label in the code itself wins; `label` stands in only for a bare number.
    return FindNumber(parts->Label.empty() ? label : parts->Label, parts->Number);
}

void TAlbumLayout::BuildNames()
{
    struct TKeyed {
        TSectionName Name;
        // Points into Sections_, which stays unchanged while the names are built.
        std::string_view Written;  // the section's name, for messages
    };
    std::vector<TKeyed> keyed;
    for (std::size_t i = 0; i < Sections_.size(); ++i) {
        const TLayoutSection& section = Sections_[i];
        const std::string label = FoldWord(section.Label);
        for (std::string& key : SectionNameKeys(section.Name)) {
            // A one-word name that is a label would read as that label.
            if (key.front() != '#' && key.find(' ') == std::string::npos && IsLabel(key)) {
                // A section named like its own label is no conflict: the word already leads there
                // as a label, so no name entry is made. The label of any other section is refused.
                if (key == label)
                    continue;
                throw ELayoutError("Der Name „" + Excerpt(section.Name) + "“ ist im Album-Layout auch ein Kürzel");
            }
            keyed.push_back({{std::move(key), label, {i}}, section.Name});
        }
    }
    // The stable sort keeps equal keys in album order, so the sections gathered under one name are
    // ascending.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const TKeyed& a, const TKeyed& b) { return a.Name.Key < b.Name.Key; });
    Names_.clear();
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        TSectionName& name = keyed[i].Name;
        if (!Names_.empty() && Names_.back().Key == name.Key) {
            // An entry holds a single label, so sections may share a name only if their folded
            // labels are the same.
            if (Names_.back().Label != name.Label)
                throw ELayoutError("Der Name „" + Excerpt(keyed[i].Written) +
                                   "“ steht im Album-Layout für Abschnitte mit verschiedenen Kürzeln");
            // One section can yield the same key more than once. Its entries are then neighbours,
            // and comparing with the last section stored keeps it from being listed twice.
            if (Names_.back().Sections.back() != name.Sections.front())
                Names_.back().Sections.push_back(name.Sections.front());
            continue;
        }
        Names_.push_back(std::move(name));
    }
}

// Returns a pointer into Names_, or null when no name has exactly this key. It is valid only while
// this layout lives and its names are not rebuilt.
const TAlbumLayout::TSectionName* TAlbumLayout::FindName(std::string_view key) const
{
    const auto at = std::lower_bound(Names_.begin(), Names_.end(), key,
                                     [](const TSectionName& name, std::string_view value) { return name.Key < value; });
    return at != Names_.end() && at->Key == key ? &*at : nullptr;
}

bool TAlbumLayout::IsNameOrItsStart(std::string_view key) const
{
    if (FindName(key) != nullptr)
        return true;
    // Keys are letters, digits, blanks and '#': every key that goes on
    // after `key` sorts right at `key` + " ".
    const std::string start = std::string(key) + ' ';
    // The blank at the end of `start` lets only whole words count: `south` is the start of `south
    // korea`, `sou` is not.
    const auto at = std::lower_bound(Names_.begin(), Names_.end(), start,
                                     [](const TSectionName& name, const std::string& value) { return name.Key < value; });
    return at != Names_.end() && at->Key.compare(0, start.size(), start) == 0;
}

bool TAlbumLayout::IsLabel(std::string_view word) const
{
    // Sections without a label have an empty key in Lookup_, so an empty word would be found there
    // if it were not turned away first.
    if (word.empty())
        return false;
    const std::string key = FoldWord(word);
    // Compares the label alone and so lands on the first of its sections, whatever their numbers.
    const auto at = std::lower_bound(Lookup_.begin(), Lookup_.end(), key,
                                     [](const TLookupEntry& entry, const std::string& value) {
                                         return entry.Key < value;
                                     });
    return at != Lookup_.end() && at->Key == key;
}

TAlbumLayout TAlbumLayout::WithFactor(std::size_t section, double factor) const
{
    if (section >= Sections_.size())
        throw ERangeError();
    // Written as a negation so that NaN, for which both comparisons are false, is refused as well.
    if (!(factor > 0 && factor <= 100))
        throw ELayoutError("Der Faktor " + FactorText(factor) +
                           " liegt nicht zwischen 0 und 100 (größer als 0, höchstens 100)");
    // Only the copy gets the new factor. Neither Lookup_ nor Names_ depends on factors, so the
    // copied tables need no rebuilding.
    TAlbumLayout copy = *this;
    copy.Sections_[section].Factor = factor;
    return copy;
}

bool TAlbumLayout::SamePictures(const TAlbumLayout& other) const
{
    if (Count_ != other.Count_)
        return false;
    // Merging first makes a layout of 1-10, 11-20 equal to one of 1-20. Labels are compared as
    // written, so `MEX` and `mex` differ here although lookups treat them alike; factors and names
    // do not count.
    const std::vector<TLayoutSection> mine = MergedRuns(Sections_);
    const std::vector<TLayoutSection> theirs = MergedRuns(other.Sections_);
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const TLayoutSection& a, const TLayoutSection& b) {
                          return a.Label == b.Label && a.SpaceAfterLabel == b.SpaceAfterLabel &&
                                 a.Width == b.Width && a.First == b.First && a.Last == b.Last;
                      });
}
