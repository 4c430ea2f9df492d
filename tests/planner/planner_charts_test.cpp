// The planner's charts: packets and euros never share one picture, the
// legend tells every series apart, ticks thin out in a small chart, and
// the value under the mouse is shown.
#include "core/planning/plan.h"
#include "planner/chart_hover.h"
#include "planner/chart_ticks.h"
#include "planner/plan_charts.h"
#include "planner/plan_outcome.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Planner = TPlannerTest;

// Computes a real plan, since the charts draw its whole curve of stop points and not just a few
// totals. Prices together with the rule Cheapest give the result a cheapest stop, which the cost
// chart marks as a series of its own.
TPlanResult CheapestPlan()
{
    TPlanInput input;
    input.AlbumSize = 980;
    input.PacketSize = 7;
    input.PacketPrice = 1.0;
    input.OrderPrice = 0.2;
    input.OrderMode = TOrderMode::Cheapest;
    input.OrderCap = 50;
    return ComputePlan(input);
}

QValueAxis* HorizontalAxis(const QChart& chart)
{
    const QList<QAbstractAxis*> axes = chart.axes(Qt::Horizontal);
    // Null stands for no axis, for more than one and for an axis that is not a value axis, so a
    // single null check in a test covers all three.
    return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes.first()) : nullptr;
}

// Ticks along the plot's width.
double Intervals(const QValueAxis& axis)
{
    // Counts the gaps between ticks, not the labels: an axis from 0 to 400 with a tick every 50
    // has 8 gaps and 9 labels.
    return (axis.max() - axis.min()) / axis.tickInterval();
}

TEST_F(Planner, PacketsAndEurosHaveAChartEach)
{
    ASSERT_NE(Window->Outcome(), nullptr);
    ASSERT_TRUE(Window->Outcome()->Result.HasCost);
    // Both references are used again after the second answer, so the window has to redraw into the
    // same chart objects. Replacing a chart would leave them dangling.
    const QChart& packets = *Window->DoneChart->chart();
    const QChart& euros = *Window->DoneCostChart->chart();
    EXPECT_TRUE(Window->DoneCostChart->isVisible());
    // One horizontal axis each, titled with its quantity.
    ASSERT_NE(HorizontalAxis(packets), nullptr);
    ASSERT_NE(HorizontalAxis(euros), nullptr);
    EXPECT_EQ(HorizontalAxis(packets)->titleText(), "Tüten pro Sammler");
    EXPECT_EQ(HorizontalAxis(euros)->titleText(), "Euro pro Sammler");
    EXPECT_EQ(packets.series().size(), 1);
    EXPECT_EQ(euros.series().size(), 1);

    // Without prices the euro chart stays empty.
    Type(*Window->PacketPriceField, "");
    // The prices, the fee and the budget all go, and ordering is switched off, so nothing in the
    // plan is left to be valued in euros.
    Type(*Window->OrderPriceField, "");
    Type(*Window->OrderFeeField, "");
    Type(*Window->BudgetField, "");
    Window->OrderNever->setChecked(true);
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();
    EXPECT_FALSE(Window->Outcome()->Result.HasCost);
    EXPECT_TRUE(euros.series().isEmpty());
    EXPECT_EQ(packets.series().size(), 1);
}

TEST(PlanCharts, EverySeriesHasALegendColourOfItsOwn)
{
    QChartView view;
    const TPlanResult result = CheapestPlan();
    ASSERT_TRUE(result.HasCheapestStop);
    ShowCostChart(*view.chart(), result);
    // A set drops duplicates, so two series of the same colour would leave fewer than three
    // entries.
    std::set<QRgb> colours;
    const QList<QLegendMarker*> markers = view.chart()->legend()->markers();
    ASSERT_EQ(markers.size(), 3);
    for (const QLegendMarker* marker : markers)
        colours.insert(marker->brush().color().rgb());
    EXPECT_EQ(colours.size(), 3u);
}

