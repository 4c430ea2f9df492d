// Who offers and who wants each picture at a swap meet: the pictures that
// can change hands at all, the ones someone has spare and someone else
// misses.
//
// A large meet holds millions of offers and takers, so participants are
// kept as 32-bit numbers (a meet has at most MaxSwapMeetParticipants) and
// every list is allocated at its final size.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TPictureOffer {
    std::uint32_t Participant = 0;
    std::int32_t Spare = 0;  // spare copies, >= 1
};

struct TPictureDemand {
    std::int32_t Picture = 0;
    std::vector<TPictureOffer> Offers;  // by participant
    std::vector<std::uint32_t> Takers;  // participants who miss it, ascending
};

// Only pictures with at least one offer and one taker, in album order.
std::vector<TPictureDemand> PictureMarket(const TSwapMeetInput& input);

// Pairs the units handed over of one picture: `given[k]` copies from
// Offers[k] and one copy to every participant in `receivers`, in order
// (the counts must add up to the receivers).
void PairHandovers(const TPictureDemand& demand, const std::vector<std::int64_t>& given,
                   const std::vector<std::uint32_t>& receivers, std::vector<TSwapTransfer>& transfers);
