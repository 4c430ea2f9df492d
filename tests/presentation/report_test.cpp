/*
 * Checks the report's text line by line and the rounding of its mean. Most tests write a report
 * into an in-memory memo and compare all of its lines: the packet counts that occurred, the inputs
 * between two empty lines, then mean and mode. The last tests call `RoundedMean` directly, for
 * halves, negative values, large totals and division by zero.
 */
#include "core/errors.h"
#include "presentation/memo_lines.h"
#include "presentation/report.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(Report, WorkedExample)
{
    TStringListMemo memo;
    memo.Lines = {"erg"};
    WriteReport(memo, WorkedExampleInput, WorkedExampleResult);
    EXPECT_EQ(memo.Lines, WorkedExampleReport);
}

TEST(Report, InputsAndModeAsGiven)
{
    TStringListMemo memo;
    // The result holds histogram, total packets, mode and the mode's run count, so the mean is 5 /
    // 5 = 1. Album size 0 and packet size -3 show that the report writes the inputs without
    // judging them.
    WriteReport(memo, {0, -3, 5}, {{0, 5, 0, 0, 0}, 5, 1, 5});
    EXPECT_EQ(memo.Lines, (Lines{"1 Tüten: 5 mal", "", "0 Bilder pro Album", "-3 Bilder pro Tüte",
                                 "5 Simulationsdurchgänge", "", "Im Mittel 1 Tüten bis Album voll",
                                 "Häufigster Wert: 1 Tüten (5-mal)"}));
}

TEST(Report, ZeroRunsKeepFiveLinesAndFail)
{
    TStringListMemo memo;
    memo.Lines = {"typed by the user"};
    // Caught by hand because the message is checked too, and because the memo must be looked at
    // after the failure.
    try {
        WriteReport(memo, {980, 7, 0}, {});
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOp& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
    // The mean of no runs is 0 / 0, which fails only after the lines before it are written; the
    // old text is already gone by then.
    EXPECT_EQ(memo.Lines, (Lines{"", "980 Bilder pro Album", "7 Bilder pro Tüte",
                                 "0 Simulationsdurchgänge", ""}));
}

TEST(Report, SecondReportReplacesTheFirst)
{
    TStringListMemo memo;
    WriteReport(memo, WorkedExampleInput, WorkedExampleResult);
    WriteReport(memo, {1, 1, 3}, {{0, 3, 0}, 3, 1, 3});
    EXPECT_EQ(memo.Lines, (Lines{"1 Tüten: 3 mal", "", "1 Bilder pro Album", "1 Bilder pro Tüte",
                                 "3 Simulationsdurchgänge", "", "Im Mittel 1 Tüten bis Album voll",
                                 "Häufigster Wert: 1 Tüten (3-mal)"}));
    ClearReport(memo);
    EXPECT_TRUE(memo.Lines.empty());
}

// 10445000 / 10000 is 1044.5 and must give 1045, where rounding halves to even would give 1044.
// The last total is odd and just beyond what a double can hold: converted first, it would lose its
// final 1 and the half with it.
TEST(Report, MeanRoundsHalvesAwayFromZero)
{
    struct TCase {
        std::int64_t Total;
        std::int32_t Runs;
        std::int64_t Written;
    };
    const std::vector<TCase> cases = {
        {10445000, 10000, 1045}, {10455000, 10000, 1046}, {10444999, 10000, 1044},
        {10445001, 10000, 1045}, {69, 12, 6},             {5, 2, 3},
        {1, 3, 0},               {9995, 10, 1000},        {-5, 2, -3},
        {5, -2, -3},             {-1, 3, 0},              {0, 7, 0},
        // Beyond 32 bits in all, and beyond double's exact integers.
        {3000000000LL, 2000000, 1500},
        {9007199254740993LL, 2, 4503599627370497LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundedMean(c.Total, c.Runs), c.Written) << c.Total << " / " << c.Runs;

    TStringListMemo memo;
    WriteReport(memo, {980, 7, 2000000}, {{}, 3000000001LL, 1000, 9000});
    // An empty histogram contributes no lines, so the mean is the sixth line, at index 5.
    EXPECT_EQ(memo.Lines.at(5), "Im Mittel 1500 Tüten bis Album voll");
}

// Zero by zero and any other number by zero are told apart, as floating point does with its
// invalid operation and its division by zero.
TEST(Report, DivisionByZeroFailsLikeFloatingPoint)
{
    EXPECT_THROW(RoundedMean(0, 0), EInvalidOp);
    EXPECT_THROW(RoundedMean(4, 0), EZeroDivide);
}

} // namespace
