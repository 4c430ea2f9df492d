#include "core/planning/picture_odds.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

    // Vose's construction: columns of share below 1 are topped up from
    // columns above 1, which become their aliases.
    const std::size_t n = factors.size();
    std::vector<double> share(n);
    for (std::size_t i = 0; i < n; ++i)
        share[i] = factors[i] * static_cast<double>(n) / total;
    Threshold_.assign(n, 0);
    Alias_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        Alias_[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> small, large;
    for (std::size_t i = 0; i < n; ++i)
        (share[i] < 1 ? small : large).push_back(static_cast<std::uint32_t>(i));
    while (!small.empty() && !large.empty()) {
        const std::uint32_t s = small.back();
        small.pop_back();
        const std::uint32_t l = large.back();
        Threshold_[s] = static_cast<std::uint32_t>(std::min(std::round(share[s] * 0x1.0p32), 0x1.0p32 - 1));
        Alias_[s] = l;
        share[l] -= 1 - share[s];
        if (share[l] < 1) {
            large.pop_back();
            small.push_back(l);
        }
    }
    // What is left has share 1 up to rounding: the column keeps its picture
    // (its alias is itself).
}

std::size_t TPictureOdds::Fill(TPlanRandom& random, std::uint32_t* out, std::size_t words) const
{
    // In locals: the stores into `out` could otherwise be the members.
    const std::uint32_t album = Album_;
    const std::uint32_t reject = Reject_;
    const std::uint32_t* const threshold = Threshold_.data();
    const std::uint32_t* const alias = Alias_.data();
    // The column of 32 random bits, or the album size where Lemire's rule rejects.
    const auto column = [album, reject](std::uint64_t bits) {
        const std::uint64_t product = bits * album;
        const bool rejected = static_cast<std::uint32_t>(product) < reject;
        return rejected ? album : static_cast<std::uint32_t>(product >> 32);
    };
    if (Threshold_.empty()) {
        for (std::size_t i = 0; i < words; ++i) {
            const std::uint64_t word = random();
            out[2 * i] = column(word >> 32);
            out[2 * i + 1] = column(word & 0xFFFFFFFFu);
        }
        return 2 * words;
    }
    for (std::size_t i = 0; i < words; ++i) {
        const std::uint64_t word = random();
        const std::uint32_t c = column(word >> 32);
        if (c == album) [[unlikely]] {
            out[i] = album;
            continue;
        }
        // Without a branch: the coin falls either way unpredictably.
        const std::uint32_t own = 0u - static_cast<std::uint32_t>(static_cast<std::uint32_t>(word) < threshold[c]);
        out[i] = (c & own) | (alias[c] & ~own);
    }
    return words;
}
