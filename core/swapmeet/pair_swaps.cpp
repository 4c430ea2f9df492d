#include "core/swapmeet/pair_swaps.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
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

    void SetMissing(std::size_t picture, bool missing) { SetBit(MissingBits, picture, missing); }
    void SetSpare(std::size_t picture, std::int32_t spare)
    {
        Spare[picture] = spare;
        SetBit(SpareBits, picture, spare > 0);
    }

private:
    static void SetBit(std::vector<std::uint64_t>& bits, std::size_t picture, bool on)
    {
        const std::uint64_t mask = std::uint64_t{1} << (picture % 64);
        bits[picture / 64] = on ? (bits[picture / 64] | mask) : (bits[picture / 64] & ~mask);
    }
};

// Pictures that `giver` has spare and `taker` misses: the bits set in
// both. This count runs millions of times in a large meet, so where the
// processor counts bits in one instruction (x86-64 since 2008; not every
// build may assume it) that instruction is used.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__POPCNT__)
inline std::uint64_t Ones(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555U;
    x = (x & 0x3333333333333333U) + ((x >> 2) & 0x3333333333333333U);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FU;
    return (x * 0x0101010101010101U) >> 56;
}

std::uint64_t CommonBits(const std::uint64_t* a, const std::uint64_t* b, std::size_t words)
{
    std::uint64_t count = 0;
    for (std::size_t word = 0; word < words; ++word)
        count += Ones(a[word] & b[word]);
    return count;
}

__attribute__((target("popcnt"))) std::uint64_t CommonBitsByInstruction(const std::uint64_t* a,
                                                                         const std::uint64_t* b, std::size_t words)
{
    std::uint64_t count = 0;
    for (std::size_t word = 0; word < words; ++word)
        count += static_cast<std::uint64_t>(__builtin_popcountll(a[word] & b[word]));
    return count;
}

using TCommonBits = std::uint64_t (*)(const std::uint64_t*, const std::uint64_t*, std::size_t);
std::uint64_t Common(const std::uint64_t* a, const std::uint64_t* b, std::size_t words)
{
    static const TCommonBits chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") ? CommonBitsByInstruction : CommonBits;
    }();
    return chosen(a, b, words);
}
#else
std::uint64_t Common(const std::uint64_t* a, const std::uint64_t* b, std::size_t words)
{
    std::uint64_t count = 0;
    for (std::size_t word = 0; word < words; ++word)
        count += static_cast<std::uint64_t>(std::popcount(a[word] & b[word]));
    return count;
}
#endif

std::int64_t Offerable(const TStanding& giver, const TStanding& taker)
{
    return static_cast<std::int64_t>(Common(giver.SpareBits.data(), taker.MissingBits.data(), giver.SpareBits.size()));
}

// The one-friend swap between `a` and `b` (a's view), worked out on the
// bits: a gets as many as it gives, the rarest pictures first (lowest
// factor, then album order), and gives the pictures it has most spare
// copies of first (then album order); the same choice as ProposeSwap,
// without going through every picture of the album.
struct TPairSwap {
    std::vector<std::int32_t> Get;
    std::vector<std::int32_t> Give;
};

