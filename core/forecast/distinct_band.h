// The expected band of a collector's path: after each number of packets
// opened into an empty album of pictures of equal odds, the 5 % and 95 %
// quantiles and the mean of the number of different pictures, from the
// exact law (the hypergeometric chain), without random numbers.
//
// Guarantees: Low <= High, both rise (not strictly) with the packets, and
// both reach the album's size once less than 1e-12 is short of it.
#pragma once

#include <cstdint>
#include <vector>

struct TDistinctBandPoint {
    std::int64_t Packets = 0;
    std::int32_t Low = 0;   // P(distinct < Low) < LowShare <= P(distinct <= Low)
    std::int32_t High = 0;  // the same for HighShare
    double Mean = 0;
};

// One point for every packet count 0 .. `packets`. Throws EForecastError
// unless 1 <= packetSize <= album, 0 <= packets and 0 < lowShare <=
// highShare < 1.
std::vector<TDistinctBandPoint> DistinctBand(std::int32_t album, std::int32_t packetSize, std::int64_t packets,
                                             double lowShare = 0.05, double highShare = 0.95);
