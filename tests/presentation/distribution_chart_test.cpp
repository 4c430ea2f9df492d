/*
 * Checks how a histogram becomes a chart: the slot index is the packet count on the horizontal
 * axis, the slot's value the number of runs on the vertical one. Most tests inspect the chart's
 * objects, namely series, points, pens and axis ranges. The last one grabs the painted viewport
 * and examines single pixels, which also covers how fill and outline are drawn. Tests reuse one
 * chart for several results where replacing the old data is part of what they check.
 */
#include "tests/presentation/chart_test_support.h"
#include "presentation/distribution_chart.h"
#include "tests/support/window_test_support.h"
#include "tests/support/worked_example.h"

#include <QAreaSeries>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPointer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = QList<QPointF>;
using Histogram = std::vector<std::int32_t>;

const Histogram WorkedExample = WorkedExampleResult.Histogram;

// Only the histogram is filled in; the other fields keep their defaults.
TSimulationResult ResultOf(Histogram histogram)
{
    TSimulationResult result;
    result.Histogram = std::move(histogram);
    return result;
}

TEST(DistributionChart, BeforeAnyDataShowsTwoBareAxesFromMinusOneToOne)
{
    const TShownChart shown;
    QChart& chart = shown.Chart();
    EXPECT_TRUE(chart.series().isEmpty());
    EXPECT_FALSE(chart.legend()->isVisible());
    EXPECT_TRUE(chart.title().isEmpty());
    // Both axes exist before there is data, so the ranges can be read without a series.
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_EQ(AxisRange(chart, orientation), (TAxisRange{-1, 1}));
        const auto* axis = qobject_cast<QValueAxis*>(chart.axes(orientation).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_TRUE(axis->labelsVisible());
        EXPECT_FALSE(axis->isTitleVisible());
        EXPECT_EQ(axis->minorTickCount(), 0);
    }
    EXPECT_EQ(chart.axes(Qt::Vertical).value(0)->alignment(), Qt::AlignLeft);
    EXPECT_EQ(chart.axes(Qt::Horizontal).value(0)->alignment(), Qt::AlignBottom);
}

TEST(DistributionChart, ShowsTheNonZeroSlotsAsOneNavyAreaWithBlackOutline)
{
    const TShownChart shown;
    ShowDistribution(shown.Chart(), ResultOf(WorkedExample));
    // Has to hold before the series is taken below, as first() needs a list that isn't empty.
    ASSERT_EQ(ChartPoints(shown.Chart()), WorkedExampleChartPoints());
    auto* area = qobject_cast<QAreaSeries*>(shown.Chart().series().first());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->color(), QColor(0, 0, 128));
    EXPECT_EQ(area->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(area->pen().color(), QColor(Qt::black));
    EXPECT_EQ(area->pen().style(), Qt::SolidLine);
    EXPECT_EQ(area->pen().widthF(), 1);
    EXPECT_EQ(area->lowerSeries(), nullptr) << "the area reaches down to the plot's bottom";
    EXPECT_FALSE(area->pointLabelsVisible());
    // Both axes must be attached, or the area would not be scaled by the ranges they show.
    EXPECT_EQ(area->attachedAxes().size(), 2);
}

TEST(DistributionChart, AxesSpanExactlyThePlottedValues)
{
    // A range without extent is widened by 1 on both sides: the single point in slot 4 with count
    // 7 gives packets 3 to 5 and runs 6 to 8. With equal counts only the run axis is widened. In
    // the last row, slot 1 with -2 is left out like a zero, so slot 2 with 5 alone sets the
    // ranges.
    const struct {
        const char* Name;
        Histogram Counts;
        TAxisRange Packets;
        TAxisRange Runs;
    } cases[] = {
        {"worked example", WorkedExample, {3, 11}, {1, 3}},
        {"no slots", {}, {-1, 1}, {-1, 1}},
        {"only zeros", {0, 0, 0}, {-1, 1}, {-1, 1}},
        {"one point", {0, 0, 0, 0, 7}, {3, 5}, {6, 8}},
        {"equal counts", {0, 4, 0, 4, 4}, {1, 4}, {3, 5}},
        {"negative count", {0, -2, 5}, {1, 3}, {4, 6}},
    };
    // Shared by all rows, so the rows without points also show that the ranges of the worked
    // example don't linger.
    const TShownChart shown;
    for (const auto& [name, histogram, packets, runs] : cases) {
        ShowDistribution(shown.Chart(), ResultOf(histogram));
        EXPECT_EQ(AxisRange(shown.Chart(), Qt::Horizontal), packets) << name;
        EXPECT_EQ(AxisRange(shown.Chart(), Qt::Vertical), runs) << name;
        // Holds for an empty histogram too: its series has no points but is still there.
        EXPECT_EQ(shown.Chart().series().size(), 1) << name;
    }
}

