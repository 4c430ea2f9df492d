// The test of rarity: its statistics against hand-computed values, against
// packets drawn with a known factor and with equal odds, and its text.
#include "core/forecast/rarity_test.h"
#include "core/forecast/rarity_text.h"
#include "core/planning/plan_random.h"
#include "core/text/decimal_text.h"
#include "tests/core/forecast/rarity_promoted.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TSectionDraw {
    std::string Name;
    std::int32_t Pictures = 0;
    double Factor = 1;
};

// The sections' counts in `packets` packets of `packet` different
// pictures: a slot draws a picture uniformly, keeps it with probability
// factor / largest factor and draws again when it is rejected or already
// in the packet, which gives the album's law of odds proportional to the
// factors among the pictures not yet in the packet.
std::vector<TRaritySectionInput> DrawPackets(const std::vector<TSectionDraw>& sections,
                                             std::int32_t packet, std::int64_t packets,
                                             std::uint64_t seed)
{
    std::vector<std::size_t> sectionOf;
    std::vector<double> factor;
    double largest = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        sectionOf.insert(sectionOf.end(), static_cast<std::size_t>(sections[s].Pictures), s);
        factor.insert(factor.end(), static_cast<std::size_t>(sections[s].Pictures), sections[s].Factor);
        largest = std::max(largest, sections[s].Factor);
    }
    std::vector<TRaritySectionInput> counts;
    for (const TSectionDraw& s : sections)
        counts.push_back({s.Name, s.Pictures, 0});
    TPlanRandom random(seed, 0);
    const auto album = static_cast<std::uint32_t>(sectionOf.size());
    std::vector<std::int64_t> inPacket(album, -1);
    for (std::int64_t p = 0; p < packets; ++p) {
        for (std::int32_t slot = 0; slot < packet;) {
            const std::uint32_t picture = random.Below(album);
            if (inPacket[picture] == p || random.Unit() * largest >= factor[picture])
                continue;
            inPacket[picture] = p;
            ++counts[sectionOf[picture]].Drawn;
            ++slot;
        }
    }
    return counts;
}

}  // namespace

// Two halves, 60 against 40 of 100 pictures drawn: chi-square (60 - 50)^2 /
// 50 + (40 - 50)^2 / 50 = 4, p = 0.0455 with one degree of freedom; the
// factor 60 / 40 = 1.5; the exact 95 % interval of the share 60 / 100 is
// 0.4972 .. 0.6967 (as every statistics package gives it), so the factor
// lies in 0.4972 / 0.5028 .. 0.6967 / 0.3033.
TEST(RarityTest, TwoSectionsByHand)
{
    const TRarityReport report = TestRarity({{"A", 50, 60}, {"B", 50, 40}}, 20);
    EXPECT_EQ(report.Packets, 20);
    EXPECT_EQ(report.Drawn, 100);
    EXPECT_EQ(report.DegreesOfFreedom, 1);
    EXPECT_NEAR(report.ChiSquare, 4, 1e-12);
    EXPECT_NEAR(report.PValue, 0.0455003, 1e-6);
    EXPECT_TRUE(report.EnoughData);
    ASSERT_EQ(report.Sections.size(), 2u);
    const TSectionRarity& a = report.Sections[0];
    EXPECT_EQ(a.Name, "A");
    EXPECT_EQ(a.Drawn, 60);
    EXPECT_NEAR(a.Expected, 50, 1e-12);
    EXPECT_NEAR(a.ChiSquare, 4, 1e-12);
    EXPECT_NEAR(a.PValue, 0.0455003, 1e-6);
    EXPECT_NEAR(a.Factor, 1.5, 1e-12);
    EXPECT_NEAR(a.FactorLow, 0.4972092 / (1 - 0.4972092), 1e-5);
    EXPECT_NEAR(a.FactorHigh, 0.6967052 / (1 - 0.6967052), 1e-5);
    EXPECT_TRUE(a.EnoughData);
    // B is A seen from the other side.
    const TSectionRarity& b = report.Sections[1];
    EXPECT_NEAR(b.Factor, 1 / a.Factor, 1e-12);
    EXPECT_NEAR(b.FactorLow, 1 / a.FactorHigh, 1e-9);
    EXPECT_NEAR(b.FactorHigh, 1 / a.FactorLow, 1e-9);
}

