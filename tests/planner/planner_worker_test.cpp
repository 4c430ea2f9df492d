// Simulations run off the window's thread: they show progress, can be
// cancelled, and a newer input supersedes them; the window keeps working.
#include "core/planning/plan.h"
#include "planner/plan_outcome.h"
#include "planner/plan_runner.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using Planner = TPlannerTest;

// A simulation far longer than any test waits for: only cancelling ends it
// in time.
void StartLongSimulation(TPlannerWindow& window)
{
    window.RunsField->setText("2000000000");
    window.FriendsField->setText("5");
    window.UpdateNow();
}

// Waits until the running simulation has reported progress, and checks that
// the bar shows it.
[[nodiscard]] bool WaitForProgress(TPlannerWindow& window)
{
    double reported = 0;
    const QMetaObject::Connection connection = QObject::connect(
        &window.Runner(), &TPlanRunner::ProgressChanged, [&](double fraction) { reported = fraction; });
    const bool progressed = WaitFor([&] { return reported > 0; });
    QObject::disconnect(connection);
    EXPECT_EQ(window.Progress->value(), static_cast<int>(reported * window.Progress->maximum()));
    return progressed;
}

TEST_F(Planner, ASimulationShowsProgressAndTheWindowKeepsWorking)
{
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    EXPECT_TRUE(Window->Progress->isVisible());
    EXPECT_TRUE(Window->CancelButton->isVisible());
    EXPECT_EQ(Window->CancelButton->text(), "Abb&rechen");
    EXPECT_FALSE(Window->CsvButton->isEnabled());
    ASSERT_TRUE(WaitForProgress(*Window));

    // Typing goes on while it runs.
    QTest::keyClicks(Window->SeedField, "2");
    EXPECT_EQ(Window->SeedField->text(), "12");
    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(Window->Runner().Running());
}

TEST_F(Planner, CancellingLeavesTheFocusWhereItWas)
{
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));

    // With the keyboard from a field: the field keeps the focus.
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    Window->SeedField->setFocus();
    QTest::keyClick(Window->SeedField, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([this] { return !Window->Runner().Running(); }));
    EXPECT_EQ(QApplication::focusWidget(), Window->SeedField);

    // With the mouse: the same.
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(Window->Runner().Running());
    EXPECT_EQ(QApplication::focusWidget(), Window->SeedField);

    // On the button itself (reached by Tab): it keeps the focus as
    // "Berechnen", and Enter computes again.
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    Window->CancelButton->setFocus();
    QTest::keyClick(Window->CancelButton, Qt::Key_Return);
    EXPECT_FALSE(Window->Runner().Running());
    EXPECT_EQ(QApplication::focusWidget(), Window->CancelButton);
    EXPECT_EQ(Window->CancelButton->text(), "Be&rechnen");
    QTest::keyClick(Window->CancelButton, Qt::Key_Return);
    EXPECT_TRUE(Window->Runner().Running());
    EXPECT_EQ(QApplication::focusWidget(), Window->CancelButton);
    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
}

TEST_F(Planner, ANewerInputSupersedesARunningSimulation)
{
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    ASSERT_TRUE(WaitForProgress(*Window));

    // A short simulation replaces it; only its answer is shown.
    Type(*Window->FriendsField, "3");
    Type(*Window->RunsField, "400");
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(Answers, 1);
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();
    EXPECT_EQ(Window->Outcome()->Input.Friends, 3);
    EXPECT_EQ(Window->Outcome()->Result.Runs, 400);
    EXPECT_FALSE(Window->Progress->isVisible());
    // The superseded computation has stopped, not merely been ignored.
    EXPECT_TRUE(WaitFor([this] { return Window->Runner().LiveThreads() == 0; }));
    EXPECT_EQ(Answers, 1);
}

TEST_F(Planner, CancelStopsTheSimulationAndBerechnenStartsItAgain)
{
    StartLongSimulation(*Window);
    ASSERT_TRUE(WaitForProgress(*Window));
    // Its first runs are shown while it refines.
    ASSERT_TRUE(WaitFor([this] { return Window->StatusLabel->text().startsWith("Verfeinert"); }));

    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(Window->Runner().Running());
    // The answer of the runs done so far stays.
    ASSERT_NE(Window->Outcome(), nullptr);
    EXPECT_LT(Window->Outcome()->Result.Runs, 2000000000);
    EXPECT_TRUE(Window->ResultPlainText().contains("Im Mittel"));
    EXPECT_TRUE(Window->StatusLabel->text().startsWith("Abgebrochen nach"))
        << Window->StatusLabel->text().toStdString();
    EXPECT_TRUE(Window->CsvButton->isEnabled());
    EXPECT_EQ(Window->CancelButton->text(), "Be&rechnen");
    EXPECT_TRUE(WaitFor([this] { return Window->Runner().LiveThreads() == 0; }));
    QTest::qWait(50);
    EXPECT_EQ(Answers, 0);

    // "Berechnen" computes the inputs as they stand.
    {
        const QSignalBlocker blocker(Window->RunsField);
        Window->RunsField->setText("300");
    }
    QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();
    EXPECT_EQ(Window->Outcome()->Result.Runs, 300);
    EXPECT_EQ(Window->Outcome()->Input.Friends, 5);
}

TEST_F(Planner, ClosingWhileASimulationRunsStopsIt)
{
    StartLongSimulation(*Window);
    ASSERT_TRUE(Window->Runner().Running());
    Window->close();
    Window.reset();  // returns only once the worker has stopped
    SUCCEED();
}

// The runner on its own: an error of the work arrives as a failure, and
// work that was superseded is never delivered even when it finishes.
TEST(PlanRunner, DeliversOnlyTheCurrentWorkAndItsErrors)
{
    TPlanRunner runner;
    QSignalSpy finished(&runner, &TPlanRunner::Finished);
    QSignalSpy failed(&runner, &TPlanRunner::Failed);

    auto release = std::make_shared<std::atomic<bool>>(false);
    runner.Start([release](TJobControl&) -> TPlanRunner::TOutcome {
        while (!release->load())
            QThread::msleep(1);
        return std::make_shared<const TPlanOutcome>();
    });
    runner.Start([](TJobControl&) -> TPlanRunner::TOutcome {
        throw EPlanInputError(TPlanField::Runs, "Durchläufe: 1 bis 2147483647");
    });
    ASSERT_TRUE(WaitFor([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().first().toString(), "Durchläufe: 1 bis 2147483647");
    release->store(true);
    ASSERT_TRUE(WaitFor([&] { return runner.LiveThreads() == 0; }));
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(runner.Running());
}

} // namespace
