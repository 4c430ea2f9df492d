/*
 * Converts between the picture numbers the program works with and the codes a collector reads and
 * types, and turns stored times into local ones. The functions share no state; whatever depends on
 * the album comes in through the layout argument.
 */
#include "cli/album_text.h"

#include "core/album/album_errors.h"
#include "core/collection/step_pictures.h"
#include "core/text/german_count.h"

#include <array>
#include <cstdio>
#include <ctime>


std::string CountedLine(const std::string& name, const TAlbumLayout& layout,
                        const std::vector<std::int32_t>& pictures)
{
    if (pictures.empty())
        return name + ": keine\n";
    return name + " (" + std::to_string(pictures.size()) + "): " + CodeText(layout, pictures) + '\n';
}

std::string LocalTimeText(const std::string& utc)
{
    std::tm when{};
    char zone = 0;
    // All seven conversions must succeed, the last being the Z that marks the time as UTC.
    if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &when.tm_year, &when.tm_mon, &when.tm_mday,
                    &when.tm_hour, &when.tm_min, &when.tm_sec, &zone)
            != 7
        || zone != 'Z')
        return utc;
    // A std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    when.tm_year -= 1900;
    when.tm_mon -= 1;
#ifdef _WIN32
    const std::time_t seconds = _mkgmtime(&when);
    std::tm local{};
    const bool ok = seconds != -1 && localtime_s(&local, &seconds) == 0;
#else
    const std::time_t seconds = timegm(&when);
    std::tm local{};
    const bool ok = seconds != -1 && localtime_r(&seconds, &local) != nullptr;
#endif
    std::array<char, 32> text{};
    if (!ok || std::strftime(text.data(), text.size(), "%d.%m.%Y %H:%M", &local) == 0)
        return utc;
    return text.data();
}

std::size_t Columns(const std::string& text)
{
    std::size_t columns = 0;
    // Bytes of the form 10xxxxxx continue a code point and are not counted: "Tüte" has five bytes
    // but four columns.
    for (const char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

nlohmann::ordered_json CodeJson(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

std::vector<std::int32_t> TypedPictures(const TAlbumLayout& layout, const std::vector<std::string>& codes)
{
    // Joined with single blanks, so "12" "45" reads the same as one quoted "12 45".
    std::string text;
    for (const std::string& code : codes)
        text += (text.empty() ? "" : " ") + code;
    return StepPictures(layout, text);
}
