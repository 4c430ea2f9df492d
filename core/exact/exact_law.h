// The exact law of the number of packets needed, without random numbers.
//
// The collector's state is the number k of different pictures collected. A
// packet holds `PacketSize` distinct pictures out of `AlbumSize`, so the
// number j of new pictures it brings is hypergeometric:
//   P(j | k) = C(n - k, j) * C(k, s - j) / C(n, s).
// The collector starts with `Owned` pictures and stops buying as soon as at
// most `OrderLast` are missing (the rest are ordered directly). The number T
// of packets bought until then has the law computed here.
//
// Method: the distribution over the states is carried forward packet by
// packet; the mass that reaches the goal in packet t is P(T = t). Only
// positive terms are ever added (no alternating sums). The transition rows
// come from the ratio of neighbouring hypergeometric terms, started at the
// row's mode and normalised to sum 1. States and row entries whose
// probability is negligible (below 1e-24) are dropped, so a packet costs
// time in proportion to the states that still carry mass, not to the album.
// The computation stops once less than 1e-15 of the mass is still on its
// way; the probabilities add up to 1 within far less than 1e-9.
//
// A collector who already has what the goal asks for needs 0 packets (an
// album of no pictures, `Owned` of all pictures, `OrderLast` of all).
#pragma once

#include "core/errors.h"

#include <cstdint>
#include <vector>

struct TExactInput {
    std::int32_t AlbumSize = 980;  // different pictures in the album
    std::int32_t PacketSize = 7;   // distinct pictures in one packet
    std::int32_t Owned = 0;        // different pictures held before the first packet
    std::int32_t OrderLast = 0;    // stop buying once at most this many are missing
};

// `Owned` or `OrderLast` outside 0 .. `AlbumSize`.
class ECountError : public Exception {
public:
    using Exception::Exception;
};

class TExactLaw {
public:
    // The largest packet count whose probability was computed; beyond it
    // lies less than 1e-15 of the mass.
    std::int64_t Horizon() const { return static_cast<std::int64_t>(Probability_.size()) - 1; }
    // P(T = t); 0 outside 0 .. Horizon().
    double Probability(std::int64_t t) const;
    // P(T <= t): the sum of the probabilities up to t, at most 1.
    double Cumulative(std::int64_t t) const;
    // P(T > t): the mass still below the goal after t packets, summed
    // directly (accurate far into the tail). Past the horizon it stays at
    // what was left there: 0 when every state had reached the goal.
    double Survival(std::int64_t t) const;
    // The smallest t with P(T <= t) >= q, for 0 < q < 1.
    std::int64_t Quantile(double q) const;
    // The sum of all computed probabilities.
    double Total() const { return Cumulative_.back(); }

    double Mean() const { return Mean_; }
    double StandardDeviation() const { return StandardDeviation_; }
    // The most probable packet count; the smallest one on a tie.
    std::int64_t ModePackets() const { return ModePackets_; }
    std::int64_t Median() const { return Quantile(0.5); }

private:
    friend TExactLaw ComputeExactLaw(const TExactInput& input);
    TExactLaw(std::vector<double> probability, std::vector<double> survival);

    std::vector<double> Probability_;
    std::vector<double> Cumulative_;
    std::vector<double> Survival_;
    double Mean_ = 0;
    double StandardDeviation_ = 0;
    std::int64_t ModePackets_ = 0;
};

// Checks the input like the simulation ("Range check error" for a negative
// album, then the packet-size rules), then `Owned` and `OrderLast`
// (ECountError); "Out of memory" when storage cannot be had, or when the
// transition rows kept at once would pass 1 GiB (a packet of many millions
// of pictures out of an album of many millions).
TExactLaw ComputeExactLaw(const TExactInput& input);
