// The checks a step passes before it is recorded, where a collector most
// likely typed or clicked something they did not mean: a packet with fewer
// pictures than the album's packets hold, and giving away the last copy
// of a picture, the one glued into the album.
//
// Neither is wrong in itself (a torn packet, a gift of a glued picture),
// so the front ends ask first (the window) or want a flag (the
// companion); both decide with these functions, on the album as loaded,
// and say it with these words.
#pragma once

#include "core/album/album.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A packet of fewer pictures than the album's packet size.
struct TShortPacket {
    std::int32_t Typed = 0;
    std::int32_t PacketSize = 0;
};
std::optional<TShortPacket> ShortPacket(const TAlbum& album, const std::vector<std::int32_t>& pictures);
// "Die Tüte hat nur 5 von 7 Bildern".
std::string ShortPacketText(const TShortPacket& shortPacket);

// Giving away takes spare copies first; the pictures among `given` (one
// entry per copy) that would lose their last copy, each once, in the
// order first given. Pictures without any copy are not named here (the
// store refuses them).
std::vector<std::int32_t> LastCopiesGiven(const TAlbum& album, const std::vector<std::int32_t>& given);
// "MEX 4 ist nur einmal da (eingeklebt)", "MEX 4, 12 sind nur einmal da
// (eingeklebt)".
std::string LastCopiesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures);
