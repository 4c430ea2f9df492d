/*
 * Judges input for the store and refuses it with EStoreRefused. The name and settings checks need
 * only their arguments, CheckPictures compares with the album row it is given, and
 * CheckCopiesSuffice reads the stored counts through TAlbumRows. SettingsProblem returns its
 * finding instead of throwing, so a caller can point at the field; CheckSettings throws the same
 * message.
 */
#include "core/store/album_checks.h"

#include "core/collection/layout.h"
#include "core/text/excerpt.h"
#include "core/text/names.h"

#include <algorithm>
#include <cmath>

namespace {

// An absent amount passes, and so does 0; NaN and infinity fail at isfinite.
bool BadAmount(const std::optional<double>& amount)
{
    return amount && !(std::isfinite(*amount) && *amount >= 0);
}

}  // namespace

void CheckAlbumName(const std::string& name)
{
    if (const std::string problem = NameProblem(name); !problem.empty())
        throw EStoreRefused(problem);
}

std::optional<TSettingProblem> SettingsProblem(const TAlbumSettings& settings, std::int32_t pictures)
{
    using F = TSettingField;
    // The first broken rule is the one reported, so the order of the checks matters. With 4
    // pictures, packet sizes 1 to 4 pass and 5 is refused.
    if (settings.PacketSize < 1)
        return TSettingProblem{F::PacketSize, "Eine Tüte muss mindestens ein Bild enthalten"};
    if (settings.PacketSize > pictures)
        return TSettingProblem{F::PacketSize, "Eine Tüte kann höchstens " + std::to_string(pictures) +
                                                  " Bilder enthalten, so viele hat das Album"};
    const auto amount = " muss ein Betrag von 0 an sein";
    if (BadAmount(settings.PacketPrice))
        return TSettingProblem{F::PacketPrice, std::string("Der Preis einer Tüte") + amount};
    if (BadAmount(settings.OrderPrice))
        return TSettingProblem{F::OrderPrice, std::string("Der Preis eines nachbestellten Bildes") + amount};
    if (BadAmount(settings.OrderFee))
        return TSettingProblem{F::OrderFee, std::string("Die Gebühr einer Nachbestellung") + amount};
    if (BadAmount(settings.Budget))
        return TSettingProblem{F::Budget, std::string("Das Budget") + amount};
    if (settings.OrderCap && *settings.OrderCap < 0)
        return TSettingProblem{F::OrderCap, "Die Grenze für Nachbestellungen darf nicht negativ sein"};
    return std::nullopt;
}

void CheckSettings(const TAlbumSettings& settings, std::int32_t pictures)
{
    if (const auto problem = SettingsProblem(settings, pictures))
        throw EStoreRefused(problem->Message);
}

void CheckPictures(const TAlbumRow& album, const std::vector<std::int32_t>& pictures, const std::string& what)
{
    if (pictures.empty())
        throw EStoreRefused(what + " enthält kein Bild");
    // Pictures count from 0, so an album of 100 has 0 to 99. The same number may come twice, as a
    // list can hold doubles.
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
    // This runs while a refusal is being worded, so a layout that cannot be parsed must not throw
    // in its place; the bare number is used instead.
    try {
        return TAlbumLayout::Parse(album.LayoutText).Code(picture);
    } catch (const Exception&) {
        return "Nr. " + std::to_string(picture);
    }
}
