#include "core/planning/picture_odds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/simulation/vector_clones.h"

namespace {

// The factor of every picture, in the simulation's order.
std::vector<double> Factors(const TPlanInput& input)
{
    std::vector<double> factors;
    factors.reserve(static_cast<std::size_t>(input.AlbumSize));
    for (const TRareClass& rare : input.RareClasses)
        factors.insert(factors.end(), static_cast<std::size_t>(rare.Count), rare.Factor);
    factors.resize(static_cast<std::size_t>(input.AlbumSize), 1.0);
    return factors;
}

}  // namespace

TPictureOdds::TPictureOdds(const TPlanInput& input)
    : Album_(static_cast<std::uint32_t>(input.AlbumSize)),
      Reject_(static_cast<std::uint32_t>(-Album_) % Album_)
{
    const std::vector<double> factors = Factors(input);
    const auto packet = static_cast<std::size_t>(input.PacketSize);
    const bool equal = std::all_of(factors.begin(), factors.end(),
                                   [&](double f) { return f == factors.front(); });

    // The last slot of a packet accepts at least the share of the pictures
    // left after the packet - 1 heaviest ones.
    std::vector<double> sorted = factors;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    double total = 0, heaviest = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        total += sorted[i];
        if (i + 1 < packet)
            heaviest += sorted[i];
    }
    StampedPacketsPay_ = total - heaviest >= total / 2;
    if (equal)
        return;

    // Rare pictures, all less likely than the ordinary ones, which carry
    // at least half the weight: every picture is drawn with equal odds and
    // a rare one kept with the chance of its factor, else drawn again.
    const bool rareAreLess = std::all_of(input.RareClasses.begin(), input.RareClasses.end(),
                                         [](const TRareClass& rare) { return rare.Factor <= 1; });
    std::size_t rareCount = 0;
    for (const TRareClass& rare : input.RareClasses)
        rareCount += static_cast<std::size_t>(rare.Count);
    if (rareAreLess && rareCount < factors.size() && total >= static_cast<double>(factors.size()) / 2) {
        Accept_.resize(rareCount);
        for (std::size_t i = 0; i < rareCount; ++i)
            Accept_[i] = static_cast<std::uint32_t>(std::min(std::round(factors[i] * 0x1.0p32), 0x1.0p32 - 1));
        return;
    }

    // Vose's construction: columns of share below 1 are topped up from
    // columns above 1, which become their aliases.
    const std::size_t n = factors.size();
    std::vector<double> share(n);
    for (std::size_t i = 0; i < n; ++i)
        share[i] = factors[i] * static_cast<double>(n) / total;
    std::vector<std::uint32_t> threshold(n, 0), alias(n);
    for (std::size_t i = 0; i < n; ++i)
        alias[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> small, large;
    for (std::size_t i = 0; i < n; ++i)
        (share[i] < 1 ? small : large).push_back(static_cast<std::uint32_t>(i));
    while (!small.empty() && !large.empty()) {
        const std::uint32_t s = small.back();
        small.pop_back();
        const std::uint32_t l = large.back();
        threshold[s] = static_cast<std::uint32_t>(std::min(std::round(share[s] * 0x1.0p32), 0x1.0p32 - 1));
        alias[s] = l;
        share[l] -= 1 - share[s];
        if (share[l] < 1) {
            large.pop_back();
            small.push_back(l);
        }
    }
    // What is left has share 1 up to rounding: the column keeps its picture
    // (its alias is itself). The rejected draw's column leads to no picture.
    Table_.resize(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        Table_[i] = std::uint64_t{threshold[i]} << 32 | alias[i];
    Table_[n] = Album_;
}

namespace {

// The column of 32 random bits, or the album size where Lemire's rule rejects.
inline std::uint32_t Column(std::uint32_t bits, std::uint32_t album, std::uint32_t reject)
{
    // 32 by 32 bits: one widening multiply in a vector.
    const std::uint64_t product = std::uint64_t{bits} * album;
    const bool rejected = static_cast<std::uint32_t>(product) < reject;
    return rejected ? album : static_cast<std::uint32_t>(product >> 32);
}

// The same on 16 bits, for albums of at most HalvesUpTo pictures.
inline std::uint32_t HalfColumn(std::uint32_t bits, std::uint32_t album, std::uint32_t reject)
{
    const std::uint32_t product = bits * album;
    return (product & 0xFFFFu) < reject ? album : product >> 16;
}

// A block of pictures with equal odds: two per output (one per 16-bit
// half) for albums of at most HalvesUpTo pictures, whose rejections (at
// most album / 2^16 of the draws) are drawn again like any other, and one
// per output beyond. Returns the pictures.
SAMMELBILDER_CLONES
std::size_t FillEqual(TPlanLanes& lanes, std::uint32_t* __restrict out, std::uint32_t album,
                      std::uint32_t reject)
{
    std::uint32_t words[TPlanLanes::Words];
    NextWords(lanes, words);
    if (album <= TPictureOdds::HalvesUpTo) {
        const std::uint32_t halfReject = (0x10000u - album) % album;
        // The upper halves first, then the lower: the pictures are
        // independent, and this order spares the vectors interleaving them.
        for (std::size_t i = 0; i < TPlanLanes::Words; ++i) {
            out[i] = HalfColumn(words[i] >> 16, album, halfReject);
            out[TPlanLanes::Words + i] = HalfColumn(words[i] & 0xFFFFu, album, halfReject);
        }
        return 2 * TPlanLanes::Words;
    }
    for (std::size_t i = 0; i < TPlanLanes::Words; ++i)
        out[i] = Column(words[i], album, reject);
    return TPlanLanes::Words;
}

// A block for the alias table: the columns from the first half of the
// outputs, in place, and the coins in the second half.
SAMMELBILDER_CLONES
void FillColumns(TPlanLanes& lanes, std::uint32_t* __restrict words, std::uint32_t album,
                 std::uint32_t reject)
{
    NextWords(lanes, words);
    for (std::size_t i = 0; i < TPlanLanes::Words / 2; ++i)
        words[i] = Column(words[i], album, reject);
}

}  // namespace

std::size_t TPictureOdds::Fill(TPlanLanes& lanes, std::uint32_t* out) const
{
    if (Table_.empty())
        return FillEqual(lanes, out, Album_, Reject_);
    // The column from the first half of the block, the coin from the second.
    constexpr std::size_t Pictures = TPlanLanes::Words / 2;
    std::uint32_t words[TPlanLanes::Words];
    FillColumns(lanes, words, Album_, Reject_);
    const std::uint64_t* const table = Table_.data();
    for (std::size_t i = 0; i < Pictures; ++i) {
        const std::uint32_t column = words[i];
        // The coin against the column's own share (upper half of its entry),
        // else the alias (lower half); without a branch, as the coin falls
        // either way unpredictably. The rejected column's entry leads back
        // to it.
        const std::uint64_t entry = table[column];
        const std::uint32_t own = 0u - static_cast<std::uint32_t>(words[Pictures + i] < (entry >> 32));
        out[i] = (column & own) | (static_cast<std::uint32_t>(entry) & ~own);
    }
    return Pictures;
}
