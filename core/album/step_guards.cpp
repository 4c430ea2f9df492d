/*
 * Finds packets that look too short and gifts that use up a picture's last copy, and words both
 * for the collector. The checks only read the album, so they must run before the step changes its
 * copies.
 */
#include "core/album/step_guards.h"

#include <algorithm>
#include <map>

std::optional<TShortPacket> ShortPacket(const TAlbum& album, const std::vector<std::int32_t>& pictures)
{
    const auto typed = static_cast<std::int32_t>(pictures.size());
    // Entries are counted, duplicates included; an empty list against a size of 7 gives 0 of 7.
    if (typed >= album.Settings.PacketSize)
        return std::nullopt;
    return TShortPacket{typed, album.Settings.PacketSize};
}

std::string ShortPacketText(const TShortPacket& shortPacket)
{
    return "Die Tüte hat nur " + std::to_string(shortPacket.Typed) + " von " + std::to_string(shortPacket.PacketSize)
           + " Bildern";
}

std::vector<std::int32_t> LastCopiesGiven(const TAlbum& album, const std::vector<std::int32_t>& given)
{
    std::map<std::int32_t, std::int64_t> times;
    std::vector<std::int32_t> last;
    for (const std::int32_t picture : given) {
        if (picture < 0 || static_cast<std::size_t>(picture) >= album.Copies.size())
            continue;
        const std::int32_t copies = album.Copies[static_cast<std::size_t>(picture)];
        // Equality, not >=, names a picture once: with 2 copies and 7 given three times, only the
        // second 7 matches. With 0 copies it never matches, as the count starts at 1.
        if (++times[picture] == copies)
            last.push_back(picture);
    }
    return last;
}

std::string LastCopiesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::string codes;
    for (const std::int32_t picture : pictures)
        codes += (codes.empty() ? "" : ", ") + layout.Code(picture);
    return codes + (pictures.size() == 1 ? " ist" : " sind") + " nur einmal da (eingeklebt)";
}
