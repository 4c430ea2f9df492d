// TPictureOdds: pictures drawn with fixed odds, a block at a time.
//
// Built once from the pictures' factors (the rare classes first, class by
// class, then the ordinary pictures of factor 1), it turns the 32-bit
// outputs of a run's lanes (TPlanLanes) into pictures, picture i with
// probability factor_i / sum of the factors:
// - With equal odds each output (or each of its 16-bit halves, for albums
//   of at most 4,096 pictures) picks a picture without bias (Lemire's
//   multiply-and-reject).
// - When every rare picture is less likely than the ordinary ones and
//   these carry at least half the weight, a picture picked so is thinned
//   by the caller: a rare one is kept when a coin of 32 bits falls below
//   its factor. Rare pictures being few, the caller looks at a coin only
//   on the seldom branch that meets one.
// - Otherwise Walker's alias table takes the column from one output and
//   the coin from another.
// The coins round each chance to within 2^-32. A rejected pick or a thinned
// picture is handed out as "no picture" and skipped by the caller, which
// is the same as drawing again.
//
// `StampedPacketsPay` says whether a packet of distinct pictures is better
// filled by drawing with these odds and drawing again on a repeat: it is
// when even the last slot of a packet accepts at least half of its draws,
// so a packet never costs more than twice its size in draws.
#pragma once

#include "core/planning/plan.h"
#include "core/planning/plan_lanes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TPictureOdds {
public:
    explicit TPictureOdds(const TPlanInput& input);

    bool Equal() const { return Table_.empty() && Accept_.empty(); }
    // When thinning, the pictures that Fill hands out with equal odds and
    // the caller keeps only if Keep says so; the first Thinned() pictures
    // are the ones to thin. 0 otherwise.
    std::uint32_t Thinned() const { return static_cast<std::uint32_t>(Accept_.size()); }
    // Whether a picture to thin is kept, given a coin of 32 random bits.
    bool Keep(std::uint32_t picture, std::uint32_t coin) const { return coin < Accept_[picture]; }
    std::uint32_t Album() const { return Album_; }
    bool StampedPacketsPay() const { return StampedPacketsPay_; }

    // Fills `out` with the pictures of one block of the lanes' outputs, at
    // least one and at most BlockPictures: with equal odds or when thinning
    // two per output (one per 16-bit half) up to HalvesUpTo pictures and
    // one per output beyond; with the alias table one per two outputs (a
    // column and a coin). A draw that the column rejects gives
    // Album(), no picture, which the caller skips: the next draw takes its
    // place. Returns the count.
    std::size_t Fill(TPlanLanes& lanes, std::uint32_t* out) const;
    static constexpr std::size_t BlockPictures = 2 * TPlanLanes::Words;
    // Equal odds for at most this many pictures take two per output.
    static constexpr std::uint32_t HalvesUpTo = 4096;

private:
    std::uint32_t Album_;
    std::uint32_t Reject_;  // 2^32 mod album: the low products that would bias
    // Per column: the coin below which the column's own picture is taken
    // (upper half), else its alias (lower half), in one word for one load;
    // one more for the rejected draw. Empty with equal odds.
    std::vector<std::uint64_t> Table_;
    // When thinning: per rare picture (they come first) the coin below
    // which it is kept. Empty otherwise.
    std::vector<std::uint32_t> Accept_;
    bool StampedPacketsPay_ = false;
};
