// TPictureOdds: pictures drawn with fixed odds, a block at a time.
//
// Built once from the pictures' factors (the rare classes first, class by
// class, then the ordinary pictures of factor 1), it turns outputs of the
// generator into pictures, picture i with probability factor_i / sum of
// the factors. With equal odds each 32-bit half of an output picks a
// picture without bias (Lemire's multiply-and-reject); otherwise Walker's
// alias table takes the column from the upper half of an output and the
// coin from its lower half, whose 32 bits round each column's share to
// within 2^-32. A rejected column (at most album / 2^32 of the draws) is
// handed out as "no picture" and skipped by the caller, which is the same
// as drawing again.
//
// `StampedPacketsPay` says whether a packet of distinct pictures is better
// filled by drawing with these odds and drawing again on a repeat: it is
// when even the last slot of a packet accepts at least half of its draws,
// so a packet never costs more than twice its size in draws.
#pragma once

#include "core/planning/plan.h"
#include "core/planning/plan_random.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TPictureOdds {
public:
    explicit TPictureOdds(const TPlanInput& input);

    bool Equal() const { return Threshold_.empty(); }
    std::uint32_t Album() const { return Album_; }
    bool StampedPacketsPay() const { return StampedPacketsPay_; }

    // Fills `out` with the pictures of `words` outputs of the generator: two
    // per word (upper half first) with equal odds, one per word otherwise.
    // A draw that the column rejects gives Album(), no picture, which the
    // caller skips: the next draw takes its place. Returns the count.
    std::size_t Fill(TPlanRandom& random, std::uint32_t* out, std::size_t words) const;

private:
    std::uint32_t Album_;
    std::uint32_t Reject_;  // 2^32 mod album: the low products that would bias
    // Per column: the coin below which the column's own picture is taken,
    // else its alias. Empty with equal odds.
    std::vector<std::uint32_t> Threshold_;
    std::vector<std::uint32_t> Alias_;
    bool StampedPacketsPay_ = false;
};
