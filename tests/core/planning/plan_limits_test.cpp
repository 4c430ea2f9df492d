// What the planning library refuses before it starts (storage beyond the
// exact law's budget, runs that would not end in reasonable time), and
// figures that stay within what is possible, however they were summed.
#include "core/planning/plan.h"
#include "core/planning/plan_effort.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

TPlanInput Simulated(std::int32_t album, std::int32_t packet, std::int32_t friends)
{
    TPlanInput input = PlanInput(album, packet);
    input.Friends = friends;
    input.Runs = 1;
    input.Seed = 1;
    return input;
}

TEST(PlanLimits, StorageBeyondTheBudgetIsOutOfMemoryAtOnce)
{
    TPlanInput largest = Simulated(2147483647, 7, 2);
    TPlanInput rare = Simulated(2147483647, 7, 1);
    rare.RareClasses = {{1, 2}};
    TPlanInput capped = Simulated(200000000, 7, 1);
    capped.RareClasses = {{1, 2}};
    capped.OrderCap = 5;
    // One missing picture of a million, one per packet: the exact law would
    // run for some 3.5e7 packets.
    const TPlanInput longLaw = PlanInput(1000000, 1, 999999);
    for (const TPlanInput& input : {largest, rare, capped, longLaw}) {
        SCOPED_TRACE(input.AlbumSize);
        EXPECT_THROW(ComputePlan(input), EOutOfMemory);
    }
}

TEST(PlanLimits, EstimatedPacketsFollowTheIntegralOfUnequalOdds)
{
    // One at a time with equal odds: n times the harmonic number.
    double harmonic = 0;
    for (int k = 1; k <= 50; ++k)
        harmonic += 1.0 / k;
    EXPECT_NEAR(EstimatedGroupPackets(PlanInput(50, 1)), 50 * harmonic, 0.02 * 50 * harmonic);

    // A picture in every packet: one packet, however rare it is.
    TPlanInput whole = PlanInput(2, 2);
    whole.RareClasses = {{1, 1e-11}};
    EXPECT_DOUBLE_EQ(EstimatedGroupPackets(whole), 1);

    // One picture of 1e-11 the odds of the other, one per packet: 1e11.
    TPlanInput tiny = PlanInput(2, 1);
    tiny.RareClasses = {{1, 1e-11}};
    EXPECT_NEAR(EstimatedGroupPackets(tiny), 1e11, 1e9);

    // The estimate errs towards less work than a real simulation.
    TPlanInput friends = Simulated(60, 3, 2);
    friends.RareClasses = {{10, 0.5}};
    friends.Runs = 4000;
    const double simulated = ComputePlan(friends).Packets.Mean * friends.Friends;
    EXPECT_LT(EstimatedGroupPackets(friends), simulated);
    EXPECT_GT(EstimatedGroupPackets(friends), simulated / 3);
}

TEST(PlanLimits, RunsThatCannotEndInReasonableTimeAreRefused)
{
    TPlanInput tiny = PlanInput(2, 1);
    tiny.RareClasses = {{1, 1e-11}};
    tiny.Runs = 1;
    try {
        ComputePlan(tiny);
        FAIL() << "a run of 1e11 packets was started";
    } catch (const EPlanTooLong& error) {
        EXPECT_NE(std::string(error.what()).find("etwa 10000000000"), std::string::npos)
            << error.what();
    }

    // Quick runs, however many: they are cancelled between chunks.
    TPlanInput many = Simulated(980, 7, 2);
    many.Runs = MaxPlanRuns;
    EXPECT_NO_THROW(CheckSimulationEffort(many));
}

// Every figure of every small case lies within what is possible: at least
// the packets that could bring the copies still needed, no negative
// duplicates, orders between 0 and the stop point, quantiles in order.
TEST(PlanLimits, FiguresStayWithinTheirPossibleRange)
{
    const auto check = [](const TPlanInput& input) {
        const TPlanResult result = ComputePlan(input);
        const std::int64_t needed =
            std::int64_t{input.Friends} * (input.AlbumSize - input.Owned - result.StopAtMissing);
        const double fewest =
            needed <= 0 ? 0.0
                        : static_cast<double>((needed + input.PacketSize - 1) / input.PacketSize)
                              / input.Friends;
        EXPECT_GE(result.Packets.Mean, fewest);
        EXPECT_GE(result.PacketsMedian, fewest);
        EXPECT_GE(result.DuplicatesMean, 0);
        EXPECT_GE(result.Ordered.Mean, 0);
        EXPECT_LE(result.Ordered.Mean, result.StopAtMissing);
        EXPECT_GE(result.PacketsStandardDeviation, 0);
        for (std::size_t i = 1; i < result.PacketsQuantiles.size(); ++i)
            EXPECT_LE(result.PacketsQuantiles[i - 1].Value, result.PacketsQuantiles[i].Value);
        for (const TPlanStopPoint& point : result.StopPoints) {
            EXPECT_GE(point.Ordered.Mean, 0);
            EXPECT_LE(point.Ordered.Mean, point.StopAtMissing);
        }
    };
    for (std::int32_t album = 1; album <= 8; ++album)
        for (std::int32_t packet = 1; packet <= album; ++packet)
            for (std::int32_t owned = 0; owned < album; ++owned)
                for (std::int32_t stop = 0; stop <= album; ++stop) {
                    SCOPED_TRACE(std::to_string(album) + "/" + std::to_string(packet) + " owned "
                                 + std::to_string(owned) + " stop " + std::to_string(stop));
                    TPlanInput input = PlanInput(album, packet, owned);
                    input.OrderMode = TOrderMode::StopAt;
                    input.StopAtMissing = stop;
                    check(input);
                    input.Friends = 2;
                    input.Runs = 300;
                    input.Seed = static_cast<std::uint64_t>(album * 1000 + stop);
                    check(input);
                }
}

}  // namespace
