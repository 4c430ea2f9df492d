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
// Two computations, both adding only positive terms (no alternating sums):
// - `ComputeExactMoments`: the mean and the standard deviation of T by the
//   first packet from every state, backward from the goal, in time
//   proportional to album x packet and in storage proportional to the packet
//   alone; an album of ten million pictures takes a fraction of a second.
// - `ComputeExactLaw`: the whole distribution, carried forward packet by
//   packet over the states that still carry mass; the mass that reaches the
//   goal in packet t is P(T = t). States and transitions whose probability
//   is negligible (below 1e-24) are dropped, so a packet costs time in
//   proportion to the live states, not to the album. It stops once less
//   than 1e-15 of the mass is still on its way; the probabilities add up to
//   1 within far less than 1e-9.
// The transition rows come from the ratio of neighbouring hypergeometric
// terms, started at the row's mode and normalised to sum 1. The results do
// not depend on the processor: the vector code adds in the same order as
// the plain code.
//
// A collector who already has what the goal asks for needs 0 packets (an
// album of no pictures, `Owned` of all pictures, `OrderLast` of all).
#pragma once

#include "core/errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// How far a long computation has come.
struct TExactProgress {
    enum class TPhase {
        Moments,  // `Done` of `Total` states worked through
        Law,      // `Done` packets of about `Total`, an upper estimate of the last
    };
    TPhase Phase = TPhase::Law;
    std::int64_t Done = 0;
    std::int64_t Total = 0;
};

// The storage that the transition probabilities may take by default. A huge
// packet out of a huge album has rows as wide as the range of live states,
// and their square would exhaust the machine.
inline constexpr std::size_t DefaultExactMemoryBudget = std::size_t{1} << 30;

struct TExactControl {
    // Bytes for the transition probabilities (the law) or the moments of the
    // states within one packet's reach (the moments); beyond them the
    // computation ends with "Out of memory".
    std::size_t MemoryBudget = DefaultExactMemoryBudget;
    // Called on the computing thread after about every millisecond of work;
    // may be empty.
    std::function<void(const TExactProgress&)> Progress;
};

struct TExactMoments {
    double Mean = 0;
    double StandardDeviation = 0;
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
    // The smallest t with P(T <= t) >= q, for 0 < q < 1. A sum less than
    // 1e-12 short of q reaches it: the probabilities are good to about that,
    // and a law with P(T <= 2) exactly 0.9 (ten pictures, nine per packet)
    // must give 2 for q = 0.9 even though the sum rounds below 0.9.
    std::int64_t Quantile(double q) const;
    // The sum of all computed probabilities.
    double Total() const { return Cumulative_.back(); }

    // Of the computed probabilities; `ComputeExactMoments` includes the tail
    // beyond the horizon.
    double Mean() const { return Mean_; }
    double StandardDeviation() const { return StandardDeviation_; }
    // The most probable packet count; the smallest one on a tie.
    std::int64_t ModePackets() const { return ModePackets_; }
    std::int64_t Median() const { return Quantile(0.5); }

private:
    friend TExactLaw ComputeExactLaw(const TExactInput& input, const TExactControl& control);
    TExactLaw(std::vector<double> probability, std::vector<double> survival);

    std::vector<double> Probability_;
    std::vector<double> Cumulative_;
    std::vector<double> Survival_;
    double Mean_ = 0;
    double StandardDeviation_ = 0;
    std::int64_t ModePackets_ = 0;
};

// Both check the input like the simulation ("Range check error" for a
// negative album, then the packet-size rules), then `Owned` and `OrderLast`
// (ECountError), and fail with "Out of memory" when storage cannot be had
// or would pass `control.MemoryBudget`. The law also fails so, at once, when
// the probabilities of every packet count up to its estimated horizon
// cannot be had (an album of two billion pictures, one per packet, needs
// about 10^11 of them).
TExactMoments ComputeExactMoments(const TExactInput& input, const TExactControl& control = {});
TExactLaw ComputeExactLaw(const TExactInput& input, const TExactControl& control = {});