// Three sections of 10, 30 and 60 pictures with 15, 25 and 60 of 100
// drawn: expected 10, 30, 60; overall chi-square 25 / 10 + 25 / 30 + 0 =
// 3.3333 with 2 degrees of freedom, p = exp(-3.3333 / 2) = 0.1889. The
// first against the rest: 25 / 10 + 25 / 90 = 2.7778. The factor of the
// first: 15 / 85 * 90 / 10 = 1.5882.
TEST(RarityTest, OverallTestHasSectionsLessOneDegreesOfFreedom)
{
    const TRarityReport report = TestRarity({{"A", 10, 15}, {"B", 30, 25}, {"C", 60, 60}}, 25);
    EXPECT_EQ(report.DegreesOfFreedom, 2);
    EXPECT_NEAR(report.ChiSquare, 10.0 / 3, 1e-12);
    EXPECT_NEAR(report.PValue, std::exp(-10.0 / 6), 1e-12);
    EXPECT_NEAR(report.Sections[0].ChiSquare, 2.5 + 25.0 / 90, 1e-12);
    EXPECT_NEAR(report.Sections[0].Factor, 15.0 / 85 * 9, 1e-12);
    EXPECT_NEAR(report.Sections[2].ChiSquare, 0, 1e-12);
    EXPECT_NEAR(report.Sections[2].PValue, 1, 1e-12);
}

// Enough data needs an expectation of at least 5 on both sides of a
// section, and in every section for the overall test.
TEST(RarityTest, EnoughDataAtFiveExpectedOnBothSides)
{
    // 10 of 100 pictures, 50 drawn: expected 5 and 45.
    const TRarityReport atFive = TestRarity({{"A", 10, 5}, {"B", 90, 45}}, 10);
    EXPECT_TRUE(atFive.Sections[0].EnoughData);
    EXPECT_TRUE(atFive.EnoughData);
    // 49 drawn: expected 4.9 for A.
    const TRarityReport below = TestRarity({{"A", 10, 5}, {"B", 90, 44}}, 10);
    EXPECT_FALSE(below.Sections[0].EnoughData);
    EXPECT_FALSE(below.Sections[1].EnoughData);  // its rest, A, expects too few
    EXPECT_FALSE(below.EnoughData);
    EXPECT_EQ(MorePacketsNeeded(atFive), 0);
    // 4.9 pictures per packet; 50 pictures need 11 packets, 1 more.
    EXPECT_EQ(MorePacketsNeeded(below), 1);
}

// Nothing to compare: one section, or no picture drawn.
TEST(RarityTest, NothingToCompare)
{
    const TRarityReport one = TestRarity({{"Alles", 50, 200}}, 40);
    EXPECT_EQ(one.DegreesOfFreedom, 0);
    EXPECT_EQ(one.PValue, 1);
    EXPECT_FALSE(one.EnoughData);
    EXPECT_EQ(one.Sections[0].Factor, 1);
    EXPECT_EQ(one.Sections[0].PValue, 1);
    EXPECT_EQ(RarityText(one), "Das Album hat nur einen Teil, es gibt nichts zu vergleichen.");

    const TRarityReport none = TestRarity({{"A", 10, 0}, {"B", 20, 0}}, 0);
    EXPECT_EQ(none.PValue, 1);
    EXPECT_FALSE(none.EnoughData);
    EXPECT_EQ(none.Sections[0].FactorHigh, std::numeric_limits<double>::infinity());
    EXPECT_EQ(MorePacketsNeeded(none), -1);
    EXPECT_EQ(RarityText(none), "A: Noch zu wenige Tüten, um das zu sagen.\n"
                                "B: Noch zu wenige Tüten, um das zu sagen.\n"
                                "Insgesamt: Noch zu wenige Tüten, um das zu sagen.");
}

