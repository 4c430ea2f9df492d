// The exact law of the plan against hand-worked small albums and the
// one-at-a-time formulas.
#include "core/exact/exact_law.h"
#include "core/planning/plan.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double Harmonic(int n)
{
    double h = 0;
    for (int k = 1; k <= n; ++k)
        h += 1.0 / k;
    return h;
}

std::vector<double> QuantileValues(const std::vector<TPlanQuantile>& quantiles)
{
    std::vector<double> values;
    for (const TPlanQuantile& q : quantiles)
        values.push_back(q.Value);
    return values;
}

}  // namespace

// Two pictures, one per packet: T = 1 + a geometric number with p = 1/2.
TEST(PlanExact, TwoPicturesOneAtATime)
{
    const TPlanResult result = ComputePlan(PlanInput(2, 1));
    EXPECT_EQ(result.Method, TPlanMethod::Exact);
    EXPECT_NEAR(result.Packets.Mean, 3, 1e-12);
    EXPECT_EQ(result.Packets.StandardError, 0);
    EXPECT_NEAR(result.PacketsStandardDeviation, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(result.PacketsMedian, 2);
    // P(T <= t) = 1 - 2^-(t-1): 90 % at 5, 95 % at 6, 99 % at 8.
    EXPECT_EQ(QuantileValues(result.PacketsQuantiles), (std::vector<double>{5, 6, 8}));
    EXPECT_NEAR(result.DuplicatesMean, 1, 1e-12);
    EXPECT_NEAR(result.NextPacketNewMean, 1, 1e-12);
    EXPECT_FALSE(result.HasCost);
    ASSERT_FALSE(result.DoneByPackets.empty());
    EXPECT_EQ(result.DoneByPackets.front().Value, 2);
    EXPECT_NEAR(result.DoneByPackets.front().Probability, 0.5, 1e-12);
    EXPECT_NEAR(result.DoneByPackets.back().Probability, 1, 1e-12);
}

// Four pictures, two per packet, stop at one missing. The first packet
// leaves 2 missing; from there a packet brings 2 new (1/6), 1 (4/6) or 0
// (1/6). So T = 1 + geometric(5/6), and the stop lands at 0 missing with
// probability 1/5, at 1 with 4/5, independently of T.
TEST(PlanExact, FourPicturesTwoPerPacketStopAtOne)
{
    TPlanInput input = PlanInput(4, 2);
    input.OrderMode = TOrderMode::StopAt;
    input.StopAtMissing = 1;
    input.PacketPrice = 1;
    input.OrderPrice = 1;
    input.OrderFee = 1;
    input.Budget = 4;
    const TPlanResult result = ComputePlan(input);

    EXPECT_EQ(result.StopAtMissing, 1);
    EXPECT_NEAR(result.Packets.Mean, 2.2, 1e-12);
    EXPECT_NEAR(result.Ordered.Mean, 0.8, 1e-12);
    // cost = T + 2 [M = 1]
    EXPECT_NEAR(result.Cost.Mean, 2.2 + 0.8 + 0.8, 1e-12);
    EXPECT_EQ(result.CostMedian, 4);
    EXPECT_EQ(QuantileValues(result.CostQuantiles), (std::vector<double>{5, 5, 6}));
    ASSERT_TRUE(result.BudgetProbability);
    // cost <= 4: T = 2 (5/6), or T = 3 or 4 with nothing to order.
    EXPECT_NEAR(*result.BudgetProbability, 5.0 / 6 + 5.0 / 36 / 5 + 5.0 / 216 / 5, 1e-12);
    // Duplicates: 2 T - (4 - M).
    EXPECT_NEAR(result.DuplicatesMean, 2 * 2.2 - 4 + 0.8, 1e-12);

    // Buying on: from 1 missing a packet has it with probability 1/2, so
    // E[T_0] = 1 + 6/5 + 4/5 * 2.
    ASSERT_EQ(result.StopPoints.size(), 5u);
    EXPECT_NEAR(result.StopPoints[0].Packets.Mean, 3.8, 1e-12);
    EXPECT_NEAR(result.CostWithoutOrdering.Mean, 3.8, 1e-12);
    // At or above the 2 missing after the first packet, and above the start.
    EXPECT_NEAR(result.StopPoints[2].Packets.Mean, 1, 1e-12);
    EXPECT_NEAR(result.StopPoints[2].Ordered.Mean, 2, 1e-12);
    EXPECT_NEAR(result.StopPoints[4].Packets.Mean, 0, 1e-12);
    EXPECT_NEAR(result.StopPoints[4].Cost.Mean, 4 + 1, 1e-12);
}

// Three pictures, two per packet: the cheapest stop weighs the packets
// still to buy against the order and its fee.
TEST(PlanExact, CheapestStopWeighsPacketsAgainstTheOrder)
{
    struct TCase {
        double OrderPrice, OrderFee;
        std::int32_t Cheapest;
    };
    // Stop 0: 1 + 3/2 packets = 2,50 €. Stop 1: 1 packet and one ordered picture.
    const TCase cases[] = {
        {0.5, 2.0, 0},  // 3,50 €
        {0.5, 0.5, 1},  // 2,00 €
        {0.2, 0.0, 1},  // 1,20 €
    };
    for (const TCase& c : cases) {
        TPlanInput input = PlanInput(3, 2);
        input.OrderMode = TOrderMode::Cheapest;
        input.OrderCap = 1;
        input.PacketPrice = 1;
        input.OrderPrice = c.OrderPrice;
        input.OrderFee = c.OrderFee;
        const TPlanResult result = ComputePlan(input);
        const double stop1 = 1 + c.OrderPrice + c.OrderFee;
        const double cheapest = c.Cheapest == 0 ? 2.5 : stop1;
        SCOPED_TRACE(c.OrderFee);
        EXPECT_EQ(result.StopAtMissing, c.Cheapest);
        EXPECT_EQ(result.CheapestStopAtMissing, c.Cheapest);
        EXPECT_NEAR(result.Cost.Mean, cheapest, 1e-12);
        EXPECT_NEAR(result.CheapestSaving, 2.5 - cheapest, 1e-12);
        EXPECT_NEAR(result.StopPoints[0].Packets.Mean, 2.5, 1e-12);
        EXPECT_NEAR(result.StopPoints[1].Cost.Mean, stop1, 1e-12);
    }
}

TEST(PlanExact, OwnedPicturesAndStartsAtOrBelowTheStop)
{
    // Two of three owned, one per packet: geometric with p = 1/3.
    const TPlanResult twoOwned = ComputePlan(PlanInput(3, 1, 2));
    EXPECT_NEAR(twoOwned.Packets.Mean, 3, 1e-12);
    EXPECT_NEAR(twoOwned.NextPacketNewMean, 1.0 / 3, 1e-12);

    const TPlanResult full = ComputePlan(PlanInput(5, 2, 5));
    EXPECT_EQ(full.Packets.Mean, 0);
    EXPECT_EQ(full.PacketsMedian, 0);
    EXPECT_EQ(full.NextPacketNewMean, 0);
    EXPECT_EQ(full.DuplicatesMean, 0);

    TPlanInput ordering = PlanInput(10, 2, 7);
    ordering.OrderMode = TOrderMode::StopAt;
    ordering.StopAtMissing = 3;
    ordering.OrderPrice = 0.5;
    ordering.OrderFee = 2;
    const TPlanResult orderAll = ComputePlan(ordering);
    EXPECT_EQ(orderAll.Packets.Mean, 0);
    EXPECT_EQ(orderAll.Ordered.Mean, 3);
    EXPECT_NEAR(orderAll.Cost.Mean, 3 * 0.5 + 2, 1e-12);
    EXPECT_NEAR(orderAll.CostMedian, 3.5, 1e-12);
}

// One picture per packet: the coupon collector, N H_N, and stopping at S
// missing takes N (H_N - H_S) with exactly S ordered.
TEST(PlanExact, OneAtATimeFormulasForEveryStopPoint)
{
    for (const int album : {1, 10, 100, 980}) {
        TPlanInput input = PlanInput(album, 1);
        input.OrderCap = std::min(album, 50);
        const TPlanResult result = ComputePlan(input);
        SCOPED_TRACE(album);
        EXPECT_NEAR(result.Packets.Mean, album * Harmonic(album), 1e-9 * album * Harmonic(album));
        for (const TPlanStopPoint& point : result.StopPoints) {
            const int s = point.StopAtMissing;
            EXPECT_NEAR(point.Packets.Mean, album * (Harmonic(album) - Harmonic(s)),
                        1e-9 * album * Harmonic(album));
            EXPECT_NEAR(point.Ordered.Mean, s, 1e-9 * album);
        }
    }
}

// The forward law at a stop point against the core's exact law, which
// follows the pictures collected instead of the pictures missing.
TEST(PlanExact, AgreesWithTheExactLawOfTheCore)
{
    struct TCase {
        std::int32_t Album, Packet, Owned, Stop;
    };
    const TCase cases[] = {{200, 7, 13, 0}, {200, 7, 13, 1}, {200, 7, 0, 40}, {50, 10, 5, 3}, {980, 7, 0, 0}};
    for (const TCase& c : cases) {
        TPlanInput input = PlanInput(c.Album, c.Packet, c.Owned);
        input.OrderMode = TOrderMode::StopAt;
        input.StopAtMissing = c.Stop;
        const TPlanResult result = ComputePlan(input);
        const TExactLaw law = ComputeExactLaw({c.Album, c.Packet, c.Owned, c.Stop});
        SCOPED_TRACE(testing::Message() << c.Album << '/' << c.Packet << " owned " << c.Owned
                                        << " stop " << c.Stop);
        EXPECT_NEAR(result.Packets.Mean, law.Mean(), 1e-9 * law.Mean());
        EXPECT_NEAR(result.PacketsStandardDeviation, law.StandardDeviation(),
                    1e-7 * law.StandardDeviation());
        EXPECT_EQ(result.PacketsMedian, law.Median());
        EXPECT_EQ(QuantileValues(result.PacketsQuantiles),
                  (std::vector<double>{static_cast<double>(law.Quantile(0.90)),
                                       static_cast<double>(law.Quantile(0.95)),
                                       static_cast<double>(law.Quantile(0.99))}));
        EXPECT_NEAR(result.DoneByPackets.back().Probability, 1, 1e-12);
        for (const TPlanCumulativePoint& point : result.DoneByPackets) {
            EXPECT_NEAR(point.Probability, law.Cumulative(static_cast<std::int64_t>(point.Value)), 1e-9)
                << point.Value;
        }
    }
}

// The album of the window: the mean of the exact law for 980/7.
TEST(PlanExact, WindowAlbumMean)
{
    const TPlanResult result = ComputePlan(PlanInput(980, 7));
    EXPECT_NEAR(result.Packets.Mean, 1042.3638, 1e-3);
    EXPECT_NEAR(result.NextPacketNewMean, 7, 1e-12);
}
