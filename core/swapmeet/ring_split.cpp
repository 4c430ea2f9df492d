#include "core/swapmeet/ring_split.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <optional>
#include <tuple>

namespace {

// The handovers not yet in a ring: per giver, the receivers in ascending
// order with the pictures still to hand them (the smallest last). A flat
// list rather than a map: the searches below read it again and again.
struct TArc {
    std::size_t To = 0;
    std::vector<std::int32_t> Pictures;
};
using TArcs = std::vector<std::vector<TArc>>;

std::vector<std::int32_t>* Find(TArcs& arcs, std::size_t from, std::size_t to)
{
    auto& out = arcs[from];
    const auto it = std::lower_bound(out.begin(), out.end(), to, [](const TArc& arc, std::size_t key) {
        return arc.To < key;
    });
    return it != out.end() && it->To == to ? &it->Pictures : nullptr;
}

// The participants of the shortest ring through `start` whose other
// participants all come after it, in ring order from `start`: the first
// participant in breadth-first order (receivers in ascending order) who
// hands `start` a picture closes it. Those who do are known beforehand
// (`givers`, from the receivers' side), so the search stops at the first
// of them it reaches instead of going through whole levels.
std::optional<std::vector<std::size_t>> ShortestRingThrough(TArcs& arcs, const std::vector<std::vector<std::size_t>>& givers,
                                                            std::size_t start, std::vector<std::size_t>& before,
                                                            std::vector<char>& closes)
{
    const std::size_t none = arcs.size();
    std::vector<std::size_t> marked;
    for (const std::size_t giver : givers[start]) {
        const std::vector<std::int32_t>* pictures = Find(arcs, giver, start);
        if (giver > start && pictures != nullptr && !pictures->empty()) {
            closes[giver] = 1;
            marked.push_back(giver);
        }
    }
    std::vector<std::size_t> reached;
    std::deque<std::size_t> queue;
    if (!marked.empty())
        queue.push_back(start);
    std::optional<std::vector<std::size_t>> found;
    while (!queue.empty() && !found) {
        const std::size_t node = queue.front();
        queue.pop_front();
        for (const TArc& arc : arcs[node]) {
            const std::size_t next = arc.To;
            if (arc.Pictures.empty() || next <= start || before[next] != none)
                continue;
            before[next] = node;
            reached.push_back(next);
            if (closes[next]) {
                std::vector<std::size_t> ring{next};
                while (ring.back() != start)
                    ring.push_back(before[ring.back()]);
                std::reverse(ring.begin(), ring.end());
                found = std::move(ring);
                break;
            }
            queue.push_back(next);
        }
    }
    for (const std::size_t node : reached)
        before[node] = none;
    for (const std::size_t node : marked)
        closes[node] = 0;
    return found;
}

// Takes as many rings along `cycle` as every step of it has pictures for.
void TakeRings(TArcs& arcs, const std::vector<std::size_t>& cycle, std::vector<std::vector<TSwapTransfer>>& rings)
{
    std::vector<std::vector<std::int32_t>*> steps;
    std::size_t copies = SIZE_MAX;
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        steps.push_back(Find(arcs, cycle[k], cycle[(k + 1) % cycle.size()]));
        copies = std::min(copies, steps.back()->size());
    }
    for (std::size_t copy = 0; copy < copies; ++copy) {
        std::vector<TSwapTransfer> ring;
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            ring.push_back({cycle[k], cycle[(k + 1) % cycle.size()], steps[k]->back()});
            steps[k]->pop_back();
        }
        rings.push_back(std::move(ring));
    }
    // Arcs used up leave their giver's list, so no search reads them again.
    for (const std::size_t giver : cycle) {
        auto& out = arcs[giver];
        out.erase(std::remove_if(out.begin(), out.end(), [](const TArc& arc) { return arc.Pictures.empty(); }),
                  out.end());
    }
}

}  // namespace

std::vector<std::vector<TSwapTransfer>> SplitIntoRings(const std::vector<TSwapTransfer>& transfers,
                                                       std::size_t participants)
{
    // Sorted by giver, receiver and then picture descending: each arc's
    // pictures are taken from the back, the smallest first.
    std::vector<TSwapTransfer> sorted = transfers;
    std::sort(sorted.begin(), sorted.end(), [](const TSwapTransfer& a, const TSwapTransfer& b) {
        return std::make_tuple(a.From, a.To, b.Picture) < std::make_tuple(b.From, b.To, a.Picture);
    });
    TArcs arcs(participants);
    for (const TSwapTransfer& transfer : sorted) {
        auto& out = arcs[transfer.From];
        if (out.empty() || out.back().To != transfer.To)
            out.push_back({transfer.To, {}});
        out.back().Pictures.push_back(transfer.Picture);
    }
    sorted = {};

    std::vector<std::vector<TSwapTransfer>> rings;
    for (std::size_t a = 0; a < participants; ++a) {
        std::vector<std::size_t> receivers;
        for (const TArc& arc : arcs[a])
            receivers.push_back(arc.To);
        for (const std::size_t b : receivers) {
            const std::vector<std::int32_t>* there = Find(arcs, a, b);
            const std::vector<std::int32_t>* back = Find(arcs, b, a);
            if (b > a && there != nullptr && !there->empty() && back != nullptr && !back->empty())
                TakeRings(arcs, {a, b}, rings);
        }
    }
    std::vector<std::vector<std::size_t>> givers(participants);
    for (std::size_t from = 0; from < participants; ++from) {
        for (const TArc& arc : arcs[from])
            givers[arc.To].push_back(from);
    }
    std::vector<std::size_t> before(participants, participants);
    std::vector<char> closes(participants, 0);
    for (std::size_t start = 0; start < participants; ++start) {
        while (const auto cycle = ShortestRingThrough(arcs, givers, start, before, closes))
            TakeRings(arcs, *cycle, rings);
    }
    std::stable_sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) {
        if (a.size() != b.size())
            return a.size() < b.size();
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k].From != b[k].From)
                return a[k].From < b[k].From;
        }
        return false;
    });
    return rings;
}
