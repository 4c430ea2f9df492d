// TPictureOdds: one picture drawn with fixed odds, in constant time.
//
// Built once from the pictures' factors (the rare classes first, class by
// class, then the ordinary pictures of factor 1), it draws picture i with
// probability factor_i / sum of the factors from a single 64-bit word of
// the generator's 32-bit halves: with equal odds one half picks the
// picture without bias (TPlanRandom::Below); otherwise Walker's alias table
// takes the column from the upper half of a word and the coin from its
// lower half, whose 32 bits round each column's share to within 2^-32. A
// column draw is rejected and redrawn at most album / 2^32 of the time.
//
// `StampedPacketsPay` says whether a packet of distinct pictures is better
// filled by drawing with these odds and drawing again on a repeat: it is
// when even the last slot of a packet accepts at least half of its draws,
// so a packet never costs more than twice its size in draws.
#pragma once

#include "core/planning/plan.h"
#include "core/planning/plan_random.h"

#include <cstdint>
#include <vector>

class TPictureOdds {
public:
    explicit TPictureOdds(const TPlanInput& input);

    bool Equal() const { return Threshold_.empty(); }
    bool StampedPacketsPay() const { return StampedPacketsPay_; }

    std::uint32_t Draw(TPlanRandom& random) const
    {
        if (Threshold_.empty())
            return random.Below(Album_);
        for (;;) {
            const std::uint64_t word = random();
            // Lemire's multiply-and-reject on the upper 32 bits.
            const std::uint64_t product = (word >> 32) * Album_;
            const auto low = static_cast<std::uint32_t>(product);
            if (low < Album_ && low < Reject_) [[unlikely]]
                continue;
            const auto column = static_cast<std::uint32_t>(product >> 32);
            // Without a branch: the coin falls either way unpredictably.
            const std::uint32_t own = 0u - static_cast<std::uint32_t>(
                static_cast<std::uint32_t>(word) < Threshold_[column]);
            return (column & own) | (Alias_[column] & ~own);
        }
    }

private:
    std::uint32_t Album_;
    std::uint32_t Reject_;  // 2^32 mod album: the low products that would bias
    // Per column: the coin below which the column's own picture is taken,
    // else its alias. Empty with equal odds.
    std::vector<std::uint32_t> Threshold_;
    std::vector<std::uint32_t> Alias_;
    bool StampedPacketsPay_ = false;
};