TEST(DistributionChart, EachCallReplacesTheSeriesAndKeepsNothingOfIt)
{
    const TShownChart shown;
    ShowDistribution(shown.Chart(), ResultOf(WorkedExample));
    // A QPointer turns null when its object is destroyed, so it shows below that the old series is
    // deleted and not merely taken out of the chart.
    const QPointer<QAbstractSeries> first = shown.Chart().series().value(0);
    const auto* firstArea = qobject_cast<QAreaSeries*>(first.data());
    ASSERT_NE(firstArea, nullptr);
    const QPointer<QLineSeries> firstLine = firstArea->upperSeries();
    // Counts what the chart owns with one distribution shown; a higher number after the second
    // call would mean that objects pile up with every result.
    const auto childrenAfterFirst = shown.Chart().children().size();

    ShowDistribution(shown.Chart(), ResultOf({0, 3, 0}));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstLine.isNull()) << "the points go with their series";
    EXPECT_EQ(ChartPoints(shown.Chart()), (Points{{1, 3}}));
    EXPECT_EQ(shown.Chart().children().size(), childrenAfterFirst);
}

// Tells the outline from the fill: navy has a blue of 128 and so is not dark, while black slightly
// blended with its surroundings still is.
bool IsDark(QRgb pixel)
{
    return qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64;
}

// Exact, since the inside of the fill is expected to be one plain colour.
bool IsNavy(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 128;
}

// Painted, the area is navy down to the bottom of the plot area, with a
// black line from every point down to that edge.
TEST(DistributionChart, PaintsDropLinesOverTheNavyArea)
{
    const TShownChart shown;
    ShowDistribution(shown.Chart(), ResultOf(WorkedExample));
    const QImage image = shown.View->viewport()->grab().toImage();
    const QRect plot = shown.PlotArea();

    for (const QPointF point : ChartPoints(shown.Chart())) {
        const QPoint top = shown.PixelOf(point);
        // Starts a little below the point and stops short of the plot's bottom, so that the
        // outline at either end doesn't decide the result.
        for (int y = top.y() + 3; y < plot.bottom() - 2; ++y) {
            // The point's position is rounded to a whole pixel, so the line may lie one column to
            // either side.
            const bool dark = IsDark(image.pixel(top.x() - 1, y)) || IsDark(image.pixel(top.x(), y))
                              || IsDark(image.pixel(top.x() + 1, y));
            ASSERT_TRUE(dark) << "drop line of (" << point.x() << ", " << point.y() << ") at y " << y;
        }
    }
    // Between two points of count 3 the fill is navy down to the plot's
    // bottom, although the lowest plotted count is 1.
    const QPoint between = shown.PixelOf({5.5, 3});
    for (int y = between.y() + 3; y < plot.bottom() - 1; ++y)
        ASSERT_TRUE(IsNavy(image.pixel(between.x(), y))) << "fill at y " << y;
    // From 8 to 11 every count is 1, the lowest: the area has no height.
    const QPoint flat = shown.PixelOf({9.5, 1});
    // Close above the bottom edge, where any fill under these points would show.
    EXPECT_FALSE(IsNavy(image.pixel(flat.x(), plot.bottom() - 3)));
}

} // namespace
