#include "core/swapmeet/picture_market.h"

#include <cassert>

std::vector<TPictureDemand> PictureMarket(const TSwapMeetInput& input)
{
    std::vector<TPictureDemand> all(static_cast<std::size_t>(input.Layout.PictureCount()));
    for (std::size_t index = 0; index < all.size(); ++index)
        all[index].Picture = static_cast<std::int32_t>(index);
    for (std::size_t participant = 0; participant < input.Participants.size(); ++participant) {
        const TSwapMeetParticipant& p = input.Participants[participant];
        for (const std::int32_t picture : p.Missing)
            all[static_cast<std::size_t>(picture)].Takers.push_back(participant);
        for (const TPictureCount& double_ : p.Doubles)
            all[static_cast<std::size_t>(double_.Picture)].Offers.push_back({participant, double_.Count});
    }
    std::vector<TPictureDemand> market;
    for (TPictureDemand& demand : all) {
        if (!demand.Offers.empty() && !demand.Takers.empty())
            market.push_back(std::move(demand));
    }
    return market;
}

void PairHandovers(const TPictureDemand& demand, const std::vector<std::int64_t>& given,
                   const std::vector<std::size_t>& receivers, std::vector<TSwapTransfer>& transfers)
{
    std::size_t offer = 0;
    std::int64_t left = given.empty() ? 0 : given[0];
    for (const std::size_t receiver : receivers) {
        while (left == 0) {
            ++offer;
            assert(offer < given.size());
            left = given[offer];
        }
        transfers.push_back({demand.Offers[offer].Participant, receiver, demand.Picture});
        --left;
    }
}
