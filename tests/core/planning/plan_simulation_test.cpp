// The simulation of the plan: against the exact law where both apply,
// against the one-at-a-time formulas for unequal odds and for friends,
// and identical for any number of threads.
#include "core/planning/plan.h"
#include "core/planning/plan_engines.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

TPlanResult Simulated(const TPlanInput& input, int threads = 2)
{
    TPlanControl control;
    control.Threads = threads;
    return FinishPlan(input, SimulatePlan(input, control));
}

// Every figure that the result holds, so that two results can be compared
// as a whole.
std::vector<double> Figures(const TPlanResult& r)
{
    std::vector<double> f = {
        r.Packets.Mean, r.Packets.StandardError, r.PacketsStandardDeviation, r.PacketsMedian,
        r.Ordered.Mean, r.Ordered.StandardError, r.Cost.Mean, r.Cost.StandardError, r.CostMedian,
        r.CostWithoutOrdering.Mean, r.BudgetProbability.value_or(-1), r.DuplicatesMean,
        static_cast<double>(r.StopAtMissing), static_cast<double>(r.CheapestStopAtMissing),
        r.CheapestSaving,
    };
    for (const auto& q : r.PacketsQuantiles)
        f.push_back(q.Value);
    for (const auto& q : r.CostQuantiles)
        f.push_back(q.Value);
    for (const auto& p : r.StopPoints) {
        f.insert(f.end(), {p.Packets.Mean, p.Packets.StandardError, p.Ordered.Mean, p.Cost.Mean,
                           p.Cost.StandardError});
    }
    for (const auto& p : r.DoneByPackets)
        f.insert(f.end(), {p.Value, p.Probability});
    for (const auto& p : r.DoneByCost)
        f.insert(f.end(), {p.Value, p.Probability});
    return f;
}

}  // namespace

// One collector with equal odds: every stop point of the simulation lies
// within a few standard errors of the exact law.
TEST(PlanSimulation, AgreesWithTheExactLawAtEveryStopPoint)
{
    TPlanInput input = PlanInput(30, 4, 5);
    input.OrderMode = TOrderMode::Cheapest;
    input.OrderCap = 10;
    input.PacketPrice = 1;
    input.OrderPrice = 0.3;
    input.OrderFee = 1.5;
    input.Budget = 12;
    input.Runs = 40000;
    input.Seed = 11;
    ASSERT_TRUE(ExactApplies(input));
    const TPlanResult exact = ComputePlan(input);
    const TPlanResult simulated = Simulated(input);
    EXPECT_EQ(simulated.Method, TPlanMethod::Simulation);
    EXPECT_EQ(simulated.Runs, 40000);
    ASSERT_EQ(simulated.StopPoints.size(), exact.StopPoints.size());
    for (std::size_t s = 0; s < exact.StopPoints.size(); ++s) {
        SCOPED_TRACE(s);
        ExpectWithinErrors(simulated.StopPoints[s].Packets, exact.StopPoints[s].Packets.Mean);
        ExpectWithinErrors(simulated.StopPoints[s].Cost, exact.StopPoints[s].Cost.Mean);
        if (s > 0)
            ExpectWithinErrors(simulated.StopPoints[s].Ordered, exact.StopPoints[s].Ordered.Mean);
    }
    EXPECT_EQ(simulated.StopAtMissing, exact.StopAtMissing);
    // The standard error is the deviation over the root of the runs.
    EXPECT_NEAR(simulated.Packets.StandardError * std::sqrt(40000.0),
                simulated.PacketsStandardDeviation, 1e-9 * simulated.PacketsStandardDeviation);
    EXPECT_NEAR(simulated.PacketsStandardDeviation, exact.PacketsStandardDeviation,
                0.03 * exact.PacketsStandardDeviation);
    EXPECT_NEAR(simulated.PacketsMedian, exact.PacketsMedian, 1);
    EXPECT_NEAR(simulated.CostMedian, exact.CostMedian, 1.5);
    // P(cost <= budget) has a standard error of at most 0,5 / 200.
    EXPECT_NEAR(*simulated.BudgetProbability, *exact.BudgetProbability, 4 * 0.0025);
    EXPECT_NEAR(simulated.DuplicatesMean, exact.DuplicatesMean, 4 * 4 * simulated.Packets.StandardError);
}

