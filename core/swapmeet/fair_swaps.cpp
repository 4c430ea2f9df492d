/*
 * Finds balanced swaps by a minimum-cost flow and turns the flow back into handovers. The market
 * of wanted pictures becomes a network with a giving and a receiving side per participant;
 * GrowCheapest fills it, and the flows on the picture edges are then read back in the order the
 * edges were added, for PairHandovers to match givers with receivers.
 */
#include "core/swapmeet/fair_swaps.h"

#include "core/swapmeet/picture_market.h"
#include "core/swapmeet/residual_network.h"

#include <algorithm>
#include <utility>

std::vector<TSwapTransfer> FairSwaps(const TSwapMeetInput& input)
{
    const std::vector<TPictureDemand> market = PictureMarket(input);
    const std::size_t people = input.Participants.size();
    // Nodes: source, sink, then every participant's giving and receiving
    // side, then the pictures of the market.
    const std::size_t source = 0;
    const std::size_t sink = 1;
    // With 3 participants the giving sides are nodes 2, 4 and 6, the receiving sides 3, 5 and 7,
    // and the pictures start at 8.
    auto giving = [](std::size_t participant) { return 2 + 2 * participant; };
    auto receiving = [](std::size_t participant) { return 3 + 2 * participant; };
    auto pictureNode = [people](std::size_t index) { return 2 + 2 * people + index; };
    // A giver offers a picture at most once per taker, so no capacity
    // exceeds a meet's participants or an album's pictures (a participant
    // receives each picture at most once): far inside 32 bits.
    auto offered = [](const TPictureDemand& demand, const TPictureOffer& offer) {
        return std::min<std::int64_t>(offer.Spare, static_cast<std::int64_t>(demand.Takers.size()));
    };
    std::vector<std::int64_t> most(people, 0);
    {
        std::vector<std::int64_t> canGive(people, 0);
        for (const TPictureDemand& demand : market) {
            for (const TPictureOffer& offer : demand.Offers)
                canGive[offer.Participant] += offered(demand, offer);
            for (const std::uint32_t taker : demand.Takers)
                ++most[taker];
        }
        // Balance caps both directions at the smaller one: who misses 7 pictures but can give 4
        // swaps at most 4.
        for (std::size_t participant = 0; participant < people; ++participant)
            most[participant] = std::min(most[participant], canGive[participant]);
    }

    // Every picture's offers, then its takers, so picture `index`'s edges
    // are numbered from firstEdge[index] on in that order.
    std::vector<std::size_t> firstEdge(market.size());
    TResidualNetwork residual(2 + 2 * people + market.size(), [&](auto add) {
        for (std::size_t index = 0; index < market.size(); ++index) {
            const TPictureDemand& demand = market[index];
            for (std::size_t k = 0; k < demand.Offers.size(); ++k) {
                const TPictureOffer& offer = demand.Offers[k];
                const std::size_t edge =
                    add(giving(offer.Participant), pictureNode(index), offered(demand, offer), 0);
                if (k == 0)
                    firstEdge[index] = edge;
            }
            for (const std::uint32_t taker : demand.Takers)
                add(pictureNode(index), receiving(taker), 1, 0);
        }
        for (std::size_t participant = 0; participant < people; ++participant) {
            // Without outer edges no flow from the source reaches such a participant's giving
            // side, and none leaves the receiving side.
            if (most[participant] == 0)
                continue;
            add(source, giving(participant), most[participant], 0);
            add(receiving(participant), sink, most[participant], 0);
            // The unit cost makes keeping the last choice. Since both outer edges carry the same
            // amount, what passes around this edge balances: of 4 units, 1 kept leaves 3 given and
            // 3 received.
            add(giving(participant), receiving(participant), most[participant], 1);
        }
    });
    residual.GrowCheapest(source, sink);

    std::vector<TSwapTransfer> transfers;
    std::vector<std::int64_t> given;
    std::vector<std::uint32_t> receivers;
    for (std::size_t index = 0; index < market.size(); ++index) {
        const TPictureDemand& demand = market[index];
        // Edge numbers run on through offers and takers exactly as added above; a change to either
        // order must be made in both places.
        std::size_t edge = firstEdge[index];
        given.clear();
        for (std::size_t k = 0; k < demand.Offers.size(); ++k)
            given.push_back(residual.Flow(edge++));
        receivers.clear();
        for (const std::uint32_t taker : demand.Takers) {
            if (residual.Flow(edge++) > 0)
                receivers.push_back(taker);
        }
        PairHandovers(demand, given, receivers, transfers);
    }
    return transfers;
}
