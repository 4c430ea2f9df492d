// A directed network with integer capacities and costs, and the minimum-cost
// maximum flow through it from one node to another.
//
// Both solvers return a flow of the largest value from `source` to `sink`
// and, among all flows of that value, one of the lowest total cost. Costs
// must not be negative; capacities are whole numbers, so the flow found is
// whole too (no rounding: a network of integer capacities has an integral
// optimum, and both solvers only ever add whole units).
//
// - `MinCostMaxFlow` works in phases (the primal-dual method, see
//   residual_network.h): Dijkstra finds the cost of the cheapest way to the
//   sink under node potentials, then blocking flows send a maximum flow
//   through all arcs that lie on such cheapest ways at once. A swap meet
//   has few distinct path costs and many pictures, so a few phases move
//   thousands of pictures.
// - `MinCostMaxFlowByPaths` is Boost's successive shortest paths, one path
//   per Dijkstra run: simple and slow, kept to check the first one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TFlowEdge {
    std::size_t From = 0;
    std::size_t To = 0;
    std::int64_t Capacity = 0;  // >= 0; MinCostMaxFlow: <= MaxResidualValue
    std::int64_t Cost = 0;      // per unit, >= 0; MinCostMaxFlow: <= MaxResidualValue
};

class TFlowNetwork {
public:
    explicit TFlowNetwork(std::size_t nodes) : Nodes_(nodes) {}

    std::size_t AddNode() { return Nodes_++; }
    // Room for `edges` edges in all, so a large network is not copied as it grows.
    void Reserve(std::size_t edges) { Edges_.reserve(edges); }
    // Returns the edge's number, counted from 0 in the order added.
    std::size_t AddEdge(std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost);

    std::size_t NodeCount() const { return Nodes_; }
    const std::vector<TFlowEdge>& Edges() const { return Edges_; }

private:
    std::size_t Nodes_ = 0;
    std::vector<TFlowEdge> Edges_;
};

// The flow on every edge, in the order the edges were added.
// MinCostMaxFlow refuses a capacity or cost beyond MaxResidualValue
// (std::out_of_range).
std::vector<std::int64_t> MinCostMaxFlow(const TFlowNetwork& network, std::size_t source, std::size_t sink);
std::vector<std::int64_t> MinCostMaxFlowByPaths(const TFlowNetwork& network, std::size_t source,
                                                std::size_t sink);
