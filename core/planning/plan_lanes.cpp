#include "core/planning/plan_lanes.h"

#include "core/simulation/vector_clones.h"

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

SAMMELBILDER_CLONES
void NextWords(TPlanLanes& lanes, std::uint32_t* out)
{
    for (std::size_t r = 0; r < TPlanLanes::Rounds; ++r)
        for (std::size_t l = 0; l < TPlanLanes::Lanes; ++l)
            out[r * TPlanLanes::Lanes + l] = LaneStep(lanes.S0[l], lanes.S1[l], lanes.S2[l], lanes.S3[l]);
}