TEST(RarityTest, RefusesSectionsThatCannotBeCounted)
{
    EXPECT_THROW(TestRarity({{"A", 0, 0}, {"B", 10, 3}}, 1), ERarityError);
    EXPECT_THROW(TestRarity({{"A", 5, -1}, {"B", 10, 3}}, 1), ERarityError);
    EXPECT_THROW(TestRarity({{"A", 5, 1}, {"B", 10, 3}}, -1), ERarityError);
}

// Packets where one section turns up half as often: the test rejects
// equal odds, for the section and overall, every time, and the 95 %
// interval holds 0.5 in about 38 of 40 albums (fewer than 34 would happen
// by chance a few times in a thousand).
TEST(RarityTest, FindsAKnownFactor)
{
    int covered = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<TRaritySectionInput> counts = DrawPackets(
            {{"Glitzer 1-20", 20, 0.5}, {"1-40", 40, 1}, {"41-80", 40, 1}}, 5, 3000, seed);
        const TRarityReport report = TestRarity(counts, 3000);
        const TSectionRarity& rare = report.Sections[0];
        EXPECT_TRUE(rare.EnoughData);
        covered += rare.FactorLow < 0.5 && 0.5 < rare.FactorHigh;
        EXPECT_GT(rare.FactorLow, 0.4);
        EXPECT_LT(rare.FactorHigh, 0.6);
        EXPECT_LT(rare.PValue, 1e-6);
        EXPECT_LT(report.PValue, 1e-6);
        EXPECT_EQ(RarityText(report).rfind("Glitzer 1-20 kommt seltener vor: etwa 0,", 0), 0u);
    }
    EXPECT_GE(covered, 34);
}

// Equal odds: at the 5 % level a false alarm in about 2 of 40 albums;
// more than 7 would happen by chance about once in a thousand.
TEST(RarityTest, EqualOddsRarelyRaiseAnAlarm)
{
    int sectionAlarms = 0, overallAlarms = 0;
    for (std::uint64_t seed = 100; seed < 140; ++seed) {
        const std::vector<TRaritySectionInput> counts =
            DrawPackets({{"A", 10, 1}, {"B", 30, 1}, {"C", 60, 1}}, 5, 200, seed);
        const TRarityReport report = TestRarity(counts, 200);
        ASSERT_TRUE(report.EnoughData);
        sectionAlarms += report.Sections[0].PValue < 0.05;
        overallAlarms += report.PValue < 0.05;
    }
    EXPECT_LE(sectionAlarms, 7);
    EXPECT_LE(overallAlarms, 7);
}

// Albums of 51 sections with equal odds: tested one by one at 5 %, most
// albums would show some "rare" section by chance alone; adjusted for the
// number of tests, an alarm anywhere in the album stays near 5 % (10 of
// 200 expected; more than 20 would happen by chance about once in a
// thousand).
TEST(RarityTest, ManySectionsOfEqualOddsRarelyRaiseAnyAlarm)
{
    std::vector<TSectionDraw> album;
    for (int s = 0; s < 51; ++s)
        album.push_back({"T" + std::to_string(s), 20, 1});
    int albumsWithAlarm = 0, albumsWithUncorrectedAlarm = 0;
    for (std::uint64_t seed = 1000; seed < 1200; ++seed) {
        const TRarityReport report = TestRarity(DrawPackets(album, 5, 300, seed), 300);
        ASSERT_TRUE(report.EnoughData);
        ASSERT_EQ(report.Tests, 52);
        bool alarm = report.AdjustedPValue < RaritySignificance;
        bool uncorrected = false;
        for (const TSectionRarity& section : report.Sections) {
            alarm = alarm || section.Verdict == TRarityVerdict::Rarer
                    || section.Verdict == TRarityVerdict::MoreFrequent;
            uncorrected = uncorrected || section.PValue < RaritySignificance;
        }
        albumsWithAlarm += alarm;
        albumsWithUncorrectedAlarm += uncorrected;
        if (!alarm) {
            EXPECT_EQ(RarityText(report).find(" kommt seltener vor"), std::string::npos);
            EXPECT_EQ(RarityText(report).find(" kommt häufiger vor"), std::string::npos);
        }
    }
    EXPECT_LE(albumsWithAlarm, 20);
    // The fixture is one where testing each section alone cries wolf.
    EXPECT_GE(albumsWithUncorrectedAlarm, 150);
}

