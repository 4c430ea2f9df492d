#include "core/swapmeet/ring_split.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

namespace {

// The handovers not yet in a ring, by giver and receiver.
using TArcs = std::vector<std::map<std::size_t, std::vector<std::int32_t>>>;

// The participants of the shortest ring through `start` whose other
// participants all come after it, in ring order from `start`.
std::optional<std::vector<std::size_t>> ShortestRingThrough(const TArcs& arcs, std::size_t start)
{
    const std::size_t none = arcs.size();
    std::vector<std::size_t> before(arcs.size(), none);
    std::deque<std::size_t> queue{start};
    while (!queue.empty()) {
        const std::size_t node = queue.front();
        queue.pop_front();
        for (const auto& [next, pictures] : arcs[node]) {
            if (pictures.empty() || next < start)
                continue;
            if (next == start) {
                std::vector<std::size_t> ring{node};
                while (ring.back() != start)
                    ring.push_back(before[ring.back()]);
                std::reverse(ring.begin(), ring.end());
                return ring;
            }
            if (before[next] == none) {
                before[next] = node;
                queue.push_back(next);
            }
        }
    }
    return std::nullopt;
}

// Takes as many rings along `cycle` as every step of it has pictures for.
void TakeRings(TArcs& arcs, const std::vector<std::size_t>& cycle, std::vector<std::vector<TSwapTransfer>>& rings)
{
    std::size_t copies = SIZE_MAX;
    for (std::size_t k = 0; k < cycle.size(); ++k)
        copies = std::min(copies, arcs[cycle[k]][cycle[(k + 1) % cycle.size()]].size());
    for (std::size_t copy = 0; copy < copies; ++copy) {
        std::vector<TSwapTransfer> ring;
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            const std::size_t to = cycle[(k + 1) % cycle.size()];
            std::vector<std::int32_t>& pictures = arcs[cycle[k]][to];
            ring.push_back({cycle[k], to, pictures.back()});
            pictures.pop_back();
        }
        rings.push_back(std::move(ring));
    }
}

}  // namespace

std::vector<std::vector<TSwapTransfer>> SplitIntoRings(const std::vector<TSwapTransfer>& transfers,
                                                       std::size_t participants)
{
    TArcs arcs(participants);
    // Pictures are taken from the back: reversed, the smallest comes first.
    std::vector<TSwapTransfer> sorted = transfers;
    std::sort(sorted.begin(), sorted.end(), [](const TSwapTransfer& a, const TSwapTransfer& b) {
        return a.Picture > b.Picture;
    });
    for (const TSwapTransfer& transfer : sorted)
        arcs[transfer.From][transfer.To].push_back(transfer.Picture);

    std::vector<std::vector<TSwapTransfer>> rings;
    for (std::size_t a = 0; a < participants; ++a) {
        for (const auto& [b, pictures] : arcs[a]) {
            if (b > a && !pictures.empty() && arcs[b].count(a) != 0)
                TakeRings(arcs, {a, b}, rings);
        }
    }
    for (std::size_t start = 0; start < participants; ++start) {
        while (const auto cycle = ShortestRingThrough(arcs, start))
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