// Unequal odds, one picture per packet: E[T] = ∫ [1 - Π (1 - e^(-p_i t))] dt.
TEST(PlanSimulation, UnequalOddsOneAtATime)
{
    TPlanInput input = PlanInput(20, 1);
    input.RareClasses = {{5, 0.5}, {3, 4.0}};
    input.Runs = 40000;
    input.Seed = 3;
    std::vector<double> weights;
    for (const TRareClass& rare : input.RareClasses)
        weights.insert(weights.end(), static_cast<std::size_t>(rare.Count), rare.Factor);
    weights.resize(20, 1.0);
    double total = 0;
    for (const double w : weights)
        total += w;
    const double expected = IntegralToInfinity([&](double t) {
        double product = 1;
        for (const double w : weights)
            product *= 1 - std::exp(-w / total * t);
        return 1 - product;
    }, 1e-2);
    const TPlanResult result = ComputePlan(input);
    EXPECT_EQ(result.Method, TPlanMethod::Simulation);
    ExpectWithinErrors(result.Packets, expected);
}

// A rare picture A (factor 4) among B and C, packets of two: the packet is
// {B, C} with q = 2 / (6 * 5) = 1/15, else {A, B} or {A, C} with 7/15 each.
// After the first packet one picture is missing: E[T] = 1 + q/(1 - q) +
// 2 * (7/15) / (7/15 + q) = 1 + 1/14 + 7/4. Drawing slot by slot and
// drawing again on a repeat gives these odds, not 1/3 for each pair.
TEST(PlanSimulation, RarePicturesInPacketsOfSeveral)
{
    TPlanInput input = PlanInput(3, 2);
    input.RareClasses = {{1, 4.0}};
    input.Runs = 40000;
    input.Seed = 5;
    const TPlanResult result = ComputePlan(input);
    ExpectWithinErrors(result.Packets, 1 + 1.0 / 14 + 7.0 / 4);
}

// K friends pool single pictures: the group needs K copies of each, and
// E[group draws] = N ∫ [1 - (1 - S_K(t) e^(-t))^N] dt with S_K the first K
// terms of the exponential series; each collector's share is 1/K of it.
TEST(PlanSimulation, FriendsPoolingSinglePictures)
{
    struct TCase {
        std::int32_t Album, Friends;
    };
    for (const TCase c : {TCase{2, 2}, TCase{12, 3}, TCase{40, 5}}) {
        TPlanInput input = PlanInput(c.Album, 1);
        input.Friends = c.Friends;
        input.Runs = 20000;
        input.Seed = 8;
        const double expected = c.Album * IntegralToInfinity([&](double t) {
            double term = 1, series = 0;
            for (int k = 0; k < c.Friends; ++k) {
                series += term;
                term *= t / (k + 1);
            }
            return 1 - std::pow(1 - series * std::exp(-t), c.Album);
        }) / c.Friends;
        SCOPED_TRACE(testing::Message() << c.Album << " pictures, " << c.Friends << " friends");
        if (c.Album == 2) {
            EXPECT_NEAR(expected, 2.75, 1e-9);  // worked by hand: 2 * 11/4 / 2
        }
        const TPlanResult result = ComputePlan(input);
        // Two friends have the exact chain.
        if (result.Method == TPlanMethod::Exact)
            EXPECT_NEAR(result.Packets.Mean, expected, 1e-9);
        else
            ExpectWithinErrors(result.Packets, expected);
        EXPECT_EQ(result.StopPoints.back().StopAtMissing, c.Album);
    }
}

// K friends pool single pictures of unequal odds p_i: E[group draws] =
// ∫ [1 - Π_i (1 - S_K(p_i t) e^(-p_i t))] dt. Rare pictures less likely
// than the others are thinned, more likely ones take the alias table.
TEST(PlanSimulation, FriendsPoolingRareSinglePictures)
{
    struct TCase {
        std::int32_t Album, Friends;
        TRareClass Rare;
    };
    for (const TCase c : {TCase{12, 3, {4, 0.5}}, TCase{12, 3, {4, 3.0}}, TCase{20, 2, {5, 0.2}}}) {
        TPlanInput input = PlanInput(c.Album, 1);
        input.Friends = c.Friends;
        input.RareClasses = {c.Rare};
        input.Runs = 20000;
        input.Seed = 9;
        const double total = c.Rare.Count * c.Rare.Factor + (c.Album - c.Rare.Count);
        const auto done = [&](double p, double t) {
            double term = 1, series = 0;
            for (int k = 0; k < c.Friends; ++k) {
                series += term;
                term *= p * t / (k + 1);
            }
            return 1 - series * std::exp(-p * t);
        };
        const double expected = IntegralToInfinity([&](double t) {
            return 1 - std::pow(done(c.Rare.Factor / total, t), c.Rare.Count)
                           * std::pow(done(1 / total, t), c.Album - c.Rare.Count);
        }) / c.Friends;
        SCOPED_TRACE(testing::Message() << c.Album << " pictures, " << c.Friends << " friends, factor "
                                        << c.Rare.Factor);
        const TPlanResult result = ComputePlan(input);
        ASSERT_EQ(result.Method, TPlanMethod::Simulation);
        ExpectWithinErrors(result.Packets, expected);
    }
}

