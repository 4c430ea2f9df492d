// The two engines behind ComputePlan, for the library and its tests.
//
// Both deliver the expectations for every stop point 0 .. C and the joint
// law of (group packets, copies missing at the stop) at the stop point
// used; FinishPlan turns that into the figures of TPlanResult. The input
// must have passed ValidatePlanInput.
#pragma once

#include "core/planning/plan.h"

#include <cstdint>
#include <optional>
#include <vector>

// One outcome of the group at the stop point used, with its weight (a
// probability for the exact law, a number of runs for the simulation).
struct TPlanOutcome {
    std::int64_t GroupPackets = 0;
    std::int64_t MissingCopies = 0;
    double Weight = 0;
};

// The storage of one outcome of the law until the result is finished: the
// outcome itself and the weighted packets and costs made of it.
inline constexpr double PlanOutcomeBytes = sizeof(TPlanOutcome) + 4 * sizeof(double);

struct TEngineOutput {
    TPlanMethod Method = TPlanMethod::Exact;
    std::int64_t Runs = 0;
    std::vector<TPlanStopPoint> StopPoints;  // 0 .. C, per collector
    std::int32_t StopAtMissing = 0;          // the stop point used
    std::vector<TPlanOutcome> Law;           // at the stop point used
    // From StartCopies only the simulation knows these means per collector:
    // the copies missing before the first packet and the needed pictures
    // of that packet. Without them FinishPlan takes them from Owned.
    std::optional<double> StartMissing;
    std::optional<double> NextPacketNew;
};

// The cap as used: OrderCap, or the album.
std::int32_t EffectiveCap(const TPlanInput& input);
// Whether the costs are computed: at least one price is given.
bool HasPrices(const TPlanInput& input);
// The stop point used, given the expectations of every stop point.
std::int32_t ChooseStop(const TPlanInput& input, const std::vector<TPlanStopPoint>& stopPoints);
// The stop point with the lowest expected cost.
std::int32_t CheapestStop(const std::vector<TPlanStopPoint>& stopPoints);
// The cost of the group for one outcome, per collector.
double OutcomeCost(const TPlanInput& input, std::int64_t groupPackets, std::int64_t missingCopies);

// The chain of two friends has (N + 1)(N + 2) / 2 states with up to
// (P + 1)(P + 2) / 2 moves each; beyond this many the simulation is
// quicker (980 pictures in packets of 10 are 3.2e7).
inline constexpr double PairExactWorkLimit = 6e7;
bool PairExactFits(const TPlanInput& input);

// The Markov chain over the number missing; needs ExactApplies and one collector.
TEngineOutput ExactPlan(const TPlanInput& input, const TPlanControl& control);
// The chain of two friends over (no copy, one copy); needs ExactApplies
// and two collectors.
TEngineOutput PairExactPlan(const TPlanInput& input, const TPlanControl& control);
// The Monte Carlo simulation; applies to every input.
TEngineOutput SimulatePlan(const TPlanInput& input, const TPlanControl& control);

TPlanResult FinishPlan(const TPlanInput& input, TEngineOutput engine);
// Hands the means of `engine` (its stop points and the stop used; its law
// is not looked at) to control.MeansReady, when there is one.
void ReportMeans(const TPlanInput& input, const TPlanControl& control, const TEngineOutput& engine);
