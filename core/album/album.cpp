/*
 * Adds up the money on demand, so no stored total can drift.
 */
#include "core/album/album.h"

double TAlbum::Spent() const
{
    return PacketCost + OrderedCost;
}
