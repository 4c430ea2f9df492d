// The collector's questions: how many packets and how much money a full
// album takes, with friends who swap, rare pictures, and the last pictures
// ordered from the publisher.
//
// The model:
// - An album of `AlbumSize` pictures, packets of `PacketSize` distinct
//   pictures; every collector already owns `Owned` different pictures (a
//   random set, drawn anew for every simulated run, each picture equally
//   likely to be among them, independently for each collector).
// - Or the first collector starts from `StartCopies`, the copies held of
//   every picture as they actually are; the other K - 1 own `Owned` random
//   pictures each as above. Only the simulation follows such a start.
// - `Friends` = K collectors pool every packet they buy and swap perfectly;
//   the group is done when every picture has at least K copies. Every
//   figure is per collector: group figures divided by K.
// - Rare classes: `Count` pictures that turn up `Factor` times as often as
//   an ordinary picture. A packet is filled slot by slot, each slot drawing
//   a picture with probability proportional to its factor; a picture
//   already in the packet is drawn again.
// - Ordering: buying stops once at most S pictures are missing per
//   collector (K * S copies in the group); those are ordered at
//   `OrderPrice` each plus `OrderFee` once for an order of at least one
//   picture. At most `OrderCap` = C pictures per collector can be ordered,
//   so S <= C. Cost of the group = PacketPrice * packets + OrderPrice *
//   ordered + OrderFee * (an order was needed); per collector divided by K.
// - The cheapest stop is the S in 0 .. C with the lowest expected cost.
//
// Two engines give one result type. Pictures of equal odds have an exact
// law for one collector (the Markov chain over the number missing) and for
// two friends (the chain over the pictures with no copy and with one copy,
// while that chain is small enough, see plan_engines.h): every standard
// error is 0. Otherwise a Monte Carlo simulation runs `Runs` runs
// with its own generator seeded by `Seed`: every run has a generator of its
// own and the runs are tallied in fixed chunks merged in order, so the
// result is identical for a given seed whatever the number of threads. Every stop point is
// evaluated on the same runs.
#pragma once

#include "core/errors.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TRareClass {
    std::int32_t Count = 0;  // pictures of this class
    double Factor = 1;       // how many times as often as an ordinary picture, 0 < Factor <= 100
};

enum class TOrderMode {
    None,      // buy packets until the album is full
    StopAt,    // stop buying at `StopAtMissing` missing, order the rest
    Cheapest,  // stop at the S in 0 .. OrderCap with the lowest expected cost
};

struct TPlanInput {
    std::int32_t AlbumSize = 980;
    std::int32_t PacketSize = 7;
    std::int32_t Owned = 0;    // different pictures each collector already has
    std::int32_t Friends = 1;  // collectors who pool and swap, 1 .. MaxFriends
    std::vector<TRareClass> RareClasses;
    // The copies the first collector holds of every picture, in the
    // simulation's order: the pictures of the rare classes, class by class,
    // then the ordinary ones. Empty: a random set of `Owned` like the
    // others. Copies beyond the K the group needs count as K.
    std::vector<std::uint16_t> StartCopies;

    TOrderMode OrderMode = TOrderMode::None;
    std::int32_t StopAtMissing = 0;         // S for TOrderMode::StopAt
    std::optional<std::int32_t> OrderCap;   // C; none: the album size

    // Money in euros. Costs are computed when at least one price is given;
    // a price not given counts as 0.
    std::optional<double> PacketPrice;
    std::optional<double> OrderPrice;
    std::optional<double> OrderFee;
    std::optional<double> Budget;  // per collector; needs a price
    // Money already spent out of Budget before the plan starts (an album's
    // forecast); the plan's chance is that of its cost within what is left.
    double BudgetSpent = 0;

    std::int64_t Runs = 100000;  // simulated runs; unused by the exact law
    std::uint64_t Seed = 0;
};

inline constexpr std::int32_t MaxFriends = 10000;
inline constexpr std::int64_t MaxPlanRuns = 2147483647;

// The input field that an error concerns, so a window can mark it.
enum class TPlanField {
    AlbumSize,
    PacketSize,
    Owned,
    Friends,
    RareClasses,
    StopAtMissing,
    OrderCap,
    PacketPrice,
    OrderPrice,
    OrderFee,
    Budget,
    Runs,
};

struct TPlanFieldError {
    TPlanField Field;
    std::string Message;  // German, without a final period
    int RareClassIndex = -1;  // for TPlanField::RareClasses: the class, or -1 for all
};

// Where the budget stands before the plan's money is spent: money left
// (all of it while nothing was spent), used up to the cent, or overrun.
enum class TBudgetStand { None, Left, UsedUp, Overrun };
TBudgetStand BudgetStandOf(const TPlanInput& input);

// Every problem of the input, in the order of the fields above; empty when
// the input can be computed.
std::vector<TPlanFieldError> ValidatePlanInput(const TPlanInput& input);

// A wrong input: the message of the first problem that ValidatePlanInput finds.
class EPlanInputError : public Exception {
public:
    EPlanInputError(TPlanField field, const std::string& message)
        : Exception(message), Field(field) {}
    TPlanField Field;
};

