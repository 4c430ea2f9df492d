#include "core/planning/plan_lanes.h"

void TPlanLanes::Seed(TPlanRandom& from)
{
    TSplitMix64 spread(from());
    for (std::size_t l = 0; l < Lanes; ++l) {
        // Consecutive SplitMix64 outputs differ, so a state is never zero.
        const std::uint64_t first = spread();
        const std::uint64_t second = spread();
        S0[l] = static_cast<std::uint32_t>(first);
        S1[l] = static_cast<std::uint32_t>(first >> 32);
        S2[l] = static_cast<std::uint32_t>(second);
        S3[l] = static_cast<std::uint32_t>(second >> 32);
    }
}
