/*
 * Builds the arc arrays in two runs over the edges, then pushes flow through them. The first run
 * counts arcs per node, LayOut turns the counts into row starts, the second run places both arcs
 * of each edge, and Finish ends the building; the constructor template keeps that order. Both ways
 * of growing a flow end in MaxFlowThrough and differ in which arcs they admit. The flow has no
 * array of its own: it is what an edge's partner arc has left, so changing Left_ changes the flow.
 */
#include "core/swapmeet/residual_network.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <utility>

namespace {

// Larger than any cost a search reaches, so taking the minimum with the sink's cost caps unreached
// nodes without a special case.
constexpr std::int64_t Unreached = std::numeric_limits<std::int64_t>::max();

}  // namespace

TResidualNetwork::TResidualNetwork(const TFlowNetwork& network)
    : TResidualNetwork(network.NodeCount(), [&network](auto add) {
          for (const TFlowEdge& edge : network.Edges())
              add(edge.From, edge.To, edge.Capacity, edge.Cost);
      })
{
}

void TResidualNetwork::CountArcs(std::size_t nodes)
{
    // Heads are stored as 32-bit node numbers, so the node count has to fit as well.
    if (nodes >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("flow network too large");
    First_.assign(nodes + 1, 0);
    Edges_ = 0;
}

std::size_t TResidualNetwork::CountEdge(std::size_t from, std::size_t to)
{
    const std::size_t nodes = First_.size() - 1;
    if (from >= nodes || to >= nodes)
        throw std::out_of_range("flow network: an edge to a node it does not have");
    // Every arc's number, and the one past the last, must fit an arc.
    if (Edges_ >= (std::numeric_limits<TArc>::max() - 1) / 2)
        throw std::length_error("flow network too large");
    // Each count goes one slot past its node, so that the running sum in LayOut yields row starts.
    // The arc against the edge leaves `to`, which is why `to` is counted too.
    ++First_[from + 1];
    ++First_[to + 1];
    return Edges_++;
}

void TResidualNetwork::LayOut()
{
    const std::size_t nodes = First_.size() - 1;
    // With three nodes and the edges 0→1 and 0→2 the counts 0, 2, 1, 1 become 0, 2, 3, 4: node 0
    // owns arcs 0 and 1, node 1 arc 2, node 2 arc 3.
    for (std::size_t node = 0; node < nodes; ++node)
        First_[node + 1] += First_[node];
    Fill_.assign(First_.begin(), First_.end() - 1);
    const std::size_t arcs = 2 * Edges_;
    Head_.resize(arcs);
    Partner_.resize(arcs);
    Left_.resize(arcs);
    Cost_.resize(arcs);
    Forward_.resize(Edges_);
    // The second run numbers the edges from 0 again; the size of Forward_ keeps the counted total
    // for the checks.
    Edges_ = 0;
}

std::size_t TResidualNetwork::FillEdge(std::size_t from, std::size_t to, std::int64_t capacity, std::int64_t cost)
{
    // The second run must add what the first one counted; anything else
    // would write past a node's arcs.
    if (Edges_ >= Forward_.size() || from >= Fill_.size() || to >= Fill_.size() ||
        Fill_[from] >= First_[from + 1] || Fill_[to] >= First_[to + 1])
        throw std::logic_error("flow network: the edges changed between counting and laying out");
    // The counting run ignores these values, so they are checked here, before they are narrowed.
    if (capacity < 0 || capacity > MaxResidualValue || cost < 0 || cost > MaxResidualValue)
        throw std::out_of_range("flow network: a capacity or cost beyond 32 bits");
    // Two separate steps, so an edge from a node to itself still gets two different slots.
    const TArc along = Fill_[from]++;
    const TArc against = Fill_[to]++;
    Head_[along] = static_cast<std::uint32_t>(to);
    Head_[against] = static_cast<std::uint32_t>(from);
    Partner_[along] = against;
    Partner_[against] = along;
    Left_[along] = static_cast<std::int32_t>(capacity);
    // Nothing left against the edge means no flow on it yet.
    Left_[against] = 0;
    Cost_[along] = static_cast<std::int32_t>(cost);
    Cost_[against] = -static_cast<std::int32_t>(cost);
    Forward_[Edges_] = along;
    return Edges_++;
}

void TResidualNetwork::Finish()
{
    // Too few edges on the second run would leave arcs that no edge has filled in.
    if (Edges_ != Forward_.size())
        throw std::logic_error("flow network: the edges changed between counting and laying out");
    Fill_ = {};
    // Zero is a valid start: arcs along edges cost at least 0, and the arcs of negative cost have
    // nothing left yet.
    Potential_.assign(First_.size() - 1, 0);
}

std::vector<std::int64_t> TResidualNetwork::Flows() const
{
    std::vector<std::int64_t> flows(Forward_.size());
    for (std::size_t e = 0; e < flows.size(); ++e)
        flows[e] = Flow(e);
    return flows;
}

void TResidualNetwork::SetCapacity(std::size_t edge, std::int64_t capacity)
{
    // What is left against the edge stays untouched, so the flow survives: with 3 of 5 units sent,
    // a new capacity of 8 leaves 5.
    assert(capacity >= Flow(edge));
    if (capacity > MaxResidualValue)
        throw std::out_of_range("flow network: a capacity beyond 32 bits");
    Left_[Forward_[edge]] = static_cast<std::int32_t>(capacity - Flow(edge));
}

// Repeats two steps until the sink is out of reach: a breadth-first search for levels, then a
// depth-first search with an explicit path instead of recursion. Source and sink must differ,
// because an empty path would count as having arrived forever.
template <typename Usable>
std::int64_t TResidualNetwork::MaxFlowThrough(std::size_t source, std::size_t sink, Usable usable)
{
    const std::size_t nodes = First_.size() - 1;
    std::vector<std::int32_t> level(nodes);
    std::vector<TArc> next(nodes);
    std::vector<std::uint32_t> queue;
    queue.reserve(nodes);
    std::vector<TArc> path;
    std::int64_t total = 0;
    for (;;) {
        // The levels: the fewest usable arcs from the source.
        std::fill(level.begin(), level.end(), -1);
        level[source] = 0;
        queue.assign(1, static_cast<std::uint32_t>(source));
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const std::uint32_t node = queue[q];
            // Nodes on the sink's level or beyond cannot lie on a shortest path, so the search
            // need not expand them.
            if (level[sink] >= 0 && level[node] >= level[sink])
                break;
            for (TArc arc = First_[node]; arc < First_[node + 1]; ++arc) {
                const std::uint32_t head = Head_[arc];
                if (Left_[arc] > 0 && level[head] < 0 && usable(node, arc)) {
                    level[head] = level[node] + 1;
                    queue.push_back(head);
                }
            }
        }
        if (level[sink] < 0)
            return total;
        // A blocking flow along arcs that climb one level, each node's arcs
        // tried once (a dead end drops out of its level).
        std::copy(First_.begin(), First_.end() - 1, next.begin());
        path.clear();
        std::size_t node = source;
        for (;;) {
            if (node == sink) {
                std::int64_t push = Unreached;
                for (const TArc arc : path)
                    push = std::min<std::int64_t>(push, Left_[arc]);
                // Becomes the position of the first arc used up. If 5, 2, 4 and 2 units are left,
                // 2 are pushed, the second arc runs dry first, and the search resumes from the
                // head of the first.
                std::size_t cut = path.size();
                // push <= every Left_ on the path, so it fits 32 bits, and
                // an arc and its partner together keep the edge's capacity.
                const auto units = static_cast<std::int32_t>(push);
                for (std::size_t i = 0; i < path.size(); ++i) {
                    Left_[path[i]] -= units;
                    Left_[Partner_[path[i]]] += units;
                    if (Left_[path[i]] == 0 && cut == path.size())
                        cut = i;
                }
                total += push;
                path.resize(cut);
                node = path.empty() ? source : Head_[path.back()];
                continue;
            }
            bool advanced = false;
            // An arc taken is not stepped over, since it may carry another path later. One passed
            // over stays useless in this round: pushes only give capacity to partners, which lead
            // down a level.
            for (; next[node] < First_[node + 1]; ++next[node]) {
                const TArc arc = next[node];
                const std::uint32_t head = Head_[arc];
                if (Left_[arc] > 0 && level[head] == level[node] + 1 && usable(node, arc)) {
                    path.push_back(arc);
                    node = head;
                    advanced = true;
                    break;
                }
            }
            if (advanced)
                continue;
            if (node == source)
                break;
            level[node] = -1;
            path.pop_back();
            node = path.empty() ? source : Head_[path.back()];
            // The parent still points at the arc into the dead end.
            ++next[node];
        }
    }
}

