#include "core/swapmeet/flow_network.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/push_relabel_max_flow.hpp>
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
using TBoostFlowGraph = TBoostFlowGraphOf<std::int64_t>;
// Boost's successive shortest paths adds the distances of unreachable
// nodes, which are infinite: only a floating-point infinity survives that.
using TBoostPathGraph = TBoostFlowGraphOf<double>;
using TBoostEdge = TTraits::edge_descriptor;

using TBoostCostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                              boost::property<boost::edge_weight_t, std::int64_t>>;

constexpr std::int64_t Unreached = std::numeric_limits<std::int64_t>::max();

// Adds `from` -> `to` with its partner of capacity 0 and the opposite cost;
// returns the forward edge.
template <typename TGraph>
TBoostEdge AddBoostEdge(TGraph& graph, std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost)
{
    const TBoostEdge forward = boost::add_edge(from, to, graph).first;
    const TBoostEdge backward = boost::add_edge(to, from, graph).first;
    boost::put(boost::edge_capacity, graph, forward, capacity);
    boost::put(boost::edge_capacity, graph, backward, 0);
    using TCost = typename boost::property_traits<
        typename boost::property_map<TGraph, boost::edge_weight_t>::type>::value_type;
    boost::put(boost::edge_weight, graph, forward, static_cast<TCost>(cost));
    boost::put(boost::edge_weight, graph, backward, -static_cast<TCost>(cost));
    boost::put(boost::edge_reverse, graph, forward, backward);
    boost::put(boost::edge_reverse, graph, backward, forward);
    return forward;
}

// The residual network of the phases: arc 2e runs along edge e, arc 2e + 1
// against it.
struct TResidual {
    std::vector<std::size_t> Tail;
    std::vector<std::size_t> Head;
    std::vector<std::int64_t> Left;  // capacity left on the arc
    std::vector<std::int64_t> Cost;

    explicit TResidual(const TFlowNetwork& network)
    {
        for (const TFlowEdge& edge : network.Edges()) {
            Add(edge.From, edge.To, edge.Capacity, edge.Cost);
            Add(edge.To, edge.From, 0, -edge.Cost);
        }
    }

    void Add(std::size_t tail, std::size_t head, std::int64_t left, std::int64_t cost)
    {
        Tail.push_back(tail);
        Head.push_back(head);
        Left.push_back(left);
        Cost.push_back(cost);
    }

    std::size_t ArcCount() const { return Tail.size(); }
    std::int64_t Reduced(std::size_t arc, const std::vector<std::int64_t>& potential) const
    {
        return Cost[arc] + potential[Tail[arc]] - potential[Head[arc]];
    }
};

// The cheapest cost from `source` to every node over the arcs with capacity
// left, at reduced costs (never negative under the potentials); Unreached
// where no arc leads.
std::vector<std::int64_t> CheapestCosts(const TResidual& residual, const std::vector<std::int64_t>& potential,
                                        std::size_t nodes, std::size_t source)
{
    TBoostCostGraph graph(nodes);
    for (std::size_t arc = 0; arc < residual.ArcCount(); ++arc) {
        if (residual.Left[arc] > 0) {
            const auto edge = boost::add_edge(residual.Tail[arc], residual.Head[arc], graph).first;
            boost::put(boost::edge_weight, graph, edge, residual.Reduced(arc, potential));
        }
    }
    std::vector<std::int64_t> distance(nodes, Unreached);
    boost::dijkstra_shortest_paths(
        graph, source,
        boost::distance_map(boost::make_iterator_property_map(distance.begin(), boost::get(boost::vertex_index, graph)))
            .distance_inf(Unreached));
    return distance;
}

// Sends a maximum flow through the arcs of reduced cost 0 with capacity
// left; returns whether anything was sent.
bool SendThroughCheapestArcs(TResidual& residual, const std::vector<std::int64_t>& potential, std::size_t nodes,
                             std::size_t source, std::size_t sink)
{
    TBoostFlowGraph graph(nodes);
    std::vector<std::pair<std::size_t, TBoostEdge>> used;
    for (std::size_t arc = 0; arc < residual.ArcCount(); ++arc) {
        if (residual.Left[arc] > 0 && residual.Reduced(arc, potential) == 0)
            used.emplace_back(arc, AddBoostEdge(graph, residual.Tail[arc], residual.Head[arc], residual.Left[arc], 0));
    }
    const std::int64_t sent = boost::push_relabel_max_flow(graph, source, sink);
    for (const auto& [arc, edge] : used) {
        const std::int64_t flow =
            boost::get(boost::edge_capacity, graph, edge) - boost::get(boost::edge_residual_capacity, graph, edge);
        residual.Left[arc] -= flow;
        residual.Left[arc ^ 1] += flow;
    }
    return sent > 0;
}

}  // namespace

std::size_t TFlowNetwork::AddEdge(std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost)
{
    assert(from < Nodes_ && to < Nodes_ && capacity >= 0 && cost >= 0);
    Edges_.push_back({from, to, capacity, cost});
    return Edges_.size() - 1;
}

std::vector<std::int64_t> MinCostMaxFlow(const TFlowNetwork& network, std::size_t source, std::size_t sink)
{
    const std::size_t nodes = network.NodeCount();
    TResidual residual(network);
    // Reduced costs of arcs with capacity left stay >= 0 under these
    // potentials; a phase's flow only uses arcs of reduced cost 0, whose
    // partners then have reduced cost 0 as well.
    std::vector<std::int64_t> potential(nodes, 0);
    for (;;) {
        const std::vector<std::int64_t> distance = CheapestCosts(residual, potential, nodes, source);
        if (distance[sink] == Unreached)
            break;
        for (std::size_t node = 0; node < nodes; ++node)
            potential[node] += std::min(distance[node], distance[sink]);
        if (!SendThroughCheapestArcs(residual, potential, nodes, source, sink))
            break;  // cannot happen: the cheapest way to the sink has capacity left
    }
    std::vector<std::int64_t> flow(network.Edges().size());
    for (std::size_t edge = 0; edge < flow.size(); ++edge)
        flow[edge] = residual.Left[2 * edge + 1];
    return flow;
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
    for (const TBoostEdge& edge : edges)
        flow.push_back(boost::get(boost::edge_capacity, graph, edge) -
                       boost::get(boost::edge_residual_capacity, graph, edge));
    return flow;
}