// Among the same 51 sections, one that turns up half as often is still
// found in every album of 1,500 packets, and nothing else is called rare.
TEST(RarityTest, ManySectionsStillFindARealFactor)
{
    std::vector<TSectionDraw> album{{"Glitzer", 20, 0.5}};
    for (int s = 1; s < 51; ++s)
        album.push_back({"T" + std::to_string(s), 20, 1});
    int othersFlagged = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const TRarityReport report = TestRarity(DrawPackets(album, 5, 1500, seed), 1500);
        EXPECT_EQ(report.Sections[0].Verdict, TRarityVerdict::Rarer);
        EXPECT_LT(report.Sections[0].AdjustedPValue, 0.001);
        EXPECT_EQ(RarityText(report).rfind("Glitzer kommt seltener vor: etwa 0,", 0), 0u);
        for (std::size_t s = 1; s < report.Sections.size(); ++s)
            othersFlagged += report.Sections[s].Verdict != TRarityVerdict::Unremarkable;
    }
    EXPECT_LE(othersFlagged, 3);
}

// Holm's adjustment by hand: p-values 0.01, 0.04, 0.03, 0.005 of four
// sections with enough data (a fifth has too few, the overall test too):
// sorted, 0.005 * 4 = 0.02, 0.01 * 3 = 0.03, 0.03 * 2 = 0.06, 0.04 * 1 =
// 0.04, raised to 0.06 to keep the order.
TEST(RarityTest, HolmAdjustsForTheTestsMade)
{
    TRarityReport report;
    for (const double p : {0.01, 0.04, 0.03, 0.005, 0.0001}) {
        TSectionRarity section;
        section.PValue = p;
        section.EnoughData = p > 0.001;
        section.FactorLow = 0.2;
        section.FactorHigh = 0.8;
        report.Sections.push_back(section);
    }
    report.PValue = 0.0001;
    AdjustForTests(report);
    EXPECT_EQ(report.Tests, 4);
    const std::vector<double> adjusted{0.03, 0.06, 0.06, 0.02, 1};
    const std::vector<TRarityVerdict> verdicts{TRarityVerdict::Rarer, TRarityVerdict::Unremarkable,
                                               TRarityVerdict::Unremarkable, TRarityVerdict::Rarer,
                                               TRarityVerdict::TooFew};
    for (std::size_t s = 0; s < adjusted.size(); ++s) {
        EXPECT_NEAR(report.Sections[s].AdjustedPValue, adjusted[s], 1e-12) << s;
        EXPECT_EQ(report.Sections[s].Verdict, verdicts[s]) << s;
    }
    EXPECT_EQ(report.AdjustedPValue, 1);  // not tested

    // Two sections are one comparison, however it is seen.
    const TRarityReport two = TestRarity({{"A", 50, 70}, {"B", 50, 30}}, 20);
    EXPECT_EQ(two.Tests, 1);
    EXPECT_EQ(two.Sections[0].AdjustedPValue, two.PValue);
    EXPECT_EQ(two.Sections[1].AdjustedPValue, two.PValue);
    EXPECT_EQ(two.AdjustedPValue, two.PValue);
    EXPECT_EQ(two.Sections[0].Verdict, TRarityVerdict::MoreFrequent);
    EXPECT_EQ(two.Sections[1].Verdict, TRarityVerdict::Rarer);
    // 60 against 40: p = 0.0455, but the exact interval of the factor
    // holds 1, so neither is called rarer or more frequent.
    const TRarityReport close = TestRarity({{"A", 50, 60}, {"B", 50, 40}}, 20);
    EXPECT_LT(close.Sections[0].AdjustedPValue, RaritySignificance);
    EXPECT_LT(close.Sections[0].FactorLow, 1);
    EXPECT_EQ(close.Sections[0].Verdict, TRarityVerdict::Unremarkable);
    EXPECT_EQ(close.Sections[1].Verdict, TRarityVerdict::Unremarkable);
}

