#include "core/swapmeet/fair_swaps.h"

#include "core/swapmeet/flow_network.h"
#include "core/swapmeet/picture_market.h"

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
    auto giving = [](std::size_t participant) { return 2 + 2 * participant; };
    auto receiving = [](std::size_t participant) { return 3 + 2 * participant; };
    TFlowNetwork network(2 + 2 * people + market.size());

    std::size_t edges = 3 * people;
    for (const TPictureDemand& demand : market)
        edges += demand.Offers.size() + demand.Takers.size();
    network.Reserve(edges);
    std::vector<std::int64_t> canGive(people, 0);
    std::vector<std::int64_t> canReceive(people, 0);
    std::vector<std::vector<std::size_t>> offerEdges(market.size());
    std::vector<std::vector<std::size_t>> takerEdges(market.size());
    for (std::size_t index = 0; index < market.size(); ++index) {
        const TPictureDemand& demand = market[index];
        const std::size_t pictureNode = 2 + 2 * people + index;
        for (const TPictureOffer& offer : demand.Offers) {
            const auto spare = std::min<std::int64_t>(offer.Spare, static_cast<std::int64_t>(demand.Takers.size()));
            offerEdges[index].push_back(network.AddEdge(giving(offer.Participant), pictureNode, spare, 0));
            canGive[offer.Participant] += spare;
        }
        for (const std::size_t taker : demand.Takers) {
            takerEdges[index].push_back(network.AddEdge(pictureNode, receiving(taker), 1, 0));
            ++canReceive[taker];
        }
    }
    for (std::size_t participant = 0; participant < people; ++participant) {
        const std::int64_t most = std::min(canGive[participant], canReceive[participant]);
        if (most == 0)
            continue;
        network.AddEdge(source, giving(participant), most, 0);
        network.AddEdge(receiving(participant), sink, most, 0);
        network.AddEdge(giving(participant), receiving(participant), most, 1);
    }

    const std::vector<std::int64_t> flow = MinCostMaxFlow(std::move(network), source, sink);
    std::vector<TSwapTransfer> transfers;
    for (std::size_t index = 0; index < market.size(); ++index) {
        std::vector<std::int64_t> given;
        for (const std::size_t edge : offerEdges[index])
            given.push_back(flow[edge]);
        std::vector<std::size_t> receivers;
        for (std::size_t k = 0; k < takerEdges[index].size(); ++k) {
            if (flow[takerEdges[index][k]] > 0)
                receivers.push_back(market[index].Takers[k]);
        }
        PairHandovers(market[index], given, receivers, transfers);
    }
    return transfers;
}
