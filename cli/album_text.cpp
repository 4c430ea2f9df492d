#include "cli/album_text.h"

#include "presentation/decimal_text.h"


std::string CodeText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::string text;
    for (const std::int32_t picture : pictures) {
        if (!text.empty())
            text += ", ";
        text += layout.Code(picture);
    }
    return text;
}

std::string CountedLine(const std::string& name, const TAlbumLayout& layout,
                        const std::vector<std::int32_t>& pictures)
{
    if (pictures.empty())
        return name + ": keine\n";
    return name + " (" + std::to_string(pictures.size()) + "): " + CodeText(layout, pictures) + '\n';
}

nlohmann::ordered_json CodeJson(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

std::string EuroText(double euros)
{
    return DecimalText(euros, 2) + " €";
}

std::string SectionName(const TAlbumLayout& layout, const TLayoutSection& section)
{
    const std::string first = layout.Code(section.Start);
    if (section.Count() == 1)
        return first;
    // The last number without its label: "MEX 1-20", "ITA01-18".
    std::string last = std::to_string(section.Last);
    if (static_cast<int>(last.size()) < section.Width)
        last.insert(0, static_cast<std::size_t>(section.Width) - last.size(), '0');
    return first + "-" + last;
}

std::vector<std::int32_t> TypedPictures(const TAlbumLayout& layout, const std::vector<std::string>& codes)
{
    std::string text;
    for (const std::string& code : codes)
        text += (text.empty() ? "" : " ") + code;
    const TTypedPictures typed = ReadTypedPictures(layout, text);
    if (!typed.NotRead.empty()) {
        std::string names;
        for (const TNotRead& piece : typed.NotRead)
            names += (names.empty() ? "" : ", ") + Excerpt(piece.Text);
        throw EStoreRefused("Nicht im Album oder nicht lesbar: " + names + "; nichts eingetragen");
    }
    if (typed.Pictures.empty())
        throw EStoreRefused("Keine Bildnummern angegeben; nichts eingetragen");
    return typed.Pictures;
}