TEST(PlanCharts, ASmallChartShowsFewerTicks)
{
    const TPlanResult result = CheapestPlan();
    for (const auto show : {&ShowDoneChart, &ShowDoneCostChart, &ShowCostChart}) {
        QChartView view;
        // Installed while the chart is still empty, so the fitting has to take up axes that are
        // added only later by the drawing function.
        KeepTicksFitted(*view.chart());
        view.resize(1000, 600);
        show(*view.chart(), result);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QValueAxis* axis = HorizontalAxis(*view.chart());
        ASSERT_NE(axis, nullptr);
        // The plot area gets its width from a layout that may run after the window is exposed, so
        // the test waits before it measures.
        ASSERT_TRUE(WaitFor([&] { return view.chart()->plotArea().width() > 700; }));
        // A plot 840 pixels wide may have at most 840 / 70 = 12 intervals. The added 1e-9 absorbs
        // rounding in the division.
        const double wide = Intervals(*axis);
        // At about 70 pixels a label, none shortened to "…".
        EXPECT_LE(wide, view.chart()->plotArea().width() / 70 + 1e-9);
        EXPECT_GE(wide, 4);

        view.resize(260, 200);
        // Below 220 pixels at most three intervals fit, since 220 / 70 is about 3.1. The wide
        // chart had at least four, so the count has to fall.
        ASSERT_TRUE(WaitFor([&] { return view.chart()->plotArea().width() < 220; }));
        QApplication::processEvents();
        const double narrow = Intervals(*axis);
        EXPECT_LT(narrow, wide);
        // One interval is the least an axis can have, so a plot narrower than 70 pixels is still
        // allowed one.
        EXPECT_LE(narrow, std::max(1.0, view.chart()->plotArea().width() / 70) + 1e-9);

        // Too low for the axis title as well as the labels: the title goes,
        // and comes back when there is room again.
        ASSERT_FALSE(axis->titleText().isEmpty());
        // The title text was just found not empty, so the title can only vanish by being hidden.
        // Its text stays and can be shown again.
        view.resize(260, 130);
        ASSERT_TRUE(WaitFor([&] { return !axis->isTitleVisible(); }));
        view.resize(1000, 600);
        EXPECT_TRUE(WaitFor([&] { return axis->isTitleVisible(); }));
    }
}

TEST(PlanCharts, TheValueUnderTheMouseIsShown)
{
    QChartView view;
    view.resize(700, 450);
    const TPlanResult result = CheapestPlan();
    ShowCostChart(*view.chart(), result);
    auto* hover = new TChartHover(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();

    // Onto the cheapest stop's marker.
    QAbstractSeries* cheapest = view.chart()->series().last();
    // The stop points are indexed by the number of missing pictures, so the entry at 50 is the
    // stop at 50. The cheapest stop's marker sits at that number and its mean cost.
    const QPointF value(result.CheapestStopAtMissing,
                        result.StopPoints.at(static_cast<std::size_t>(result.CheapestStopAtMissing)).Cost.Mean);
    // The series is passed because its axes define the mapping. The point then goes from chart to
    // scene to view, since the mouse event needs whole pixels of the viewport.
    const QPointF inChart = view.chart()->mapToPosition(value, cheapest);
    const QPoint at = view.mapFromScene(view.chart()->mapToScene(inChart));
    // A graphics view receives its mouse events through the viewport, so the move is sent there
    // and not to the view itself.
    QTest::mouseMove(view.viewport(), at);
    ASSERT_TRUE(WaitFor([&] { return !hover->Text().isEmpty(); }, 5000));
    EXPECT_TRUE(hover->Text().contains(
        QStringLiteral("Halt bei so vielen fehlenden Bildern: %1").arg(result.CheapestStopAtMissing)))
        << hover->Text().toStdString();
    EXPECT_TRUE(hover->Text().contains("Euro: ")) << hover->Text().toStdString();

    // Far from every point (the top left corner, outside the plot): nothing.
    QTest::mouseMove(view.viewport(), QPoint(2, 2));
    EXPECT_TRUE(WaitFor([&] { return hover->Text().isEmpty(); }, 5000));
}

} // namespace