// A computation stopped by its cancel flag.
class EPlanCancelled : public Exception {
public:
    EPlanCancelled() : Exception("Die Berechnung wurde abgebrochen") {}
};

struct TPlanResult;

struct TPlanControl {
    // Threads for a simulation; 0: as many as the machine has. The result
    // does not depend on it.
    int Threads = 1;
    // Checked between chunks of runs (and every few hundred packets of the
    // exact law); once it reads true, ComputePlan throws EPlanCancelled.
    const std::atomic<bool>* Cancel = nullptr;
    // The fraction done, 0 .. 1, rising; called from the thread that called
    // ComputePlan, never from another one.
    std::function<void(double)> Progress;
    // The exact law knows the means of every stop point, and so the stop
    // used and the cheapest one, long before the law of the packets (the
    // median, the quantiles, the charts, the budget's chance) on a large
    // album. Then it calls this once, on the same thread, with a result
    // whose HasDistribution is false, before it carries the law.
    std::function<void(const TPlanResult&)> MeansReady;
};

enum class TPlanMethod { Exact, Simulation };

struct TPlanQuantile {
    double Probability = 0;  // 0.90, 0.95, 0.99
    double Value = 0;        // packets or euros per collector
};

// A mean as computed: exact (StandardError 0) or simulated.
struct TPlanMean {
    double Mean = 0;
    double StandardError = 0;

    // The ± of a simulated mean: half the width of its 95 % confidence
    // interval, 1.96 standard errors.
    double Interval95() const { return 1.959963984540054 * StandardError; }
};

// Expectations when buying stops at `StopAtMissing` missing.
struct TPlanStopPoint {
    std::int32_t StopAtMissing = 0;
    TPlanMean Packets;   // per collector
    TPlanMean Ordered;   // pictures ordered per collector
    TPlanMean Cost;      // euros per collector; 0 without prices
};

// One point of a distribution function: P(X <= Value) = Probability.
struct TPlanCumulativePoint {
    double Value = 0;
    double Probability = 0;
};

struct TPlanResult {
    TPlanMethod Method = TPlanMethod::Exact;
    // False in the first answer of TPlanControl::MeansReady: only the means
    // (Packets, Ordered, Cost, CostWithoutOrdering, the stop points, the
    // cheapest stop, DuplicatesMean, NextPacketNewMean) hold; the standard
    // deviation, median, quantiles, the chart points and the budget's
    // chance are still missing.
    bool HasDistribution = true;
    std::int64_t Runs = 0;    // 0 for the exact law
    std::uint64_t Seed = 0;   // the seed used; meaningless for the exact law
    std::int32_t StopAtMissing = 0;  // the stop point used
    std::int32_t OrderCap = 0;       // C as used

    // Packets per collector at the stop point used.
    TPlanMean Packets;
    double PacketsStandardDeviation = 0;
    double PacketsMedian = 0;
    std::vector<TPlanQuantile> PacketsQuantiles;  // 90, 95, 99 %

    TPlanMean Ordered;  // pictures ordered per collector

    bool HasCost = false;  // the cost figures below only when true
    TPlanMean Cost;
    double CostMedian = 0;
    std::vector<TPlanQuantile> CostQuantiles;  // 90, 95, 99 %
    TPlanMean CostWithoutOrdering;  // buying packets until the album is full
    std::optional<double> BudgetProbability;  // P(cost <= budget left); none once it is used up

    // The stop point with the lowest expected cost in 0 .. OrderCap (the
    // smallest on a tie within rounding), and what it saves against buying
    // packets only; with HasCost only.
    std::int32_t CheapestStopAtMissing = 0;
    double CheapestSaving = 0;
    // Whether the cheapest stop means anything: ordering has a price or fee,
    // or was asked for. With packet prices alone, ordering would count as
    // free and every picture would seem best ordered.
    bool HasCheapestStop = false;

    // Pictures from packets that were not needed (copies beyond what the
    // group needs), per collector, when buying stops.
    double DuplicatesMean = 0;
    // Pictures of the next packet that are still needed: new to a lone
    // collector, with friends not yet held by all of them. Exact without
    // StartCopies: Packet * (1 - (Owned / Album)^K); simulated with them.
    double NextPacketNewMean = 0;

    // For charts: P(done after at most x packets per collector), rising,
    // at the stop point used; and the same against euros (with HasCost).
    // Points closer than 1/2000 in probability are left out; the last
    // point always stays.
    std::vector<TPlanCumulativePoint> DoneByPackets;
    std::vector<TPlanCumulativePoint> DoneByCost;
    // Every stop point 0 .. OrderCap, in order.
    std::vector<TPlanStopPoint> StopPoints;
};

// Whether ComputePlan takes the exact law for a valid `input`: pictures of
// equal odds, no StartCopies, and one collector, or two whose chain is
// small enough (see plan_engines.h).
bool ExactApplies(const TPlanInput& input);

// Validates (EPlanInputError), then computes with the exact law where it
// applies and the simulation otherwise. Throws EPlanCancelled when
// cancelled, EOutOfMemory when storage cannot be had.
TPlanResult ComputePlan(const TPlanInput& input, const TPlanControl& control = {});
