/*
 * Drives the chart view with simulated mouse drags and checks the axis ranges that result. A left
 * drag to the right zooms to the rectangle, one to the left restores the full view, and a right
 * drag pans. Expected values are worked out from the pixels before each drag, because the drag
 * changes the ranges that this conversion depends on. Label rectangles are checked at many zoom
 * levels and window widths.
 */
#include "tests/presentation/chart_test_support.h"
#include "presentation/distribution_chart.h"
#include "presentation/axis_ticks.h"
#include "tests/support/window_test_support.h"
#include "tests/support/worked_example.h"

#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <string>

namespace {

// The stop halfway gives the view a move event between press and release, as a real drag would.
void Drag(QWidget* viewport, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, button, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, button, {}, to);
}

// Fractions run from the top left corner, so a larger y lies lower and means a smaller count. The
// result is cut to whole pixels; tests convert that same pixel to a value, so the rounding doesn't
// enter the comparison.
QPoint At(const QRect& area, double x, double y)
{
    return {area.left() + static_cast<int>(area.width() * x),
            area.top() + static_cast<int>(area.height() * y)};
}

// Neighbouring labels of each axis share no pixel.
void ExpectLabelsApart(const TShownChart& shown, const std::string& when)
{
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const QList<QRectF> labels = shown.AxisLabels(orientation);
        // Without this, a chart that shows no labels would pass, as the loop below would have
        // nothing to compare.
        EXPECT_FALSE(labels.isEmpty()) << when;
        // The labels come sorted along the axis, so comparing each with the one before it is
        // enough. Rectangles that merely touch do not intersect.
        for (qsizetype i = 1; i < labels.size(); ++i) {
            EXPECT_FALSE(labels[i - 1].intersects(labels[i]))
                << when << (orientation == Qt::Horizontal ? ": packets" : ": runs") << " label "
                << i;
        }
    }
}

// Starts each test from the full view of the worked example, packets 3 to 11 and runs 1 to 3. The
// test framework builds a new fixture per test, so no zoom carries over. The pending events are
// handled first, so that the tests measure a chart that has taken in its data.
class ChartView : public testing::Test {
protected:
    void SetUp() override
    {
        ShowDistribution(Shown.Chart(), WorkedExampleResult);
        QCoreApplication::processEvents();
    }

    TAxisRange Packets() const { return AxisRange(Shown.Chart(), Qt::Horizontal); }
    TAxisRange Runs() const { return AxisRange(Shown.Chart(), Qt::Vertical); }

    TShownChart Shown;
};

// A rectangle off the middle, wider than high: a zoom that mixed up the
// axes, their directions or the corners would show other values.
TEST_F(ChartView, LeftDragShowsExactlyTheValuesDraggedOverAndBackwardsRestores)
{
    const QRect plot = Shown.PlotArea();
    const QPoint from = At(plot, 0.1, 0.3);
    const QPoint to = At(plot, 0.45, 0.85);
    const QPointF first = Shown.ValueAt(from);
    const QPointF second = Shown.ValueAt(to);
    // Guards the direction of the drag: left to right, or it would restore instead of zoom, and
    // downwards, so that the first corner holds the upper run limit.
    ASSERT_LT(first.x(), second.x());
    ASSERT_GT(first.y(), second.y()) << "the top has the larger count";

    Drag(Shown.View->viewport(), Qt::LeftButton, from, to);
    EXPECT_NEAR(Packets().Min, first.x(), 1e-9);
    EXPECT_NEAR(Packets().Max, second.x(), 1e-9);
    EXPECT_NEAR(Runs().Min, second.y(), 1e-9);
    EXPECT_NEAR(Runs().Max, first.y(), 1e-9);

    // Once more inside the zoomed view, dragged from its bottom left.
    const QPoint from2 = At(plot, 0.6, 0.9);
    const QPoint to2 = At(plot, 0.7, 0.2);
    // Has to be read after the first zoom, since the same pixel now stands for another value.
    const QPointF first2 = Shown.ValueAt(from2);
    const QPointF second2 = Shown.ValueAt(to2);
    Drag(Shown.View->viewport(), Qt::LeftButton, from2, to2);
    EXPECT_NEAR(Packets().Min, first2.x(), 1e-9);
    EXPECT_NEAR(Packets().Max, second2.x(), 1e-9);
    EXPECT_NEAR(Runs().Min, first2.y(), 1e-9);
    EXPECT_NEAR(Runs().Max, second2.y(), 1e-9);

    // One drag to the left undoes both zooms at once and returns to the full ranges, not to the
    // previous view. It needs no height.
    Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.75, 0.5), At(plot, 0.25, 0.5));
    EXPECT_EQ(Packets(), (TAxisRange{3, 11}));
    EXPECT_EQ(Runs(), (TAxisRange{1, 3}));
}

// Zoomed in again and again, and the window narrowed: the tick labels
// never overlap, and the zoom stops at the smallest span the labels can
// still tell apart.
TEST_F(ChartView, TickLabelsNeverOverlapAtAnyZoom)
{
    // Each pass keeps about 8 % of the packet range, so 8 packets shrink to roughly 1.3e-8 after
    // eight passes. The ninth would fall below the bound of about 7e-9 for values near 7; the
    // remaining passes check that the view stays at or above it.
    for (int zoom = 1; zoom <= 40; ++zoom) {
        // Measured anew in each pass, because the plot area may move when the labels change their
        // width.
        const QRect plot = Shown.PlotArea();
        Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.47, 0.3), At(plot, 0.55, 0.7));
        QCoreApplication::processEvents();
        ExpectLabelsApart(Shown, "zoom " + std::to_string(zoom));
        EXPECT_GE(Packets().Max - Packets().Min,
                  SmallestSpan(Packets().Min, Packets().Max) * (1 - 1e-9));
    }
    for (const int width : {300, 160}) {
        Shown.View->resize(width, 370);
        // A resize may take effect later; checking labels at the old width would prove nothing
        // about the new one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown.View->width() == width; }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ExpectLabelsApart(Shown, "deep zoom, " + std::to_string(width) + " px wide");
    }
    const QRect plot = Shown.PlotArea();
    Drag(Shown.View->viewport(), Qt::LeftButton, At(plot, 0.75, 0.5), At(plot, 0.25, 0.5));
    QCoreApplication::processEvents();
    ExpectLabelsApart(Shown, "full view, 160 px wide");
}

TEST_F(ChartView, RightDragPansWithTheMouse)
{
    const QRect plot = Shown.PlotArea();
    // A quarter of the plot is 2 packets wide and 0.5 runs high, so the view moves to about 1 to 9
    // and 0.5 to 2.5. Only the direction and the unchanged spans are checked.
    Drag(Shown.View->viewport(), Qt::RightButton, At(plot, 0.5, 0.5), At(plot, 0.75, 0.25));
    // The content follows the mouse right and up: smaller packet and run
    // counts come into view, over the same spans.
    EXPECT_LT(Packets().Min, 3);
    EXPECT_NEAR(Packets().Max - Packets().Min, 8, 1e-9);
    EXPECT_LT(Runs().Min, 1);
    EXPECT_NEAR(Runs().Max - Runs().Min, 2, 1e-9);
}

// Doesn't use the fixture, which would fill the chart; here the axes keep their initial ranges
// through both kinds of drag.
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
