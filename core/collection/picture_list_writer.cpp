#include "core/collection/picture_list_writer.h"

#include "core/collection/code_line_reader.h"
#include "core/collection/label_letters.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

std::string NumberText(const TLayoutSection& section, std::int32_t index)
{
    std::string digits = std::to_string(static_cast<std::int64_t>(section.First) + (index - section.Start));
    if (static_cast<int>(digits.size()) < section.Width)
        digits.insert(0, static_cast<std::size_t>(section.Width) - digits.size(), '0');
    return digits;
}

// The pictures of one label, in album order.
struct TLabelLine {
    std::string Label;  // as the first section with it writes it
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

std::vector<TLabelLine> LabelLines(const TAlbumLayout& layout, const std::vector<TPictureCount>& pictures)
{
    std::vector<TLabelLine> lines;
    std::map<std::string, std::size_t> lineOfKey;
    for (const TLayoutSection& section : layout.Sections()) {
        const auto [at, added] = lineOfKey.emplace(FoldWord(section.Label), lines.size());
        if (added)
            lines.push_back({section.Label, {}});
    }
    for (const TPictureCount& picture : pictures)
        lines[lineOfKey.at(FoldWord(layout.SectionOf(picture.Picture).Label))].Pictures.push_back(picture);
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
