// The residual network of a flow network, laid out for speed and size, and
// the two ways the swap meet grows a flow in it.
//
// Arcs leaving a node lie side by side (compressed rows), each edge as an
// arc along it and its partner against it, so a search reads memory in
// order and nothing is rebuilt between phases. Both ways send whole units
// only, so every flow found is whole.
//
// A large meet has millions of edges, so the network is built straight
// from the caller's own data (no edge list beside it) and an arc holds
// 32-bit values: 16 bytes with its head and partner. Capacities and costs
// must lie in 0 .. MaxResidualValue; the flow on an arc never exceeds its
// capacity, so no value outgrows that range. A larger one is refused
// (std::out_of_range), never cut.
//
// - GrowCheapest: from the zero flow, a maximum flow of the lowest cost,
//   in phases (primal-dual): Dijkstra's cheapest costs under node
//   potentials, then a maximum flow (Dinic's blocking flows) through all
//   arcs of reduced cost 0 at once. A swap meet has few distinct path
//   costs and many pictures, so a few phases move thousands of pictures.
// - Grow: a maximum flow from the current one, costs ignored, after
//   capacities were raised (SetCapacity); the flow already sent stays.
#pragma once

#include "core/swapmeet/flow_network.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

inline constexpr std::int64_t MaxResidualValue = std::numeric_limits<std::int32_t>::max();

class TResidualNetwork {
public:
    // `edges(add)` calls `add(from, to, capacity, cost)` for every edge
    // and must add the same edges in the same order each time: it runs
    // twice, once to count each node's arcs and once to lay them out.
    // `add` returns the edge's number, counted from 0, on both runs.
    template <typename Edges>
    TResidualNetwork(std::size_t nodes, Edges&& edges);
    explicit TResidualNetwork(const TFlowNetwork& network);

    // The flow on edge `edge` (numbered as in the network).
    std::int64_t Flow(std::size_t edge) const { return Left_[Partner_[Forward_[edge]]]; }
    std::size_t EdgeCount() const { return Forward_.size(); }
    std::vector<std::int64_t> Flows() const;
    // A new capacity for an edge, not below the flow on it.
    void SetCapacity(std::size_t edge, std::int64_t capacity);

    // The capacities left, to go back to after a trial.
    using TSaved = std::vector<std::int32_t>;
    TSaved Saved() const { return Left_; }
    void Restore(TSaved saved) { Left_ = std::move(saved); }

    // Both return the units sent.
    std::int64_t GrowCheapest(std::size_t source, std::size_t sink);
    std::int64_t Grow(std::size_t source, std::size_t sink);

private:
    using TArc = std::uint32_t;

    void CountArcs(std::size_t nodes);
    std::size_t CountEdge(std::size_t from, std::size_t to);
    void LayOut();
    std::size_t FillEdge(std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost);
    void Finish();

    // A maximum flow through the arcs that `usable(tail, arc)` admits.
    template <typename Usable>
    std::int64_t MaxFlowThrough(std::size_t source, std::size_t sink, Usable usable);
    // The cheapest costs from `source` at reduced costs, exact up to the
    // sink's; the rest are at least the sink's.
    std::vector<std::int64_t> CheapestCosts(std::size_t source, std::size_t sink) const;

    std::vector<TArc> First_;  // per node, then one past the last arc
    std::vector<std::uint32_t> Head_;
    std::vector<TArc> Partner_;
    std::vector<std::int32_t> Left_;  // capacity left on the arc
    std::vector<std::int32_t> Cost_;
    std::vector<TArc> Forward_;  // per edge: its arc along it
    std::vector<std::int64_t> Potential_;
    std::vector<TArc> Fill_;     // while building: each node's next free arc
    std::size_t Edges_ = 0;      // while building: edges counted
};

template <typename Edges>
TResidualNetwork::TResidualNetwork(std::size_t nodes, Edges&& edges)
{
    CountArcs(nodes);
    edges([this](std::size_t from, std::size_t to, std::int64_t, std::int64_t) { return CountEdge(from, to); });
    LayOut();
    edges([this](std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost) {
        return FillEdge(from, to, capacity, cost);
    });
    Finish();
}
