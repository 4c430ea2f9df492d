#include "core/store/album_checks.h"

#include "core/collection/layout.h"
#include "core/text/excerpt.h"

#include <algorithm>
#include <cmath>

namespace {

void CheckAmount(const std::optional<double>& amount, const std::string& what)
{
    if (amount && !(std::isfinite(*amount) && *amount >= 0))
        throw EStoreRefused(what + " muss ein Betrag von 0 an sein");
}

}  // namespace

void CheckAlbumName(const std::string& name)
{
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        throw EStoreRefused("Ein Album braucht einen Namen");
    // A name is shown in lists and messages: one line of reasonable length.
    constexpr std::size_t LongestName = 100;
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (name.size() > LongestName || control)
        throw EStoreRefused("Der Name „" + Excerpt(name) + "“ ist zu lang oder hat Zeilenumbrüche; höchstens "
                            + std::to_string(LongestName) + " Zeichen auf einer Zeile");
}

void CheckSettings(const TAlbumSettings& settings, std::int32_t pictures)
{
    if (settings.PacketSize < 1)
        throw EStoreRefused("Eine Tüte muss mindestens ein Bild enthalten");
    if (settings.PacketSize > pictures)
        throw EStoreRefused("Eine Tüte kann höchstens " + std::to_string(pictures) +
                            " Bilder enthalten, so viele hat das Album");
    CheckAmount(settings.PacketPrice, "Der Preis einer Tüte");
    CheckAmount(settings.OrderPrice, "Der Preis eines nachbestellten Bildes");
    CheckAmount(settings.OrderFee, "Die Gebühr einer Nachbestellung");
    CheckAmount(settings.Budget, "Das Budget");
    if (settings.OrderCap && *settings.OrderCap < 0)
        throw EStoreRefused("Die Grenze für Nachbestellungen darf nicht negativ sein");
}

void CheckPictures(const TAlbumRow& album, const std::vector<std::int32_t>& pictures, const std::string& what)
{
    if (pictures.empty())
        throw EStoreRefused(what + " enthält kein Bild");
    for (const auto picture : pictures)
        if (picture < 0 || picture >= album.Pictures)
            throw EStoreRefused(what + " enthält das Bild Nr. " + std::to_string(picture) +
                                ", das es im Album „" + album.Name + "“ nicht gibt (es hat " +
                                std::to_string(album.Pictures) + " Bilder)");
}

void CheckCopiesSuffice(TAlbumRows& rows, const TAlbumRow& album, const std::vector<std::int32_t>& added,
                        const std::vector<std::int32_t>& removed)
{
    if (const auto picture = rows.FirstShort(album.Id, added, removed))
        throw EStoreRefused("Vom Bild " + PictureCode(album, *picture) + " ist im Album „" + album.Name +
                            "“ nicht genug da");
}

std::string PictureCode(const TAlbumRow& album, std::int32_t picture)
{
    try {
        return TAlbumLayout::Parse(album.LayoutText).Code(picture);
    } catch (const Exception&) {
        return "Nr. " + std::to_string(picture);
    }
}
