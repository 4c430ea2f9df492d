// The residual network of a flow network, laid out for speed, and the two
// ways the swap meet grows a flow in it.
//
// Arcs leaving a node lie side by side (compressed rows), each edge as an
// arc along it and its partner against it, so a search reads memory in
// order and nothing is rebuilt between phases. Both ways send whole units
// only, so every flow found is whole.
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
#include <utility>
#include <vector>

class TResidualNetwork {
public:
    explicit TResidualNetwork(const TFlowNetwork& network);

    // The flow on edge `edge` (numbered as in the network).
    std::int64_t Flow(std::size_t edge) const { return Left_[Partner_[Forward_[edge]]]; }
    std::vector<std::int64_t> Flows() const;
    // A new capacity for an edge, not below the flow on it.
    void SetCapacity(std::size_t edge, std::int64_t capacity);

    // The capacities left, to go back to after a trial.
    std::vector<std::int64_t> Saved() const { return Left_; }
    void Restore(std::vector<std::int64_t> saved) { Left_ = std::move(saved); }

    // Both return the units sent.
    std::int64_t GrowCheapest(std::size_t source, std::size_t sink);
    std::int64_t Grow(std::size_t source, std::size_t sink);

private:
    using TArc = std::uint32_t;

    // A maximum flow through the arcs that `usable(tail, arc)` admits.
    template <typename Usable>
    std::int64_t MaxFlowThrough(std::size_t source, std::size_t sink, Usable usable);
    // The cheapest costs from `source` at reduced costs, exact up to the
    // sink's; the rest are at least the sink's.
    std::vector<std::int64_t> CheapestCosts(std::size_t source, std::size_t sink) const;

    std::vector<TArc> First_;  // per node, then one past the last arc
    std::vector<std::uint32_t> Head_;
    std::vector<TArc> Partner_;
    std::vector<std::int64_t> Left_;  // capacity left on the arc
    std::vector<std::int64_t> Cost_;
    std::vector<TArc> Forward_;  // per edge: its arc along it
    std::vector<std::int64_t> Potential_;
};
