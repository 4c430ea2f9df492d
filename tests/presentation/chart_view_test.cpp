#include "tests/presentation/chart_test_support.h"
#include "presentation/distribution_chart.h"
#include "tests/support/window_test_support.h"

#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

void Drag(QWidget* viewport, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, button, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, button, {}, to);
}

QPoint At(const QRect& area, double x, double y)
{
    return {area.left() + static_cast<int>(area.width() * x),
            area.top() + static_cast<int>(area.height() * y)};
}

double TicksAcross(const QChart& chart, Qt::Orientation orientation)
{
    const auto* axis = qobject_cast<QValueAxis*>(chart.axes(orientation).value(0));
    return (axis->max() - axis->min()) / axis->tickInterval();
}

class ChartView : public testing::Test {
protected:
    void SetUp() override
    {
        TSimulationResult result;
        result.Histogram = {0, 0, 0, 2, 1, 3, 3, 1, 1, 0, 0, 1};
        ShowDistribution(Shown.Chart(), result);
    }

    TAxisRange Packets() const { return AxisRange(Shown.Chart(), Qt::Horizontal); }
    TAxisRange Runs() const { return AxisRange(Shown.Chart(), Qt::Vertical); }

    TShownChart Shown;
};

TEST_F(ChartView, LeftDragZoomsInAndADragBackwardsRestoresTheFullView)
{
    const QRect plot = Shown.PlotArea();
    Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.25, 0.25), At(plot, 0.75, 0.75));
    EXPECT_GT(Packets().Min, 3);
    EXPECT_LT(Packets().Max, 11);
    EXPECT_GT(Runs().Min, 1);
    EXPECT_LT(Runs().Max, 3);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_GE(TicksAcross(Shown.Chart(), orientation), 2);
        EXPECT_LE(TicksAcross(Shown.Chart(), orientation), 10);
    }

    // Zoom in once more, deep, then restore: the ticks fit the full range
    // again instead of keeping the narrow range's interval.
    Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.5, 0.5), At(plot, 0.52, 0.52));
    Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.75, 0.5), At(plot, 0.25, 0.5));
    EXPECT_EQ(Packets(), (TAxisRange{3, 11}));
    EXPECT_EQ(Runs(), (TAxisRange{1, 3}));
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_GE(TicksAcross(Shown.Chart(), orientation), 2);
        EXPECT_LE(TicksAcross(Shown.Chart(), orientation), 10);
    }
}

TEST_F(ChartView, RightDragPansWithTheMouse)
{
    const QRect plot = Shown.PlotArea();
    Drag(Shown.View->viewport(), Qt::RightButton, At(plot, 0.5, 0.5), At(plot, 0.75, 0.25));
    // The content follows the mouse right and up: smaller packet and run
    // counts come into view, over the same spans.
    EXPECT_LT(Packets().Min, 3);
    EXPECT_NEAR(Packets().Max - Packets().Min, 8, 1e-9);
    EXPECT_LT(Runs().Min, 1);
    EXPECT_NEAR(Runs().Max - Runs().Min, 2, 1e-9);
}

TEST(ChartViewWithoutSeries, DraggingChangesNothing)
{
    const TShownChart shown;
    const QRect plot = shown.PlotArea();
    Drag(shown.View->viewport(), Qt::LeftButton, At(plot, 0.25, 0.25), At(plot, 0.75, 0.75));
    Drag(shown.View->viewport(), Qt::RightButton, At(plot, 0.5, 0.5), At(plot, 0.75, 0.75));
    EXPECT_EQ(AxisRange(shown.Chart(), Qt::Horizontal), (TAxisRange{-1, 1}));
    EXPECT_EQ(AxisRange(shown.Chart(), Qt::Vertical), (TAxisRange{-1, 1}));
}

} // namespace
