// The rarity chart's scale: a section measured on too few packets does not
// flatten the others; ticks as close as their labels allow; section labels
// left out rather than cut.
#include "presentation/rarity_axis.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TSectionRarity Section(double factor, double low, double high, bool enoughData)
{
    TSectionRarity section;
    section.Factor = factor;
    section.FactorLow = low;
    section.FactorHigh = high;
    section.EnoughData = enoughData;
    return section;
}

// Ends at 1.3, below the 2.2 that the cases expect as the lowest top, so this section alone does
// not raise the scale.
const TSectionRarity Usual = Section(1, 0.8, 1.3, true);

TEST(RarityAxis, ReachesTheMeasuredSectionsAndCutsWhatLacksData)
{
    // As the upper end of a sparse section, infinity must count as lying above the top without
    // entering the top itself, which stays 2.2 in that case.
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    const struct {
        const char* Name;
        std::vector<TSectionRarity> Sections;
        // The expected tops are 1.1 times the furthest value that counts, and at least 2.2. A
        // measured section counts with its upper end, so 3.7 gives 4.07. A sparse one counts with
        // its factor only, so 3 gives 3.3 although its interval ends at 20, and its pull stops at
        // 4.4, twice the usual scale, for a factor of 30. Even a measured section reaching 600
        // stops at 100.
        double Top;
        bool LastCut;  // the last section reaches above the top
    } cases[] = {
        {"equal odds, all measured", {Usual, Usual, Usual}, 2.2, false},
        {"a measured section three times as frequent", {Usual, Section(3, 2.4, 3.7, true)}, 3.7 * 1.1, false},
        {"a one-picture section's huge interval", {Usual, Usual, Section(1.5, 0.1, 40, false)}, 2.2, true},
        {"an interval without end", {Usual, Section(0.5, 0, Infinite, false)}, 2.2, true},
        {"a sparse factor within twice the scale", {Usual, Section(3, 0.5, 20, false)}, 3.3, true},
        {"a sparse factor far above", {Usual, Section(30, 5, 90, false)}, 4.4, true},
        {"nothing measured yet", {Section(0, 0, 12, false), Section(1.2, 0.1, 9, false)}, 2.2, true},
        {"a measured factor beyond all reason", {Section(500, 400, 600, true)}, 100, true},
    };
    for (const auto& [name, sections, top, lastCut] : cases) {
        EXPECT_NEAR(RarityAxisTop(sections), top, 1e-12) << name;
        // Only the last section is asked, so each case puts the one it is about at the end; the
        // top passed in is the computed one, which ties the two functions together.
        EXPECT_EQ(ReachesAbove(sections.back(), RarityAxisTop(sections)), lastCut) << name;
    }
}

// The spacing is length * interval / top. For 2.2 over 300 px an interval of 0.2 gives 27 px,
// which is accepted. For 100 over 200 px an interval of 10 would give 20 px, which is refused, so
// 20 is chosen with 40 px. Labels 12 px high therefore need clearly more room than their own
// height.
TEST(RarityAxis, TicksKeepALabelsHeightApart)
{
    const struct {
        double Top;
        double Length;
        TAxisTicks Ticks;
    } cases[] = {
        {2.2, 300, {0.2, 1}},  // 27 px apart
        {2.2, 150, {0.5, 1}},  // 0.2 would be 14 px
        {2.2, 60, {1, 0}},
        {2.2, 40, {2, 0}},
        {4.4, 120, {1, 0}},
        {100, 200, {20, 0}},
        {2.2, 5, {5, 0}},      // one tick, at 0
    };
    for (const auto& [top, length, ticks] : cases) {
        const TAxisTicks fitted = FactorTicks(top, length, 12);
        EXPECT_DOUBLE_EQ(fitted.Interval, ticks.Interval) << top << " over " << length << " px";
        EXPECT_EQ(fitted.Decimals, ticks.Decimals) << top << " over " << length << " px";
    }
}

// A step of n keeps every nth label, beginning with the first. With 51 labels a step of 7 would
// show eight of them at 400 / 9 - 16 = 28 px each, too little for 30, so the step becomes 8. If
// even a single label is too wide, the step stops at the number of labels, and no labels at all
// give 1.
TEST(RarityAxis, LabelsAreLeftOutUntilTheRestFitsWhole)
{
    const struct {
        const char* Name;
        std::vector<double> Widths;
        double Length;
        int Step;
    } cases[] = {
        {"four short names", std::vector<double>(4, 40), 400, 1},
        // 400 / 5 - 16 = 64 px each: the long second one must go.
        {"one long name among short ones", {40, 70, 40, 40}, 400, 2},
        // Seven shown of 51: 400 / 8 - 16 = 34 px each.
        {"51 sections", std::vector<double>(51, 30), 400, 8},
        {"none", {}, 400, 1},
        {"not even one fits", {500, 500}, 400, 2},
    };
    for (const auto& [name, widths, length, step] : cases)
        EXPECT_EQ(LabelStep(widths, length, 16), step) << name;
}

// An axis that counts things has no use for fractions: intervals below 1 are raised to 1 and lose
// their decimal, while whole intervals pass through unchanged.
TEST(RarityAxis, CountingTicksAreWhole)
{
    const struct {
        TAxisTicks From;
        TAxisTicks To;
    } cases[] = {{{0.2, 1}, {1, 0}}, {{0.5, 1}, {1, 0}}, {{1, 0}, {1, 0}}, {{5, 0}, {5, 0}}};
    for (const auto& [from, to] : cases) {
        EXPECT_DOUBLE_EQ(WholeTicks(from).Interval, to.Interval);
        EXPECT_EQ(WholeTicks(from).Decimals, to.Decimals);
    }
}

} // namespace
