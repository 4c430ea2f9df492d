// First answers: a simulation refines its figures step by step up to the
// runs asked for, each step exactly `plan`'s answer for that many runs;
// the exact law shows its means before its quantiles. A new input cancels
// the refinement, "Abbrechen" keeps the first answer.
#include "core/planning/plan.h"
#include "planner/plan_outcome.h"
#include "planner/plan_refinement.h"
#include "tests/planner/planner_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Planner = TPlannerTest;

struct TStepsCase {
    std::int64_t Target;
    std::int64_t First;
    std::vector<std::int64_t> Steps;
};

TEST(PlanRefinement, StepsGrowFourfoldUpToTheRunsAskedFor)
{
    const TStepsCase cases[] = {
        {100000, 256, {256, 1024, 4096, 16384, 65536, 100000}},
        {1024, 256, {256, 1024}},
        {1025, 256, {256, 1024, 1025}},
        {256, 256, {256}},
        {100, 256, {100}},
        {1, 256, {1}},
        {100, 3, {3, 12, 48, 100}},
        {5, 1, {1, 4, 5}},
    };
    for (const TStepsCase& c : cases)
        EXPECT_EQ(RefinementSteps(c.Target, c.First), c.Steps) << c.Target << " from " << c.First;
}

// An ordinary album starts with a whole chunk; a huge one with fewer runs,
// so that its first answer still comes within a moment.
TEST(PlanRefinement, AHugeAlbumStartsWithFewerRuns)
{
    TPlanInput ordinary;
    ordinary.Friends = 4;
    EXPECT_EQ(FirstRunsFor(ordinary), FirstRefinementRuns);

    TPlanInput huge = ordinary;
    huge.AlbumSize = 200000;
    const std::int64_t first = FirstRunsFor(huge);
    EXPECT_GE(first, 1);
    EXPECT_LT(first, FirstRefinementRuns);
    huge.AlbumSize = 2000000;
    EXPECT_LE(FirstRunsFor(huge), first);
    EXPECT_GE(FirstRunsFor(huge), 1);
}

// The outcomes the window shows as first answers, in order.
class TPartials {
public:
    explicit TPartials(TPlannerWindow& window)
    {
        QObject::connect(&window, &TPlannerWindow::PartialShown, &window, [this, &window] {
            Shown.push_back(std::make_shared<const TPlanOutcome>(*window.Outcome()));
        });
    }
    std::vector<std::shared_ptr<const TPlanOutcome>> Shown;
};

void ExpectSameFigures(const TPlanResult& shown, const TPlanResult& computed)
{
    EXPECT_EQ(shown.Runs, computed.Runs);
    EXPECT_EQ(shown.Packets.Mean, computed.Packets.Mean);
    EXPECT_EQ(shown.Packets.StandardError, computed.Packets.StandardError);
    EXPECT_EQ(shown.PacketsMedian, computed.PacketsMedian);
    ASSERT_EQ(shown.PacketsQuantiles.size(), computed.PacketsQuantiles.size());
    for (std::size_t i = 0; i < shown.PacketsQuantiles.size(); ++i)
        EXPECT_EQ(shown.PacketsQuantiles[i].Value, computed.PacketsQuantiles[i].Value);
    EXPECT_EQ(shown.Cost.Mean, computed.Cost.Mean);
    EXPECT_EQ(shown.CheapestStopAtMissing, computed.CheapestStopAtMissing);
}

