/*
 * Checks the arithmetic behind axis ticks without showing a chart. One function picks a round
 * interval for a span, one steps to the next coarser interval, and one grows the interval until
 * labels fit a length in pixels. An interval travels with the number of decimals its labels show,
 * so the tables compare both. Label widths come from a function passed in, which keeps the results
 * independent of fonts.
 */
#include "presentation/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The interval may be off by a few units in the last place, as values like 2e-7 have no exact
// binary form; the decimals must match exactly.
void ExpectTicks(const TAxisTicks& actual, const TAxisTicks& expected, const std::string& what)
{
    EXPECT_DOUBLE_EQ(actual.Interval, expected.Interval) << what;
    EXPECT_EQ(actual.Decimals, expected.Decimals) << what;
}

TEST(AxisTicks, AtMostFiveRoundIntervalsWholeFromASpanOfTwo)
{
    // A span of 10 holds five intervals of 2; 10.5 would need 5.25 of them and so gets 5.
    const struct {
        double Span;
        TAxisTicks Ticks;
    } cases[] = {
        {8, {2, 0}},         // the worked example's packets, 3 to 11
        {10, {2, 0}},        {10.5, {5, 0}},     {25, {5, 0}},      {999, {200, 0}},
        {1000, {200, 0}},    {1001, {500, 0}},   {4000, {1000, 0}}, {5, {1, 0}},
        {2, {1, 0}},         // 0.5 would do, but counts are whole
        {1.99, {0.5, 1}},    {1, {0.2, 1}},      {0.5, {0.1, 1}},   {0.01, {0.002, 3}},
        {0.3, {0.1, 1}},     {1e-6, {2e-7, 7}},  {1.5e-5, {5e-6, 6}},
        {0, {1, 0}},         {-3, {1, 0}},       // no range: a harmless default
    };
    for (const auto& [span, ticks] : cases)
        ExpectTicks(RoundTicks(span), ticks, "span " + std::to_string(span));
}

// From a 5 to the next power of ten a fraction loses one decimal: 0.5 with one becomes 1 with
// none.
TEST(AxisTicks, CoarserStepsGoOneTwoFiveTen)
{
    const struct {
        TAxisTicks From;
        TAxisTicks To;
    } cases[] = {
        {{1, 0}, {2, 0}},         {{2, 0}, {5, 0}},          {{5, 0}, {10, 0}},
        {{200, 0}, {500, 0}},     {{0.2, 1}, {0.5, 1}},      {{0.5, 1}, {1, 0}},
        {{5e-7, 7}, {1e-6, 6}},   {{0.001, 3}, {0.002, 3}},
    };
    for (const auto& [from, to] : cases)
        ExpectTicks(CoarserTicks(from), to, "from " + std::to_string(from.Interval));
}

// Labels 7 pixels per character, 14 pixels apart at least.
TEST(AxisTicks, GrowUntilNeighbouringLabelsKeepApart)
{
    const auto sevenPerCharacter = [](const QString& label) { return 7.0 * label.size(); };
    // Ticks are Length / (Max - Min) * interval apart. At 112 px an interval of 2 gives 112 / 8 *
    // 2 = 28 px, just enough for "10" and its gap; at 111 px it gives 27.75, so 5 follows.
    const struct {
        const char* Name;
        double Min;
        double Max;
        double Length;
        TAxisTicks Ticks;
    } cases[] = {
        {"worked example, wide", 3, 11, 480, {2, 0}},
        {"worked example, not laid out", 3, 11, 0, {2, 0}},
        // "10" needs 14 + 14 pixels: 2 gives 10 px, 5 gives 25 px.
        {"worked example, 40 px", 3, 11, 40, {10, 0}},
        {"worked example, 112 px", 3, 11, 112, {2, 0}},
        {"worked example, 111 px", 3, 11, 111, {5, 0}},
        // "1000.0" is 42 px, so 56 px between ticks.
        {"one packet at 1000, wide", 1000, 1001, 480, {0.2, 1}},
        {"one packet at 1000, 200 px", 1000, 1001, 200, {0.5, 1}},
        {"one packet at 1000, 80 px", 1000, 1001, 80, {1, 0}},
        // A deep zoom: "1380.125000" is 77 px.
        {"deep zoom, wide", 1380.125, 1380.125 + std::ldexp(1.0, -16), 480, {5e-6, 6}},
        {"deep zoom, 200 px", 1380.125, 1380.125 + std::ldexp(1.0, -16), 200, {1e-5, 5}},
        {"negative to positive", -1, 1, 480, {1, 0}},
        {"a single tick is left", 3, 11, 1, {10, 0}},
    };
    for (const auto& [name, min, max, length, ticks] : cases)
        ExpectTicks(FittingTicks(min, max, length, 14, sevenPerCharacter), ticks, name);
}

TEST(AxisTicks, LabelsShowTheDecimalsInPlainDigits)
{
    EXPECT_EQ(TickLabel(1380.1312396, 7), "1380.1312396");
    EXPECT_EQ(TickLabel(1000, 0), "1000");
    EXPECT_EQ(TickLabel(-0.5, 1), "-0.5");
    EXPECT_EQ(TickLabel(123456789, 0), "123456789");
}

// The bound is 1e-9 of the larger magnitude, which counts as 1 at least.
TEST(AxisTicks, SmallestSpanGrowsWithTheValues)
{
    EXPECT_DOUBLE_EQ(SmallestSpan(0, 0.5), 1e-9);
    EXPECT_DOUBLE_EQ(SmallestSpan(1380, 1381), 1381e-9);
    EXPECT_DOUBLE_EQ(SmallestSpan(-2000, 3), 2000e-9);
}

} // namespace
