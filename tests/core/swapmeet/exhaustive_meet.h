// The swap meet by brute force, for checking the flow on small meets: every
// way of handing over pictures (each missing picture from none or one of
// those who have it spare) is tried.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <cstdint>
#include <random>
#include <vector>

struct TExhaustiveBest {
    std::int64_t FairMoved = 0;  // the most with everyone giving as many as they get
    std::int64_t PileMoved = 0;  // the most without balance
    // Among the ways that place PileMoved pictures, the most even one's
    // counts received, ascending.
    std::vector<std::int64_t> PileShares;
};

// How many ways there are to try; the search is only run below a limit.
double ExhaustiveWays(const TSwapMeetInput& input);
TExhaustiveBest SearchExhaustively(const TSwapMeetInput& input);

// A random meet of `people` participants over an album of `pictures`.
TSwapMeetInput RandomMeet(std::mt19937& random, std::size_t people, std::int32_t pictures);