TEST_F(Planner, ASimulationRefinesToThePlanOfTheRunsAskedFor)
{
    TPartials partials(*Window);
    Type(*Window->FriendsField, "3");
    Type(*Window->SeedField, "7");
    Type(*Window->RunsField, "5000");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();

    // The first answers came with fewer runs, rising; the last is the full one.
    std::vector<std::int64_t> runs;
    for (const auto& partial : partials.Shown)
        runs.push_back(partial->Result.Runs);
    EXPECT_EQ(runs, (std::vector<std::int64_t>{256, 1024, 4096}));
    EXPECT_TRUE(Window->StatusLabel->text().isEmpty());

    // Each answer is the companion's for its runs and seed.
    TPlanInput input = Window->Outcome()->Input;
    EXPECT_EQ(input.Runs, 5000);
    EXPECT_EQ(input.Seed, 7u);
    ExpectSameFigures(Window->Outcome()->Result, ComputePlan(input));
    ASSERT_FALSE(partials.Shown.empty());
    input.Runs = 1024;
    ExpectSameFigures(partials.Shown[1]->Result, ComputePlan(input));
}

TEST_F(Planner, ANewInputCancelsTheRefinement)
{
    TPartials partials(*Window);
    Type(*Window->FriendsField, "5");
    Type(*Window->RunsField, "2000000000");
    ASSERT_TRUE(WaitFor([&] { return !partials.Shown.empty(); }));
    EXPECT_TRUE(Window->Runner().Running());
    EXPECT_TRUE(Window->CsvButton->isEnabled()) << "a simulation's first runs are a whole answer";
    EXPECT_TRUE(Window->StatusLabel->text().startsWith("Verfeinert: "));
    EXPECT_TRUE(Window->StatusLabel->text().contains(" von 2000000000 Durchgängen"))
        << Window->StatusLabel->text().toStdString();

    Type(*Window->RunsField, "300");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr);
    EXPECT_EQ(Window->Outcome()->Result.Runs, 300);
    EXPECT_EQ(Answers, 1);
    // The refinement has stopped, not merely been ignored.
    EXPECT_TRUE(WaitFor([this] { return Window->Runner().LiveThreads() == 0; }));
    for (const auto& partial : partials.Shown)
        EXPECT_EQ(partial->Input.Friends, 5);
}

// A million pictures: the exact means are there long before the quantiles;
// "Abbrechen" stops the quantiles and keeps the means.
TEST_F(Planner, AMillionPicturesShowTheMeansFirstAndAbbrechenKeepsThem)
{
    TPartials partials(*Window);
    Type(*Window->AlbumField, "1000000");
    ASSERT_TRUE(WaitFor([&] {
        return !partials.Shown.empty() && partials.Shown.back()->Input.AlbumSize == 1000000;
    }));
    const TPlanResult first = partials.Shown.back()->Result;
    EXPECT_FALSE(first.HasDistribution);
    EXPECT_EQ(first.Method, TPlanMethod::Exact);
    EXPECT_EQ(Window->Outcome()->Input.AlbumSize, 1000000);
    EXPECT_TRUE(Window->ResultPlainText().contains("Im Mittel"));
    EXPECT_TRUE(Window->ResultPlainText().contains("Median und Quantile werden noch berechnet"));
    EXPECT_TRUE(Window->ResultText->isEnabled());
    EXPECT_FALSE(Window->CsvButton->isEnabled());
    EXPECT_EQ(Answers, 0);

    // The quantiles take a while: progress and "Abbrechen" appear.
    ASSERT_TRUE(WaitFor([this] { return Window->CancelButton->isVisible(); }));
    EXPECT_TRUE(Window->Progress->isVisible());
    EXPECT_EQ(Window->CancelButton->text(), "Abbrechen");
    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(Window->Runner().Running());
    ASSERT_NE(Window->Outcome(), nullptr);
    EXPECT_EQ(Window->Outcome()->Result.Packets.Mean, first.Packets.Mean);
    EXPECT_TRUE(Window->ResultPlainText().contains("Im Mittel"));
    EXPECT_TRUE(Window->StatusLabel->text().startsWith("Abgebrochen"));
    EXPECT_EQ(Window->CancelButton->text(), "Be&rechnen");
    EXPECT_TRUE(WaitFor([this] { return Window->Runner().LiveThreads() == 0; }));
    EXPECT_EQ(Answers, 0);
}

} // namespace
