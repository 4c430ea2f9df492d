#include "core/swapmeet/pair_swaps.h"

#include "core/collection/friend_swap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <queue>
#include <tuple>

namespace {

// One participant as the swaps leave them; the pictures missing and the
// pictures with a spare copy also as bits, to count matches quickly.
struct TStanding {
    std::vector<std::uint64_t> MissingBits;
    std::vector<std::uint64_t> SpareBits;
    std::vector<std::int32_t> Spare;  // per picture

    explicit TStanding(std::size_t pictures)
        : MissingBits((pictures + 63) / 64, 0), SpareBits((pictures + 63) / 64, 0), Spare(pictures, 0)
    {
    }

    bool Misses(std::size_t picture) const { return (MissingBits[picture / 64] >> (picture % 64)) & 1U; }
    void SetMissing(std::size_t picture, bool missing) { SetBit(MissingBits, picture, missing); }
    void SetSpare(std::size_t picture, std::int32_t spare)
    {
        Spare[picture] = spare;
        SetBit(SpareBits, picture, spare > 0);
    }

    TSwapSide Side() const
    {
        TSwapSide side;
        for (std::size_t picture = 0; picture < Spare.size(); ++picture) {
            if (Misses(picture))
                side.Missing.push_back(static_cast<std::int32_t>(picture));
            if (Spare[picture] > 0)
                side.Doubles.push_back({static_cast<std::int32_t>(picture), Spare[picture]});
        }
        return side;
    }

private:
    static void SetBit(std::vector<std::uint64_t>& bits, std::size_t picture, bool on)
    {
        const std::uint64_t mask = std::uint64_t{1} << (picture % 64);
        bits[picture / 64] = on ? (bits[picture / 64] | mask) : (bits[picture / 64] & ~mask);
    }
};

// Pictures that `giver` has spare and `taker` misses.
std::int64_t Offerable(const TStanding& giver, const TStanding& taker)
{
    std::int64_t count = 0;
    for (std::size_t word = 0; word < giver.SpareBits.size(); ++word)
        count += std::popcount(giver.SpareBits[word] & taker.MissingBits[word]);
    return count;
}

}  // namespace

std::int64_t PairsOnlyMoved(const TSwapMeetInput& input)
{
    const std::size_t people = input.Participants.size();
    const auto pictures = static_cast<std::size_t>(input.Layout.PictureCount());
    std::vector<TStanding> standing(people, TStanding(pictures));
    for (std::size_t p = 0; p < people; ++p) {
        for (const std::int32_t picture : input.Participants[p].Missing)
            standing[p].SetMissing(static_cast<std::size_t>(picture), true);
        for (const TPictureCount& double_ : input.Participants[p].Doubles)
            standing[p].SetSpare(static_cast<std::size_t>(double_.Picture), double_.Count);
    }
    auto each = [&](std::size_t a, std::size_t b) {
        return std::min(Offerable(standing[a], standing[b]), Offerable(standing[b], standing[a]));
    };
    // The largest swap first, then the pair of the lowest indexes; a pair's
    // entry is stale once its swap has shrunk since it was queued.
    using TEntry = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // each, -a, -b
    std::priority_queue<TEntry> queue;
    for (std::size_t a = 0; a < people; ++a) {
        for (std::size_t b = a + 1; b < people; ++b) {
            if (const std::int64_t count = each(a, b); count > 0)
                queue.emplace(count, -static_cast<std::int64_t>(a), -static_cast<std::int64_t>(b));
        }
    }
    std::int64_t moved = 0;
    while (!queue.empty()) {
        const auto [queued, minusA, minusB] = queue.top();
        queue.pop();
        const auto a = static_cast<std::size_t>(-minusA);
        const auto b = static_cast<std::size_t>(-minusB);
        const std::int64_t count = each(a, b);
        if (count != queued) {
            if (count > 0)
                queue.emplace(count, minusA, minusB);
            continue;
        }
        const TSwapProposal proposal = ProposeSwap(input.Layout, standing[a].Side(), standing[b].Side());
        auto hand = [&](TStanding& giver, TStanding& taker, std::int32_t picture) {
            const auto index = static_cast<std::size_t>(picture);
            taker.SetMissing(index, false);
            giver.SetSpare(index, giver.Spare[index] - 1);
        };
        for (const std::int32_t picture : proposal.Get)
            hand(standing[b], standing[a], picture);
        for (const std::int32_t picture : proposal.Give)
            hand(standing[a], standing[b], picture);
        moved += static_cast<std::int64_t>(proposal.Get.size() + proposal.Give.size());
    }
    return moved;
}
