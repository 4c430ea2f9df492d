// The exact law of two friends: a hand-worked album, the simulation at
// every stop point of 980/7, owned pictures, and where it gives way to the
// simulation.
#include "core/planning/plan.h"
#include "core/planning/plan_engines.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

// Four pictures in packets of two, two friends: from (no copy, one copy) =
// (4, 0) the first packet always leads to (2, 2); from there 1/6 to
// (0, 4), 4/6 to (1, 2), 1/6 to (2, 0), and so on down to (0, 0). Solving
// the chain backwards by hand: 14791/2250 group packets until both albums
// are full, 14791/4500 per collector. Stopping at 1 missing each (at most
// 2 copies): 1607/900 packets and 281/300 pictures ordered per collector.
// The quickest finish takes 4 group packets, all of whose pictures are
// needed: over (0, 4) 1/6 * 1 * 1/6, over (1, 2) 4/6 * 2/6 * 1/6, over
// (2, 0) 1/6 * 1/6 * 1/6, together 15/216.
TEST(PlanPair, HandWorkedAlbumOfFourPictures)
{
    TPlanInput input = PlanInput(4, 2);
    input.Friends = 2;
    input.OrderMode = TOrderMode::StopAt;
    input.StopAtMissing = 1;
    input.PacketPrice = 1;
    input.OrderPrice = 0.5;
    ASSERT_TRUE(ExactApplies(input));
    const TPlanResult result = ComputePlan(input);
    EXPECT_EQ(result.Method, TPlanMethod::Exact);
    ASSERT_EQ(result.StopPoints.size(), 5u);
    EXPECT_NEAR(result.StopPoints[0].Packets.Mean, 14791.0 / 4500, 1e-12);
    EXPECT_NEAR(result.StopPoints[0].Ordered.Mean, 0, 1e-12);
    EXPECT_NEAR(result.StopPoints[1].Packets.Mean, 1607.0 / 900, 1e-12);
    EXPECT_NEAR(result.StopPoints[1].Ordered.Mean, 281.0 / 300, 1e-12);
    EXPECT_NEAR(result.StopPoints[1].Cost.Mean, 1607.0 / 900 + 0.5 * 281.0 / 300, 1e-12);
    // Stopping at all 4 missing buys nothing.
    EXPECT_NEAR(result.StopPoints[4].Packets.Mean, 0, 1e-12);
    EXPECT_NEAR(result.StopPoints[4].Ordered.Mean, 4, 1e-12);
    // The law at the stop used agrees with its mean.
    EXPECT_NEAR(result.Packets.Mean, 1607.0 / 900, 1e-12);

    input.OrderMode = TOrderMode::None;
    const TPlanResult full = ComputePlan(input);
    ASSERT_FALSE(full.DoneByPackets.empty());
    EXPECT_EQ(full.DoneByPackets.front().Value, 2);
    EXPECT_NEAR(full.DoneByPackets.front().Probability, 15.0 / 216, 1e-12);
    EXPECT_NEAR(full.Packets.Mean, 14791.0 / 4500, 1e-12);
}

// 980/7 for two friends: the simulation lies within 4 standard errors of
// the exact law at every stop point, and the law's figures agree.
TEST(PlanPair, AgreesWithTheSimulationAtEveryStopPoint)
{
    TPlanInput input = PlanInput(980, 7);
    input.Friends = 2;
    input.OrderMode = TOrderMode::Cheapest;
    input.OrderCap = 60;
    input.PacketPrice = 0.9;
    input.OrderPrice = 0.2;
    input.OrderFee = 2;
    input.Budget = 600;
    input.Runs = 4000;
    input.Seed = 31;
    const TPlanResult exact = ComputePlan(input);
    ASSERT_EQ(exact.Method, TPlanMethod::Exact);
    TPlanControl control;
    control.Threads = 2;
    const TPlanResult simulated = FinishPlan(input, SimulatePlan(input, control));
    ASSERT_EQ(simulated.StopPoints.size(), exact.StopPoints.size());
    for (std::size_t s = 0; s < exact.StopPoints.size(); ++s) {
        SCOPED_TRACE(s);
        ExpectWithinErrors(simulated.StopPoints[s].Packets, exact.StopPoints[s].Packets.Mean);
        ExpectWithinErrors(simulated.StopPoints[s].Cost, exact.StopPoints[s].Cost.Mean);
        if (s > 0)
            ExpectWithinErrors(simulated.StopPoints[s].Ordered, exact.StopPoints[s].Ordered.Mean);
    }
    // The law at the stop used: its mean is the stop point's mean.
    EXPECT_NEAR(exact.Packets.Mean,
                exact.StopPoints[static_cast<std::size_t>(exact.StopAtMissing)].Packets.Mean,
                1e-9 * exact.Packets.Mean);
    const double sd = exact.PacketsStandardDeviation;
    EXPECT_NEAR(simulated.PacketsStandardDeviation, sd, 0.1 * sd);
    EXPECT_NEAR(simulated.PacketsMedian, exact.PacketsMedian, 0.2 * sd);
    for (std::size_t q = 0; q < exact.PacketsQuantiles.size(); ++q)
        EXPECT_NEAR(simulated.PacketsQuantiles[q].Value, exact.PacketsQuantiles[q].Value, 0.3 * sd);
    EXPECT_NEAR(*simulated.BudgetProbability, *exact.BudgetProbability, 0.05);
}

// Owned pictures are a random set for each friend: the exact start
// distribution against the simulation, which draws both sets.
TEST(PlanPair, OwnedPicturesStartFromTheOverlapOfTwoRandomSets)
{
    TPlanInput input = PlanInput(40, 3, 25);
    input.Friends = 2;
    input.Runs = 20000;
    input.Seed = 4;
    const TPlanResult exact = ComputePlan(input);
    ASSERT_EQ(exact.Method, TPlanMethod::Exact);
    TPlanControl control;
    const TPlanResult simulated = FinishPlan(input, SimulatePlan(input, control));
    ExpectWithinErrors(simulated.Packets, exact.Packets.Mean);
    EXPECT_NEAR(exact.NextPacketNewMean, 3 * (1 - std::pow(25.0 / 40, 2)), 1e-12);
    ExpectWithinErrors(simulated.StopPoints[5].Ordered, exact.StopPoints[5].Ordered.Mean);
}

TEST(PlanPair, LargeChainsAndOtherGroupsAreSimulated)
{
    struct TCase {
        std::int32_t Album, Packet, Friends;
        bool Exact;
    };
    const TCase cases[] = {
        {980, 7, 2, true},
        {980, 10, 2, true},
        {980, 20, 2, false},   // 2.3e5 moves per state too many
        {4000, 7, 2, false},   // 8e6 states
        {50, 5, 3, false},
    };
    for (const TCase& c : cases) {
        TPlanInput input = PlanInput(c.Album, c.Packet);
        input.Friends = c.Friends;
        EXPECT_EQ(ExactApplies(input), c.Exact) << c.Album << "/" << c.Packet << " " << c.Friends;
    }
    TPlanInput rare = PlanInput(50, 5);
    rare.Friends = 2;
    rare.RareClasses = {{5, 0.5}};
    EXPECT_FALSE(ExactApplies(rare));
}

TEST(PlanPair, ProgressRisesAndCancelStops)
{
    TPlanInput input = PlanInput(300, 5);
    input.Friends = 2;
    std::vector<double> fractions;
    TPlanControl control;
    control.Progress = [&](double fraction) { fractions.push_back(fraction); };
    ComputePlan(input, control);
    ASSERT_GT(fractions.size(), 2u);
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
}