// Dijkstra's search, which relies on no arc with capacity left having a negative reduced cost.
std::vector<std::int64_t> TResidualNetwork::CheapestCosts(std::size_t source, std::size_t sink) const
{
    std::vector<std::int64_t> distance(First_.size() - 1, Unreached);
    using TEntry = std::pair<std::int64_t, std::uint32_t>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> heap;
    distance[source] = 0;
    heap.emplace(0, static_cast<std::uint32_t>(source));
    while (!heap.empty()) {
        const auto [cost, node] = heap.top();
        heap.pop();
        // Improved nodes are pushed again rather than updated in the heap, so outdated entries
        // turn up here.
        if (cost > distance[node])
            continue;
        // Beyond the sink's cost nothing more is needed: the potentials
        // only rise by up to the sink's cost.
        if (cost > distance[sink])
            break;
        for (TArc arc = First_[node]; arc < First_[node + 1]; ++arc) {
            if (Left_[arc] <= 0)
                continue;
            const std::uint32_t head = Head_[arc];
            // An arc of cost 7 between potentials 0 and 5 has reduced cost 2.
            const std::int64_t reached = cost + Cost_[arc] + Potential_[node] - Potential_[head];
            if (reached < distance[head]) {
                distance[head] = reached;
                heap.emplace(reached, head);
            }
        }
    }
    return distance;
}

std::int64_t TResidualNetwork::GrowCheapest(std::size_t source, std::size_t sink)
{
    // Reduced costs of arcs with capacity left stay >= 0 under these
    // potentials; a phase's flow only uses arcs of reduced cost 0, whose
    // partners then have reduced cost 0 as well.
    std::int64_t total = 0;
    for (;;) {
        const std::vector<std::int64_t> distance = CheapestCosts(source, sink);
        if (distance[sink] == Unreached)
            break;
        // With distances 0, 3 and Unreached and the sink at 5, the potentials rise by 0, 3, 5 and
        // 5. Arcs on cheapest paths thereby drop to reduced cost 0.
        for (std::size_t node = 0; node < distance.size(); ++node)
            Potential_[node] += std::min(distance[node], distance[sink]);
        const std::int64_t sent = MaxFlowThrough(source, sink, [this](std::uint32_t tail, TArc arc) {
            return Cost_[arc] + Potential_[tail] - Potential_[Head_[arc]] == 0;
        });
        if (sent == 0)
            break;  // cannot happen: the cheapest way to the sink has capacity left
        total += sent;
    }
    return total;
}

std::int64_t TResidualNetwork::Grow(std::size_t source, std::size_t sink)
{
    return MaxFlowThrough(source, sink, [](std::uint32_t, TArc) { return true; });
}
