/*
 * Stores a network's edges and runs two separate solvers over them. Each solver copies the network
 * into a residual graph of its own, pushes flow there and reads the flow back per edge, so the
 * network itself stays unchanged and can be given to both. The results line up by edge number,
 * though the two may pick different flows of equal value and cost.
 */
#include "core/swapmeet/flow_network.h"

#include "core/swapmeet/residual_network.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/successive_shortest_path_nonnegative_weights.hpp>

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

using TTraits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
// An edge of Boost's flow algorithms: its capacity, the capacity left, its
// partner in the other direction and its cost.
template <typename TCost>
using TBoostFlowGraphOf = boost::adjacency_list<
    boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<boost::edge_capacity_t, std::int64_t,
                    boost::property<boost::edge_residual_capacity_t, std::int64_t,
                                    boost::property<boost::edge_reverse_t, TTraits::edge_descriptor,
                                                    boost::property<boost::edge_weight_t, TCost>>>>>;
// Boost's successive shortest paths adds the distances of unreachable
// nodes, which are infinite: only a floating-point infinity survives that.
using TBoostPathGraph = TBoostFlowGraphOf<double>;
using TBoostEdge = TTraits::edge_descriptor;


// Adds `from` -> `to` with its partner of capacity 0 and the opposite cost;
// returns the forward edge.
template <typename TGraph>
TBoostEdge AddBoostEdge(TGraph& graph, std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost)
{
    const TBoostEdge forward = boost::add_edge(from, to, graph).first;
    const TBoostEdge backward = boost::add_edge(to, from, graph).first;
    boost::put(boost::edge_capacity, graph, forward, capacity);
    // The partner starts with no capacity, so flow can go back only where it was sent forward
    // first. Its negative cost refunds what that forward flow cost: 2 units at cost 3 add 6, and
    // taking one back adds -3.
    boost::put(boost::edge_capacity, graph, backward, 0);
    using TCost = typename boost::property_traits<
        typename boost::property_map<TGraph, boost::edge_weight_t>::type>::value_type;
    boost::put(boost::edge_weight, graph, forward, static_cast<TCost>(cost));
    boost::put(boost::edge_weight, graph, backward, -static_cast<TCost>(cost));
    // Each edge must name the other as its partner, since pushing along one frees the same amount
    // on the other.
    boost::put(boost::edge_reverse, graph, forward, backward);
    boost::put(boost::edge_reverse, graph, backward, forward);
    return forward;
}

}  // namespace

std::size_t TFlowNetwork::AddEdge(std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost)
{
    // A negative cost would break the solvers' Dijkstra runs. Callers must keep to these limits
    // themselves, as a build with NDEBUG drops the check.
    assert(from < Nodes_ && to < Nodes_ && capacity >= 0 && cost >= 0);
    Edges_.push_back({from, to, capacity, cost});
    return Edges_.size() - 1;
}

std::vector<std::int64_t> MinCostMaxFlow(const TFlowNetwork& network, std::size_t source, std::size_t sink)
{
    TResidualNetwork residual(network);
    residual.GrowCheapest(source, sink);
    return residual.Flows();
}

std::vector<std::int64_t> MinCostMaxFlowByPaths(const TFlowNetwork& network, std::size_t source, std::size_t sink)
{
    TBoostPathGraph graph(network.NodeCount());
    std::vector<TBoostEdge> edges;
    edges.reserve(network.Edges().size());
    for (const TFlowEdge& edge : network.Edges())
        edges.push_back(AddBoostEdge(graph, edge.From, edge.To, edge.Capacity, edge.Cost));
    boost::successive_shortest_path_nonnegative_weights(graph, source, sink);
    std::vector<std::int64_t> flow;
    flow.reserve(edges.size());
    // The solver leaves in the residual capacity what it did not use: capacity 5 with 2 left means
    // a flow of 3.
    for (const TBoostEdge& edge : edges)
        flow.push_back(boost::get(boost::edge_capacity, graph, edge) -
                       boost::get(boost::edge_residual_capacity, graph, edge));
    return flow;
}
