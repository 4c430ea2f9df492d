// The phased minimum-cost flow against Boost's successive shortest paths on
// random networks: the same value and the same cost, and a valid flow; also
// with capacities and costs at the edge of what the compact network holds.
#include "core/swapmeet/flow_network.h"

#include "core/swapmeet/residual_network.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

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

// Random networks whose capacities and costs `value` draws, each phased
// flow checked against successive shortest paths.
void CompareOnRandomNetworks(std::uint32_t seed, int rounds,
                             const std::function<std::int64_t(std::mt19937&, bool capacity)>& value)
{
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const std::size_t nodes = 2 + random() % 10;
        TFlowNetwork network(nodes);
        const std::size_t edges = random() % (nodes * 4);
        for (std::size_t e = 0; e < edges; ++e) {
            const std::size_t from = random() % nodes;
            const std::size_t to = random() % nodes;
            if (from != to)
                network.AddEdge(from, to, value(random, true), value(random, false));
        }
        const TFlowSummary phases = Summarise(network, MinCostMaxFlow(network, 0, 1), 0, 1);
        const TFlowSummary paths = Summarise(network, MinCostMaxFlowByPaths(network, 0, 1), 0, 1);
        EXPECT_EQ(phases.Value, paths.Value) << "seed " << seed << " round " << round;
        EXPECT_EQ(phases.Cost, paths.Cost) << "seed " << seed << " round " << round;
    }
}

TEST(FlowNetworkTest, PhasesAgreeWithSuccessiveShortestPathsAtThe32BitLimit)
{
    // Capacities at the limit: an arc and its partner together hold the
    // whole capacity, and flows through several such edges meet at a node.
    CompareOnRandomNetworks(7, 150, [](std::mt19937& random, bool capacity) -> std::int64_t {
        if (!capacity)
            return random() % 5;
        return random() % 3 == 0 ? random() % 6 : MaxResidualValue - static_cast<std::int64_t>(random() % 3);
    });
    // Costs at the limit: reduced costs and potentials add several of them.
    CompareOnRandomNetworks(8, 150, [](std::mt19937& random, bool capacity) -> std::int64_t {
        if (capacity)
            return random() % 6;
        return random() % 2 == 0 ? random() % 5 : MaxResidualValue - static_cast<std::int64_t>(random() % 3);
    });
}

TEST(FlowNetworkTest, RefusesWhatThe32BitNetworkCannotHold)
{
    struct TCase {
        std::int64_t Capacity;
        std::int64_t Cost;
        bool Refused;
    };
    for (const TCase& c : {TCase{MaxResidualValue, 0, false}, TCase{1, MaxResidualValue, false},
                           TCase{MaxResidualValue + 1, 0, true}, TCase{1, MaxResidualValue + 1, true},
                           TCase{std::int64_t{1} << 40, 0, true}}) {
        TFlowNetwork network(3);
        const std::size_t first = network.AddEdge(0, 2, c.Capacity, c.Cost);
        network.AddEdge(2, 1, MaxResidualValue, 0);
        if (c.Refused) {
            EXPECT_THROW(MinCostMaxFlow(network, 0, 1), std::out_of_range) << c.Capacity << " " << c.Cost;
        } else {
            EXPECT_EQ(MinCostMaxFlow(network, 0, 1)[first], std::min(c.Capacity, MaxResidualValue));
        }
    }
    // A builder that adds other edges the second time would write past a
    // node's arcs: refused instead.
    int run = 0;
    EXPECT_THROW(TResidualNetwork(3,
                                  [&run](auto add) {
                                      add(0, 2, 1, 0);
                                      if (run++ > 0)
                                          add(0, 2, 1, 0);
                                  }),
                 std::logic_error);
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