// The same law drawn two ways: 10 pictures at half the odds of 30 others
// (thinned) are 30 pictures at twice the odds of 10 others (the alias
// table). One collector and three friends, packets of four, every stop
// point.
TEST(PlanSimulation, ThinningAndTheAliasTableGiveOneLaw)
{
    for (const std::int32_t friends : {1, 3}) {
        SCOPED_TRACE(testing::Message() << friends << " friends");
        TPlanInput thinned = PlanInput(40, 4);
        thinned.Friends = friends;
        thinned.Runs = 20000;
        thinned.Seed = 11;
        thinned.RareClasses = {{10, 0.5}};
        TPlanInput alias = thinned;
        alias.RareClasses = {{30, 2.0}};
        const TPlanResult a = ComputePlan(thinned);
        const TPlanResult b = ComputePlan(alias);
        ASSERT_EQ(a.StopPoints.size(), b.StopPoints.size());
        for (std::size_t s = 0; s < a.StopPoints.size(); s += 5) {
            SCOPED_TRACE(s);
            const TPlanMean& x = a.StopPoints[s].Packets;
            const TPlanMean& y = b.StopPoints[s].Packets;
            EXPECT_NEAR(x.Mean, y.Mean, 4 * std::hypot(x.StandardError, y.StandardError));
        }
    }
}

// Friends who own pictures: owned sets are random per collector, so a
// picture is still needed by the group unless all K own it.
TEST(PlanSimulation, FriendsWithOwnedPicturesAndOrdering)
{
    TPlanInput input = PlanInput(50, 5, 20);
    input.Friends = 3;
    input.OrderMode = TOrderMode::StopAt;
    input.StopAtMissing = 4;
    input.OrderCap = 6;
    input.Runs = 4000;
    input.Seed = 1;
    const TPlanResult result = ComputePlan(input);
    EXPECT_NEAR(result.NextPacketNewMean, 5 * (1 - std::pow(0.4, 3)), 1e-12);
    // At most 3 * 4 copies missing when buying stops, fewer than 3 * 4 - 2
    // only when a packet overshoots; per collector at most 4.
    EXPECT_LE(result.Ordered.Mean, 4);
    EXPECT_GT(result.Ordered.Mean, 3);
    EXPECT_LT(result.Packets.Mean, result.StopPoints[0].Packets.Mean);
    for (std::size_t s = 1; s < result.StopPoints.size(); ++s)
        EXPECT_LE(result.StopPoints[s].Packets.Mean, result.StopPoints[s - 1].Packets.Mean);
}

TEST(PlanSimulation, IdenticalForAnyNumberOfThreads)
{
    TPlanInput input = PlanInput(60, 4, 6);
    input.Friends = 3;
    input.RareClasses = {{10, 0.25}};
    input.OrderMode = TOrderMode::Cheapest;
    input.OrderCap = 8;
    input.PacketPrice = 0.9;
    input.OrderPrice = 0.35;
    input.OrderFee = 1;
    input.Budget = 40;
    input.Runs = 1000;  // not a whole number of chunks
    input.Seed = 2026;
    const std::vector<double> one = Figures(Simulated(input, 1));
    EXPECT_EQ(Figures(Simulated(input, 2)), one);
    EXPECT_EQ(Figures(Simulated(input, 3)), one);
    TPlanControl all;
    all.Threads = 0;
    EXPECT_EQ(Figures(ComputePlan(input, all)), one);

    input.Seed = 2027;
    EXPECT_NE(Figures(Simulated(input, 2)), one);
}

TEST(PlanSimulation, ProgressRisesOnTheCallingThreadAndCancelStops)
{
    TPlanInput input = PlanInput(100, 5);
    input.Friends = 3;
    input.Runs = 3000;
    std::vector<double> fractions;
    const std::thread::id caller = std::this_thread::get_id();
    bool otherThread = false;
    TPlanControl control;
    control.Threads = 2;
    control.Progress = [&](double fraction) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        fractions.push_back(fraction);
    };
    ComputePlan(input, control);
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(fractions.empty());
    for (std::size_t i = 1; i < fractions.size(); ++i)
        EXPECT_GE(fractions[i], fractions[i - 1]);
    EXPECT_EQ(fractions.back(), 1.0);

    std::atomic<bool> cancel{false};
    control.Cancel = &cancel;
    control.Progress = [&](double fraction) {
        if (fraction > 0.2)
            cancel = true;
    };
    EXPECT_THROW(ComputePlan(input, control), EPlanCancelled);
    cancel = true;
    input.OrderMode = TOrderMode::Cheapest;
    input.PacketPrice = 1;
    EXPECT_THROW(ComputePlan(input, control), EPlanCancelled);
}
