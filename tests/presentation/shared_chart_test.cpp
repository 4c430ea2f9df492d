// What every window draws the same way: the chart's points and ranges, the
// ticks of its axes and the error dialog's texts.
#include "presentation/distribution_points.h"
#include "presentation/error_text.h"
#include "presentation/tick_steps.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A packet count that no run needed gets no point, hence the jump from 8 to 11. The ranges are
// lowest and highest packet count, then lowest and highest number of runs.
TEST(DistributionPoints, WorkedExampleGivesSevenPointsAndTheirRanges)
{
    const std::vector<TChartPoint> points = DistributionPoints(WorkedExampleResult.Histogram);
    const std::vector<TChartPoint> expected{{3, 2}, {4, 1}, {5, 3}, {6, 3},
                                            {7, 1}, {8, 1}, {11, 1}};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(DataRanges(points), (TChartRanges{3, 11, 1, 3}));
}

// An axis whose lowest and highest value coincide is widened by 1 on both sides, since it would
// have no extent otherwise: the single point (4, 7) gives 3 to 5 and 6 to 8. Without points both
// axes run from -1 to 1. In the last case only the vertical axis needs widening.
TEST(DistributionPoints, DegenerateHistogramsWidenTheirAxes)
{
    struct TCase {
        std::vector<std::int32_t> Histogram;
        std::vector<TChartPoint> Points;
        TChartRanges Ranges;
    };
    const std::vector<TCase> cases{
        {{}, {}, {-1, 1, -1, 1}},
        {{0, 0, 0}, {}, {-1, 1, -1, 1}},
        {{5, -2, 0}, {{0, 5}}, {-1, 1, 4, 6}}, // no point for a negative count
        {{0, 0, 0, 0, 7}, {{4, 7}}, {3, 5, 6, 8}},
        {{0, 4, 0, 4}, {{1, 4}, {3, 4}}, {1, 3, 3, 5}},
    };
    for (const TCase& c : cases) {
        const std::vector<TChartPoint> points = DistributionPoints(c.Histogram);
        EXPECT_EQ(points, c.Points);
        EXPECT_EQ(DataRanges(points), c.Ranges);
    }
}

TEST(TickSteps, ValuesAreTheMultiplesWithinTheRange)
{
    // The ends of the range get ticks only if they are multiples themselves: with an interval of
    // 2, neither 3 nor 11 is one.
    EXPECT_EQ(TickValues(3, 11, {2, 0}), (std::vector<double>{4, 6, 8, 10}));
    EXPECT_EQ(TickValues(-1, 1, {0.5, 1}), (std::vector<double>{-1, -0.5, 0, 0.5, 1}));
    // In doubles 0.3 / 0.1 comes out just below 3, so plainly rounding down would drop the tick at
    // 0.3.
    EXPECT_EQ(TickValues(0.1, 0.3, {0.1, 1}).size(), 3u) << "ends on ticks despite rounding";
    // A reversed range and an interval of 0 both give no ticks; the latter has no multiples to
    // step through.
    EXPECT_TRUE(TickValues(5, 4, {1, 0}).empty());
    EXPECT_TRUE(TickValues(0, 1, {0, 0}).empty());
}

TEST(TickSteps, LabelsUseADecimalPointAndTheIntervalsDecimals)
{
    EXPECT_EQ(TickText(1000, 0), "1000");
    EXPECT_EQ(TickText(-0.5, 1), "-0.5");
    EXPECT_EQ(TickText(0.25, 2), "0.25");
    // Wide labels on a short axis: the interval grows until they fit.
    const TAxisTicks ticks = FittingTickSteps(0, 1000, 100, 10, [](const std::string& label) {
        // Ten pixels per character makes "1000" 40 px wide.
        return 10.0 * static_cast<double>(label.size());
    });
    // On 100 px for 0 to 1000, an interval of 200 leaves 20 px per label, while 500 leaves 50 px
    // and is enough.
    EXPECT_EQ(ticks.Interval, 500);
}

// A period is added only where the message does not end with one already. An empty message gets
// none, so the text then starts with the line breaks of the fixed part.
TEST(ErrorText, MessageGetsOnePeriodThenTheTwoFixedLines)
{
    const std::string tail =
        "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
    EXPECT_EQ(ErrorDialogText("\"\" is an invalid integer"), "\"\" is an invalid integer." + tail);
    EXPECT_EQ(ErrorDialogText("Schon fertig."), "Schon fertig." + tail);
    EXPECT_EQ(ErrorDialogText(""), tail);
    EXPECT_EQ(std::string(ErrorOkButton), "&OK");
    EXPECT_EQ(std::string(ErrorAbortButton), "Abort");
}
