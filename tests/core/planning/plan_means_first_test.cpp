// The exact engines hand over the means before the law: a first answer
// that agrees with the finished one in every mean, and that stands even
// when the law is cancelled on an album far too large to carry it quickly.
#include "core/exact/exact_law.h"
#include "core/planning/plan.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

// Name goes to SCOPED_TRACE, so a failed check tells which row of the table it came from.
struct TMeansCase {
    const char* Name;
    TPlanInput Input;
};

// Takes the input by value and returns the changed copy, so calls nest, as in
// Pair(WithPrices(...)). The budget matters as much as the prices: with it set, the first answer's
// empty BudgetProbability is tested on input that does ask for one.
TPlanInput WithPrices(TPlanInput input, TOrderMode mode, std::int32_t stop = 0)
{
    input.PacketPrice = 1.0;
    input.OrderPrice = 0.2;
    input.OrderFee = 1.8;
    input.Budget = 250.0;
    input.OrderMode = mode;
    input.StopAtMissing = stop;
    return input;
}

TPlanInput Pair(TPlanInput input)
{
    input.Friends = 2;
    return input;
}

}  // namespace

TEST(PlanMeansFirst, TheFirstAnswerHoldsTheMeansOfTheFinishedOne)
{
    // Three rows have one collector and the last has two friends, so the callback is tested for a
    // group as well as for a single collector.
    const TMeansCase cases[] = {
        {"one collector, cheapest stop", WithPrices(PlanInput(200, 5, 20), TOrderMode::Cheapest)},
        {"one collector, stop at 30", WithPrices(PlanInput(300, 7), TOrderMode::StopAt, 30)},
        {"one collector, no prices", PlanInput(50, 3)},
        {"two friends, cheapest stop", Pair(WithPrices(PlanInput(60, 4, 5), TOrderMode::Cheapest))},
    };
    for (const TMeansCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<TPlanResult> first;
        int calls = 0;
        TPlanControl control;
        control.MeansReady = [&](const TPlanResult& means) {
            first = means;
            ++calls;
        };
        const TPlanResult full = ComputePlan(c.Input, control);
        // An assertion that ends the test, because first is dereferenced from here on: with no
        // call it would still be empty, and a second call would have overwritten the answer under
        // test.
        ASSERT_EQ(calls, 1);
        EXPECT_FALSE(first->HasDistribution);
        EXPECT_TRUE(full.HasDistribution);
        EXPECT_TRUE(first->PacketsQuantiles.empty());
        EXPECT_TRUE(first->DoneByPackets.empty());
        EXPECT_FALSE(first->BudgetProbability.has_value());
        // Compared with EXPECT_EQ, not within a tolerance: the finished result must carry the very
        // same doubles. A mean summed afresh from the law could differ in its last bits and would
        // fail here.
        EXPECT_EQ(first->Packets.Mean, full.Packets.Mean);
        EXPECT_EQ(first->Ordered.Mean, full.Ordered.Mean);
        EXPECT_EQ(first->Cost.Mean, full.Cost.Mean);
        EXPECT_EQ(first->HasCost, full.HasCost);
        EXPECT_EQ(first->StopAtMissing, full.StopAtMissing);
        EXPECT_EQ(first->CheapestStopAtMissing, full.CheapestStopAtMissing);
        EXPECT_EQ(first->CheapestSaving, full.CheapestSaving);
        EXPECT_EQ(first->DuplicatesMean, full.DuplicatesMean);
        // The sizes must match before the loop, which indexes both vectors by the same s.
        ASSERT_EQ(first->StopPoints.size(), full.StopPoints.size());
        for (std::size_t s = 0; s < full.StopPoints.size(); ++s)
            EXPECT_EQ(first->StopPoints[s].Cost.Mean, full.StopPoints[s].Cost.Mean) << s;
    }
}

TEST(PlanMeansFirst, TheSimulationHasNoSeparateFirstAnswer)
{
    TPlanInput input = PlanInput(40, 4);
    input.Friends = 3;
    input.Runs = 300;
    int calls = 0;
    TPlanControl control;
    // Three friends rule out the exact law, so this callback must stay silent; the method is
    // checked too, so that zero calls cannot come from some other engine.
    control.MeansReady = [&](const TPlanResult&) { ++calls; };
    EXPECT_EQ(ComputePlan(input, control).Method, TPlanMethod::Simulation);
    EXPECT_EQ(calls, 0);
}

// A million pictures: the means come first and agree with the moments of
// the core's exact law; cancelling then stops the law.
TEST(PlanMeansFirst, AMillionPicturesGiveTheirMeansAndTheLawCanBeCancelled)
{
    const TPlanInput input = WithPrices(PlanInput(1000000, 7), TOrderMode::Cheapest);
    std::atomic<bool> cancel{false};
    std::optional<TPlanResult> first;
    TPlanControl control;
    // The flag is raised inside MeansReady, that is, after the means exist and before the call
    // returns. ComputePlan then throws instead of returning a result, so the copy taken in first
    // is all that remains to check.
    control.Cancel = &cancel;
    control.MeansReady = [&](const TPlanResult& means) {
        first = means;
        cancel.store(true);
    };
    EXPECT_THROW(ComputePlan(input, control), EPlanCancelled);
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->CheapestStopAtMissing, 0);
    // One stop point for each number of missing pictures from 0 to 1000000, both ends included.
    EXPECT_EQ(first->StopPoints.size(), 1000001u);

    TExactInput exact;
    exact.AlbumSize = input.AlbumSize;
    exact.PacketSize = input.PacketSize;
    // The moments depend on where buying stops, so they are taken at the stop that the plan chose;
    // with 0 here they would describe filling the whole album by packets.
    exact.OrderLast = first->StopAtMissing;
    const TExactMoments moments = ComputeExactMoments(exact);
    // A relative bound, since the two means come from separate calculations and may round
    // differently.
    EXPECT_NEAR(first->Packets.Mean, moments.Mean, 1e-9 * moments.Mean);
}
