/*
 * Goes through the participants twice: one pass counts takers and offers per picture, the next
 * fills the lists of those pictures that have both. Counting first gives every list its final size
 * before anything is added. Once it is settled how many copies each giver hands over, these are
 * matched to the receivers, one transfer per receiver, appended to what the caller has collected
 * so far.
 */
#include "core/swapmeet/picture_market.h"

#include <cassert>

std::vector<TPictureDemand> PictureMarket(const TSwapMeetInput& input)
{
    const auto pictures = static_cast<std::size_t>(input.Layout.PictureCount());
    std::vector<std::uint32_t> takers(pictures, 0);
    std::vector<std::uint32_t> offers(pictures, 0);
    for (const TSwapMeetParticipant& p : input.Participants) {
        for (const std::int32_t picture : p.Missing)
            ++takers[static_cast<std::size_t>(picture)];
        for (const TPictureCount& double_ : p.Doubles)
            ++offers[static_cast<std::size_t>(double_.Picture)];
    }
    // `pictures` can stand for none, as the market has at most that many entries and its indexes
    // stay below.
    std::vector<std::size_t> place(pictures, pictures);  // index in the market, or none
    std::vector<TPictureDemand> market;
    for (std::size_t picture = 0; picture < pictures; ++picture) {
        if (takers[picture] > 0 && offers[picture] > 0) {
            place[picture] = market.size();
            TPictureDemand& demand = market.emplace_back();
            demand.Picture = static_cast<std::int32_t>(picture);
            demand.Takers.reserve(takers[picture]);
            demand.Offers.reserve(offers[picture]);
        }
    }
    // Going by participant number keeps both lists ascending without a sort.
    for (std::size_t participant = 0; participant < input.Participants.size(); ++participant) {
        const TSwapMeetParticipant& p = input.Participants[participant];
        const auto number = static_cast<std::uint32_t>(participant);
        for (const std::int32_t picture : p.Missing) {
            if (const std::size_t index = place[static_cast<std::size_t>(picture)]; index < pictures)
                market[index].Takers.push_back(number);
        }
        for (const TPictureCount& double_ : p.Doubles) {
            if (const std::size_t index = place[static_cast<std::size_t>(double_.Picture)]; index < pictures)
                market[index].Offers.push_back({number, double_.Count});
        }
    }
    return market;
}

void PairHandovers(const TPictureDemand& demand, const std::vector<std::int64_t>& given,
                   const std::vector<std::uint32_t>& receivers, std::vector<TSwapTransfer>& transfers)
{
    std::size_t offer = 0;
    std::int64_t left = given.empty() ? 0 : given[0];
    for (const std::uint32_t receiver : receivers) {
        // A loop, since several givers in a row may hand over nothing: with `given` 2, 0, 1 the
        // first two receivers are served from Offers[0] and the third from Offers[2].
        while (left == 0) {
            ++offer;
            assert(offer < given.size());
            left = given[offer];
        }
        transfers.push_back({demand.Offers[offer].Participant, receiver, demand.Picture});
        --left;
    }
}
