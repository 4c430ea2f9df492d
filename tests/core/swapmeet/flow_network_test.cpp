// The phased minimum-cost flow against Boost's successive shortest paths on
// random networks: the same value and the same cost, and a valid flow.
#include "core/swapmeet/flow_network.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TFlowSummary {
    std::int64_t Value = 0;
    std::int64_t Cost = 0;
};

// Checks capacities and conservation; returns the value and the cost.
TFlowSummary Summarise(const TFlowNetwork& network, const std::vector<std::int64_t>& flow, std::size_t source,
                       std::size_t sink)
{
    std::vector<std::int64_t> balance(network.NodeCount(), 0);
    TFlowSummary summary;
    for (std::size_t e = 0; e < flow.size(); ++e) {
        const TFlowEdge& edge = network.Edges()[e];
        EXPECT_GE(flow[e], 0);
        EXPECT_LE(flow[e], edge.Capacity);
        balance[edge.From] -= flow[e];
        balance[edge.To] += flow[e];
        summary.Cost += flow[e] * edge.Cost;
    }
    for (std::size_t node = 0; node < balance.size(); ++node) {
        if (node != source && node != sink) {
            EXPECT_EQ(balance[node], 0) << "node " << node;
        }
    }
    summary.Value = balance[sink];
    EXPECT_EQ(balance[source], -summary.Value);
    return summary;
}

TEST(FlowNetworkTest, PhasesAgreeWithSuccessiveShortestPathsOnRandomNetworks)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        const std::size_t nodes = 2 + random() % 12;
        TFlowNetwork network(nodes);
        const std::size_t edges = random() % (nodes * 4);
        for (std::size_t e = 0; e < edges; ++e) {
            const std::size_t from = random() % nodes;
            const std::size_t to = random() % nodes;
            if (from != to)
                network.AddEdge(from, to, random() % 6, random() % 5);
        }
        const TFlowSummary phases = Summarise(network, MinCostMaxFlow(network, 0, 1), 0, 1);
        const TFlowSummary paths = Summarise(network, MinCostMaxFlowByPaths(network, 0, 1), 0, 1);
        EXPECT_EQ(phases.Value, paths.Value) << "round " << round;
        EXPECT_EQ(phases.Cost, paths.Cost) << "round " << round;
    }
}

TEST(FlowNetworkTest, TakesTheCheaperOfTwoWaysAndThenTheDearerOne)
{
    TFlowNetwork network(4);
    const std::size_t dear = network.AddEdge(0, 2, 5, 7);
    const std::size_t cheap = network.AddEdge(0, 3, 2, 1);
    network.AddEdge(2, 1, 5, 0);
    network.AddEdge(3, 1, 5, 0);
    const std::vector<std::int64_t> flow = MinCostMaxFlow(network, 0, 1);
    EXPECT_EQ(flow[cheap], 2);
    EXPECT_EQ(flow[dear], 5);
}

}  // namespace