// A verdict needs both a small adjusted p-value and an interval that
// leaves out 1; the JSON's words for each.
TEST(RarityTest, VerdictNeedsTheIntervalToLeaveOutOne)
{
    struct TCase {
        double P, Low, High;
        bool Enough;
        TRarityVerdict Verdict;
        std::string Word;
    };
    const std::vector<TCase> cases{
        {0.01, 0.3, 0.8, true, TRarityVerdict::Rarer, "seltener"},
        {0.01, 1.2, 2.0, true, TRarityVerdict::MoreFrequent, "häufiger"},
        {0.01, 0.9, 1.3, true, TRarityVerdict::Unremarkable, "unauffällig"},   // holds 1
        {0.01, 0.5, 1.0, true, TRarityVerdict::Unremarkable, "unauffällig"},   // reaches 1
        {0.06, 0.3, 0.8, true, TRarityVerdict::Unremarkable, "unauffällig"},   // p too large
        {0.0001, 0.3, 0.8, false, TRarityVerdict::TooFew, "zu wenige Tüten"},
    };
    for (const TCase& c : cases) {
        TRarityReport report;
        TSectionRarity section;
        section.PValue = c.P;
        section.FactorLow = c.Low;
        section.FactorHigh = c.High;
        section.EnoughData = c.Enough;
        report.Sections = {section, TSectionRarity{}, TSectionRarity{}};
        AdjustForTests(report);
        EXPECT_EQ(report.Sections[0].Verdict, c.Verdict) << c.P << " " << c.Low << " " << c.High;
        EXPECT_EQ(VerdictWord(report.Sections[0].Verdict), c.Word);
    }
}

TEST(RarityTest, TextSaysWhatItFound)
{
    TRarityReport report;
    report.Packets = 400;
    report.Drawn = 2800;
    report.EnoughData = true;
    report.PValue = 0.0004;
    TSectionRarity rare;
    rare.Name = "Glitzer 1-50";
    rare.Pictures = 50;
    rare.PValue = 0.001;
    rare.Factor = 0.4809;
    rare.FactorLow = 0.41;
    rare.FactorHigh = 0.555;
    rare.EnoughData = true;
    TSectionRarity common = rare;
    common.Name = "MEX 1-20";
    common.Pictures = 20;
    common.PValue = 0.0123;
    common.Factor = 1.8;
    common.FactorLow = 1.2;
    common.FactorHigh = std::numeric_limits<double>::infinity();
    TSectionRarity calm = rare;
    calm.Name = "1-900";
    calm.Pictures = 900;
    calm.PValue = 0.52;
    calm.Factor = 0.97;
    calm.FactorLow = 0.8;
    calm.FactorHigh = 1.125;
    TSectionRarity few = rare;
    few.Name = "00";
    few.Pictures = 1;
    few.EnoughData = false;
    report.Sections = {rare, common, calm, few};
    AdjustForTests(report);
    // "00" holds 1 of 971 pictures: 5 / (1 / 971) = 4855 pictures, at 7 a
    // packet 694 packets, 294 more.
    EXPECT_EQ(RarityText(report),
              "Glitzer 1-50 kommt seltener vor: etwa 0,48-mal so oft wie die übrigen "
              "(95 %: 0,41 bis 0,56), p = 0,001, berichtigt 0,003.\n"
              "MEX 1-20 kommt häufiger vor: etwa 1,80-mal so oft wie die übrigen "
              "(95 %: 1,20 bis unbegrenzt), p = 0,012, berichtigt 0,025.\n"
              "1-900 kommt nicht erkennbar seltener oder häufiger vor: etwa 0,97-mal so oft wie "
              "die übrigen (95 %: 0,80 bis 1,13), p = 0,520, berichtigt 0,520.\n"
              "00: Noch zu wenige Tüten, um das zu sagen (etwa 294 weitere nötig).\n"
              "Insgesamt kommen die Teile unterschiedlich oft vor, p < 0,001, berichtigt 0,002.\n"
              "Berichtigt für 4 Prüfungen zugleich (Holm): Bei gleichen Chancen schlägt der Zufall "
              "allein in höchstens etwa 5 % der Alben irgendwo Alarm.");
    report.PValue = 0.2;
    AdjustForTests(report);
    EXPECT_NE(RarityText(report).find("Insgesamt kein Hinweis, dass ein Teil seltener oder häufiger "
                                      "vorkommt, p = 0,200, berichtigt 0,400."),
              std::string::npos);
    report.EnoughData = false;
    AdjustForTests(report);
    EXPECT_NE(RarityText(report).find("Insgesamt: Noch zu wenige Tüten, um das zu sagen (etwa 294 "
                                      "weitere nötig)."),
              std::string::npos);
}