std::vector<std::int32_t> Matches(const TStanding& giver, const TStanding& taker)
{
    std::vector<std::int32_t> pictures;
    for (std::size_t word = 0; word < giver.SpareBits.size(); ++word) {
        for (std::uint64_t bits = giver.SpareBits[word] & taker.MissingBits[word]; bits != 0; bits &= bits - 1)
            pictures.push_back(static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
    return pictures;
}

template <typename Before>
void KeepFirst(std::vector<std::int32_t>& pictures, std::size_t count, Before before)
{
    std::stable_sort(pictures.begin(), pictures.end(), before);
    pictures.resize(std::min(count, pictures.size()));
    std::sort(pictures.begin(), pictures.end());
}

TPairSwap ProposePairSwap(const std::vector<double>& factors, const TStanding& a, const TStanding& b)
{
    TPairSwap swap{Matches(b, a), Matches(a, b)};
    const std::size_t each = std::min(swap.Get.size(), swap.Give.size());
    KeepFirst(swap.Get, each, [&](std::int32_t x, std::int32_t y) {
        return std::make_tuple(factors[static_cast<std::size_t>(x)], x) <
               std::make_tuple(factors[static_cast<std::size_t>(y)], y);
    });
    KeepFirst(swap.Give, each, [&](std::int32_t x, std::int32_t y) {
        return std::make_tuple(-a.Spare[static_cast<std::size_t>(x)], x) <
               std::make_tuple(-a.Spare[static_cast<std::size_t>(y)], y);
    });
    return swap;
}

}  // namespace

std::int64_t PairsOnlyMoved(const TSwapMeetInput& input)
{
    const std::size_t people = input.Participants.size();
    const auto pictures = static_cast<std::size_t>(input.Layout.PictureCount());
    std::vector<TStanding> standing(people, TStanding(pictures));
    std::vector<double> factors(pictures);
    for (std::size_t picture = 0; picture < pictures; ++picture)
        factors[picture] = input.Layout.Factor(static_cast<std::int32_t>(picture));
    for (std::size_t p = 0; p < people; ++p) {
        for (const std::int32_t picture : input.Participants[p].Missing)
            standing[p].SetMissing(static_cast<std::size_t>(picture), true);
        for (const TPictureCount& double_ : input.Participants[p].Doubles)
            standing[p].SetSpare(static_cast<std::size_t>(double_.Picture), double_.Count);
    }
    // What each can offer each other one (x * people + y: x's spare
    // pictures that y misses), counted once and then kept up to date with
    // every handover through who has each picture spare and who misses it,
    // so that a pair's swap is looked up rather than counted again.
    std::vector<std::int32_t> offers(people * people, 0);
    for (std::size_t x = 0; x < people; ++x) {
        for (std::size_t y = 0; y < people; ++y) {
            if (x != y)
                offers[x * people + y] = static_cast<std::int32_t>(Offerable(standing[x], standing[y]));
        }
    }
    std::vector<std::vector<std::size_t>> spareHolders(pictures);
    std::vector<std::vector<std::size_t>> missers(pictures);
    for (std::size_t p = 0; p < people; ++p) {
        for (const std::int32_t picture : input.Participants[p].Missing)
            missers[static_cast<std::size_t>(picture)].push_back(p);
        for (const TPictureCount& double_ : input.Participants[p].Doubles)
            spareHolders[static_cast<std::size_t>(double_.Picture)].push_back(p);
    }
    auto each = [&](std::size_t a, std::size_t b) {
        return static_cast<std::int64_t>(std::min(offers[a * people + b], offers[b * people + a]));
    };
    auto hand = [&](std::size_t giver, std::size_t taker, std::int32_t picture) {
        const auto index = static_cast<std::size_t>(picture);
        for (const std::size_t holder : spareHolders[index])
            --offers[holder * people + taker];
        auto& missing = missers[index];
        missing.erase(std::find(missing.begin(), missing.end(), taker));
        standing[taker].SetMissing(index, false);
        standing[giver].SetSpare(index, standing[giver].Spare[index] - 1);
        if (standing[giver].Spare[index] == 0) {
            for (const std::size_t misser : missing)
                --offers[giver * people + misser];
            auto& holders = spareHolders[index];
            holders.erase(std::find(holders.begin(), holders.end(), giver));
        }
    };
    // The largest swap first, then the pair of the lowest indexes; a pair's
    // entry is stale once its swap has shrunk since it was queued. Swaps
    // only ever shrink, so the pairs wait in one bucket per size, the
    // largest bucket going first, each a small heap of pair numbers
    // (a * people + b): far fewer and cheaper comparisons than one heap of
    // all pairs.
    using TPairs = std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>>;
    std::vector<TPairs> buckets(1);
    auto queue = [&](std::int64_t count, std::size_t a, std::size_t b) {
        if (buckets.size() <= static_cast<std::size_t>(count))
            buckets.resize(static_cast<std::size_t>(count) + 1);
        buckets[static_cast<std::size_t>(count)].push(static_cast<std::uint64_t>(a) * people + b);
    };
    for (std::size_t a = 0; a < people; ++a) {
        for (std::size_t b = a + 1; b < people; ++b) {
            if (const std::int64_t count = each(a, b); count > 0)
                queue(count, a, b);
        }
    }
    std::int64_t moved = 0;
    for (std::size_t queued = buckets.size() - 1; queued > 0;) {
        if (buckets[queued].empty()) {
            --queued;
            continue;
        }
        const std::uint64_t pair = buckets[queued].top();
        buckets[queued].pop();
        const auto a = static_cast<std::size_t>(pair / people);
        const auto b = static_cast<std::size_t>(pair % people);
        const std::int64_t count = each(a, b);
        if (count != static_cast<std::int64_t>(queued)) {
            if (count > 0)
                queue(count, a, b);
            continue;
        }
        const TPairSwap proposal = ProposePairSwap(factors, standing[a], standing[b]);
        for (const std::int32_t picture : proposal.Get)
            hand(b, a, picture);
        for (const std::int32_t picture : proposal.Give)
            hand(a, b, picture);
        moved += static_cast<std::int64_t>(proposal.Get.size() + proposal.Give.size());
    }
    return moved;
}
