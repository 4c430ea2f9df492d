#include "core/collection/picture_list_writer.h"

#include "core/collection/code_line_reader.h"
#include "core/collection/label_letters.h"
#include "core/collection/list_heading.h"
#include "core/collection/section_names.h"
#include "core/collection/section_number.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// The number of picture `index` (one of `section`'s) as the section writes it.
std::string NumberText(const TLayoutSection& section, std::int32_t index)
{
    return SectionNumberText(section, static_cast<std::int64_t>(section.First) + (index - section.Start));
}

// The pictures of one label or name, in album order.
struct TLabelLine {
    std::string Label;  // as the first section with it writes it, or the name
    std::vector<TPictureCount> Pictures;
};

std::vector<TPictureCount> Merged(std::vector<TPictureCount> pictures)
{
    std::sort(pictures.begin(), pictures.end(),
              [](const TPictureCount& a, const TPictureCount& b) { return a.Picture < b.Picture; });
    std::vector<TPictureCount> merged;
    for (const TPictureCount& picture : pictures) {
        if (picture.Count < 1)
            continue;
        if (!merged.empty() && merged.back().Picture == picture.Picture)
            merged.back().Count += picture.Count;
        else
            merged.push_back(picture);
    }
    return merged;
}

// Whether section `index`'s name can head its line: read back, it names
// that section and nothing else (no heading word, no code in it).
bool NameHeadsLine(const TAlbumLayout& layout, std::size_t index)
{
    const TCodeTokens tokens = CodeTokens(layout.Sections()[index].Name);
    bool named = false;
    for (std::size_t at = 0; at < tokens.size();) {
        const TCodeToken& token = tokens[at];
        if (token.Kind == TCodeTokenKind::Separator) {  // `/` between names
            ++at;
            continue;
        }
        if (token.Kind == TCodeTokenKind::Word && IsHeadingWord(tokens.Folded(token)))
            return false;
        const std::optional<TNameMatch> match = MatchSectionName(layout, tokens, at, tokens.size());
        if (!match || !match->Name->Label.empty() ||
            !std::binary_search(match->Name->Sections.begin(), match->Name->Sections.end(), index))
            return false;
        named = true;
        at = match->End;
    }
    return named;
}

// One line for each label; among the unlabelled sections, one for each
// name that heads a line (a checklist's "Rusija: 002-004"), and one for
// the rest. Lines in the order of their first section.
std::vector<TLabelLine> LabelLines(const TAlbumLayout& layout, const std::vector<TPictureCount>& pictures)
{
    const auto& sections = layout.Sections();
    std::vector<TLabelLine> lines;
    std::map<std::string, std::size_t> lineOfKey;
    std::vector<std::size_t> lineOfSection;
    lineOfSection.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TLayoutSection& section = sections[i];
        const bool named = section.Label.empty() && !section.Name.empty() && NameHeadsLine(layout, i);
        // A name's key starts with a line break, which no label holds.
        const std::string key = named ? '\n' + section.Name : FoldWord(section.Label);
        const auto [at, added] = lineOfKey.emplace(key, lines.size());
        if (added)
            lines.push_back({named ? section.Name : section.Label, {}});
        lineOfSection.push_back(at->second);
    }
    for (const TPictureCount& picture : pictures) {
        const TLayoutSection& section = layout.SectionOf(picture.Picture);
        lines[lineOfSection[static_cast<std::size_t>(&section - sections.data())]].Pictures.push_back(picture);
    }
    return lines;
}

// The codes of one line without their label: `1, 7-9, 12 (2x)`. A range
// takes only pictures of one section and without further copies.
std::string CodesText(const TAlbumLayout& layout, const std::vector<TPictureCount>& pictures)
{
    std::string text;
    for (std::size_t i = 0; i < pictures.size();) {
        const TLayoutSection& section = layout.SectionOf(pictures[i].Picture);
        const std::int32_t sectionEnd = section.Start + section.Count();
        std::size_t end = i + 1;
        if (pictures[i].Count == 1)
            while (end < pictures.size() && pictures[end].Count == 1 &&
                   pictures[end].Picture == pictures[end - 1].Picture + 1 && pictures[end].Picture < sectionEnd)
                ++end;
        if (!text.empty())
            text += ", ";
        if (end - i >= 3) {
            text += NumberText(section, pictures[i].Picture);
            text += '-';
            text += NumberText(section, pictures[end - 1].Picture);
            i = end;
            continue;
        }
        text += NumberText(section, pictures[i].Picture);
        if (pictures[i].Count > 1)
            text += " (" + std::to_string(std::min(pictures[i].Count, MaxPictureCount)) + "x)";
        ++i;
    }
    return text;
}

}  // namespace

std::string WritePictureList(const TAlbumLayout& layout, std::string_view heading,
                             std::vector<TPictureCount> pictures)
{
    pictures = Merged(std::move(pictures));
    std::int64_t total = 0;
    for (const TPictureCount& picture : pictures)
        total += picture.Count;
    std::string text = std::string(heading) + " (" + std::to_string(total) + "):\n";
    for (const TLabelLine& line : LabelLines(layout, pictures)) {
        if (line.Pictures.empty())
            continue;
        if (!line.Label.empty())
            text += line.Label + ": ";
        text += CodesText(layout, line.Pictures);
        text += '\n';
    }
    return text;
}