// How many more packets a section needs, in the right number: "00" holds 1
// of 971 pictures, so 694 packets of 7 give it enough.
TEST(RarityTest, TextCountsThePacketsStillNeeded)
{
    const struct {
        std::int64_t Packets;
        const char* Text;
    } cases[] = {
        {693, "00: Noch zu wenige Tüten, um das zu sagen (etwa 1 weitere Tüte nötig)."},
        {692, "00: Noch zu wenige Tüten, um das zu sagen (etwa 2 weitere nötig)."},
        {0, "00: Noch zu wenige Tüten, um das zu sagen."},
    };
    for (const auto& c : cases) {
        TRarityReport report;
        report.Packets = c.Packets;
        report.Drawn = c.Packets * 7;
        TSectionRarity few;
        few.Name = "00";
        few.Pictures = 1;
        TSectionRarity rest = few;
        rest.Name = "1-970";
        rest.Pictures = 970;
        report.Sections = {few, rest};
        AdjustForTests(report);
        EXPECT_NE(RarityText(report).find(c.Text), std::string::npos) << RarityText(report);
    }
}

// The figures printed from a report computed in double are those of
// Boost.Math's default, long double inside: on small and large counts, at
// the edge of significance, with sections never or always drawn.
TEST(RarityTest, DoubleArithmeticPrintsTheSameFiguresAsLongDouble)
{
    const std::vector<std::pair<std::vector<TRaritySectionInput>, std::int64_t>> cases = {
        {{{"A", 50, 60}, {"B", 50, 40}}, 20},
        {{{"A", 10, 15}, {"B", 30, 25}, {"C", 60, 60}}, 25},
        {{{"MEX 1-20", 20, 3}, {"GER 1-20", 20, 40}, {"Rest", 940, 1957}}, 400},
        {{{"Glitzer 1-20", 20, 180}, {"Rest", 960, 19820}}, 4000},
        {{{"A", 1, 0}, {"B", 979, 5000}}, 1000},
        {{{"A", 5, 5}, {"B", 5, 0}}, 2},
        {{{"A", 7, 1234567}, {"B", 13, 2291234}, {"C", 20, 3456789}}, 1400000},
        {{{"A", 100, 51}, {"B", 100, 49}, {"C", 100, 72}}, 30},
    };
    for (const auto& [sections, packets] : cases) {
        const TRarityReport report = TestRarity(sections, packets);
        const TRarityReport promoted = PromotedTestRarity(sections, packets);
        SCOPED_TRACE(RarityText(promoted));
        EXPECT_EQ(RarityText(report), RarityText(promoted));
        EXPECT_EQ(RarityText(report), PromotedRarityText(promoted));
        for (std::size_t s = 0; s < report.Sections.size(); ++s) {
            for (const auto& [value, reference] :
                 {std::pair{report.Sections[s].FactorLow, promoted.Sections[s].FactorLow},
                  std::pair{report.Sections[s].FactorHigh, promoted.Sections[s].FactorHigh},
                  std::pair{report.Sections[s].PValue, promoted.Sections[s].PValue}}) {
                if (std::isfinite(reference))
                    EXPECT_EQ(DecimalText(value, 4), DecimalText(reference, 4));
                else
                    EXPECT_EQ(value, reference);
            }
        }
    }
}
