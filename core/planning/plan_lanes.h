// TPlanLanes: sixteen xoshiro128** generators side by side, for the hot
// loop of the planning simulation.
//
// A run's packets need far more random bits than anything else in it.
// One generator is a chain of dependent steps; sixteen of them, their
// 32-bit states kept lane by lane in arrays, step together in the
// processor's vector registers, eight or sixteen at once (64-bit lanes
// measured slower than scalar code on processors whose vectors have no
// 64-bit multiply). Lane l gives exactly the published xoshiro128**
// sequence from the state (S0[l], S1[l], S2[l], S3[l]); a block is
// `Rounds` outputs of every lane, round by round. The lanes are seeded
// from the run's own generator, so a run's pictures still depend only on
// the seed and the run's number.
#pragma once

#include "core/planning/plan_random.h"

#include <cstddef>
#include <cstdint>

struct TPlanLanes {
    static constexpr std::size_t Lanes = 16;
    static constexpr std::size_t Rounds = 8;
    static constexpr std::size_t Words = Lanes * Rounds;

    // Seeds the lanes from one output of `from`, spread by SplitMix64: each
    // lane's state is two of its outputs, which are never both zero.
    void Seed(TPlanRandom& from);

    alignas(64) std::uint32_t S0[Lanes] = {};
    alignas(64) std::uint32_t S1[Lanes] = {};
    alignas(64) std::uint32_t S2[Lanes] = {};
    alignas(64) std::uint32_t S3[Lanes] = {};
};

inline std::uint32_t LaneRotate(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// The next output of the lane whose state is s0 .. s3.
inline std::uint32_t LaneStep(std::uint32_t& s0, std::uint32_t& s1, std::uint32_t& s2,
                              std::uint32_t& s3)
{
    // Times 5 and 9 as shifts and adds, which every vector unit has.
    const std::uint32_t times5 = (s1 << 2) + s1;
    const std::uint32_t rotated = LaneRotate(times5, 7);
    const std::uint32_t result = (rotated << 3) + rotated;
    const std::uint32_t t = s1 << 9;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = LaneRotate(s3, 11);
    return result;
}

// One block of the lanes' outputs into `out` (Words of them), round by
// round, lane by lane. Inline, so that the loops that turn the outputs
// into pictures draw them in the same vectors; the state is copied into
// locals, so that the stores into `out` cannot be taken for stores into it.
inline void NextWords(TPlanLanes& lanes, std::uint32_t* __restrict out)
{
    constexpr std::size_t Lanes = TPlanLanes::Lanes;
    std::uint32_t s0[Lanes], s1[Lanes], s2[Lanes], s3[Lanes];
    for (std::size_t l = 0; l < Lanes; ++l) {
        s0[l] = lanes.S0[l];
        s1[l] = lanes.S1[l];
        s2[l] = lanes.S2[l];
        s3[l] = lanes.S3[l];
    }
    for (std::size_t r = 0; r < TPlanLanes::Rounds; ++r)
        for (std::size_t l = 0; l < Lanes; ++l)
            out[r * Lanes + l] = LaneStep(s0[l], s1[l], s2[l], s3[l]);
    for (std::size_t l = 0; l < Lanes; ++l) {
        lanes.S0[l] = s0[l];
        lanes.S1[l] = s1[l];
        lanes.S2[l] = s2[l];
        lanes.S3[l] = s3[l];
    }
}
