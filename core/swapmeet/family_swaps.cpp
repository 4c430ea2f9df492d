#include "core/swapmeet/family_swaps.h"

#include "core/swapmeet/flow_network.h"
#include "core/swapmeet/picture_market.h"

#include <algorithm>
#include <set>

namespace {

// The bonus per picture of each participant: the earliest priority gets
// as many points as there are different priorities, the next one fewer,
// no priority none.
std::vector<std::int64_t> PriorityBonus(const TSwapMeetInput& input)
{
    std::set<int> priorities;
    for (const TSwapMeetParticipant& participant : input.Participants) {
        if (participant.Priority)
            priorities.insert(*participant.Priority);
    }
    std::vector<std::int64_t> bonus;
    for (const TSwapMeetParticipant& participant : input.Participants) {
        if (!participant.Priority) {
            bonus.push_back(0);
            continue;
        }
        const auto rank = std::distance(priorities.begin(), priorities.find(*participant.Priority));
        bonus.push_back(static_cast<std::int64_t>(priorities.size()) - rank);
    }
    return bonus;
}

}  // namespace

std::vector<TSwapTransfer> FamilySwaps(const TSwapMeetInput& input)
{
    const std::vector<TPictureDemand> market = PictureMarket(input);
    const std::size_t people = input.Participants.size();
    const std::size_t source = 0;
    const std::size_t sink = 1;
    auto receiving = [](std::size_t participant) { return 2 + participant; };
    TFlowNetwork network(2 + people + market.size());

    std::vector<std::int64_t> canReceive(people, 0);
    std::vector<std::vector<std::size_t>> takerEdges(market.size());
    for (std::size_t index = 0; index < market.size(); ++index) {
        const TPictureDemand& demand = market[index];
        const std::size_t pictureNode = 2 + people + index;
        std::int64_t pile = 0;
        for (const TPictureOffer& offer : demand.Offers)
            pile += offer.Spare;
        network.AddEdge(source, pictureNode, pile, 0);
        for (const std::size_t taker : demand.Takers) {
            takerEdges[index].push_back(network.AddEdge(pictureNode, receiving(taker), 1, 0));
            ++canReceive[taker];
        }
    }
    // The bonuses of all participants together change the cost of two
    // placements by less than W: at most the largest bonus for every
    // picture that moves from one participant to another, each counted on
    // both sides.
    const std::vector<std::int64_t> bonus = PriorityBonus(input);
    const std::int64_t largestBonus = bonus.empty() ? 0 : *std::max_element(bonus.begin(), bonus.end());
    std::int64_t placeable = 0;
    for (const std::int64_t count : canReceive)
        placeable += count;
    const std::int64_t weight = 2 * largestBonus * placeable + 1;
    for (std::size_t participant = 0; participant < people; ++participant) {
        for (std::int64_t k = 1; k <= canReceive[participant]; ++k)
            network.AddEdge(receiving(participant), sink, 1, k * weight - bonus[participant]);
    }

    const std::vector<std::int64_t> flow = MinCostMaxFlow(network, source, sink);
    std::vector<TSwapTransfer> transfers;
    for (std::size_t index = 0; index < market.size(); ++index) {
        const TPictureDemand& demand = market[index];
        std::vector<std::size_t> receivers;
        for (std::size_t k = 0; k < takerEdges[index].size(); ++k) {
            if (flow[takerEdges[index][k]] > 0)
                receivers.push_back(demand.Takers[k]);
        }
        // Copies leave the pile from the givers in input order.
        std::vector<std::int64_t> given;
        auto left = static_cast<std::int64_t>(receivers.size());
        for (const TPictureOffer& offer : demand.Offers) {
            const std::int64_t from = std::min<std::int64_t>(offer.Spare, left);
            given.push_back(from);
            left -= from;
        }
        PairHandovers(demand, given, receivers, transfers);
    }
    return transfers;
}
