// Reading the planner's texts: the forms a collector types, and where a
// text that cannot be used is reported.
#include "planner/planner_entries.h"

#include <gtest/gtest.h>

namespace {

// A set of texts that reads without a problem: one collector, no ordering and a price for packets
// only. Each test replaces just the texts it is about, so the problems it finds come from those.
TEntryTexts Defaults()
{
    return {.Album = "980", .Packet = "7", .Owned = "0", .Friends = "1", .Rare = {},
            .PacketPrice = "1,00", .OrderPrice = {}, .OrderFee = {}, .Budget = {},
            .Ordering = TOrderMode::None, .Stop = {}, .Cap = {}, .Runs = "10000", .Seed = "1"};
}

TEST(ReadEntries, ReadsMoneyWithCommaPointOrEuroAndLeavesEmptyMoneyUngiven)
{
    TEntryTexts texts = Defaults();
    // Spaces around the amount and the euro sign are dropped, and the comma is the decimal sign,
    // which leaves 0.9.
    texts.PacketPrice = std::string(" 0,90 € ");
    texts.OrderPrice = std::string("0.15");
    texts.OrderFee = std::string("");
    texts.Budget = std::string("300€");
    texts.Cap = std::string("");
    // The largest value of 64 bits, which must be read in full. A detour through a floating-point
    // number would lose its last digits.
    texts.Seed = std::string("18446744073709551615");
    // The dollar sign marks a hexadecimal number, so $A is a count of 10. A comma with nothing
    // before it reads as 0.5.
    texts.Rare = {{"$A", ",5"}};
    const TReadEntries read = ReadEntries(texts);
    // The message is evaluated only when the check fails, and then the list of problems has a
    // first entry to show.
    ASSERT_TRUE(read.Usable()) << read.Problems.front().Message;
    EXPECT_EQ(read.Input.PacketPrice, 0.9);
    EXPECT_EQ(read.Input.OrderPrice, 0.15);
    // Empty money means not given, which differs from a fee of 0.
    EXPECT_FALSE(read.Input.OrderFee.has_value());
    EXPECT_EQ(read.Input.Budget, 300.0);
    EXPECT_FALSE(read.Input.OrderCap.has_value());
    EXPECT_EQ(read.Input.Seed, UINT64_MAX);
    ASSERT_EQ(read.Input.RareClasses.size(), 1u);
    EXPECT_EQ(read.Input.RareClasses[0].Count, 10);
    EXPECT_EQ(read.Input.RareClasses[0].Factor, 0.5);
}

TEST(ReadEntries, ReportsEveryTextThatDoesNotReadAtItsField)
{
    TEntryTexts texts = Defaults();
    // A space inside the number is an error, unlike spaces around an amount.
    texts.Album = std::string("9 80");
    texts.Budget = std::string("1.000.5");
    // One more than the largest 64-bit value. It has to be reported and must not wrap round to 0.
    texts.Seed = std::string("18446744073709551616");
    // The first row is fine and both cells of the second are not, so two problems name row 1. An
    // empty count is an error, although empty money is not.
    texts.Rare = {{"4", "1"}, {"", "x"}};
    texts.Ordering = TOrderMode::StopAt;
    texts.Stop = std::string("viele");
    const TReadEntries read = ReadEntries(texts);
    ASSERT_FALSE(read.Usable());
    std::vector<std::pair<TEntryField, int>> fields;
    for (const TEntryProblem& problem : read.Problems)
        fields.emplace_back(problem.Field, problem.RareRow);
    const std::vector<std::pair<TEntryField, int>> expected = {
        {TEntryField::Album, -1},     {TEntryField::RareCount, 1}, {TEntryField::RareFactor, 1},
        {TEntryField::Budget, -1},    {TEntryField::Stop, -1},     {TEntryField::Seed, -1},
    };
    // The order counts as well as the fields. Row −1 stands for a field outside the table of rare
    // pictures.
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(read.Problems.front().Message, "„9 80“ ist keine ganze Zahl");
}

TEST(ReadEntries, JudgesTheValuesWithThePlanningLibrarysChecks)
{
    TEntryTexts texts = Defaults();
    texts.Packet = std::string("0");
    texts.Friends = std::string("10001");
    // All of these read as numbers and fail only by their value. Each row has one bad cell, so the
    // row numbers 0 and 1 show that the right row is blamed.
    texts.Rare = {{"0", "0,5"}, {"3", "0"}};
    const TReadEntries read = ReadEntries(texts);
    std::vector<std::pair<TEntryField, int>> fields;
    for (const TEntryProblem& problem : read.Problems)
        fields.emplace_back(problem.Field, problem.RareRow);
    const std::vector<std::pair<TEntryField, int>> expected = {
        {TEntryField::Packet, -1},
        {TEntryField::Friends, -1},
        {TEntryField::RareCount, 0},
        {TEntryField::RareFactor, 1},
    };
    EXPECT_EQ(fields, expected);
    const std::vector<TPlanFieldError> library = ValidatePlanInput(read.Input);
    // The loop indexes both lists with one counter, so it may run only when their lengths agree.
    ASSERT_EQ(library.size(), read.Problems.size());
    for (std::size_t i = 0; i < library.size(); ++i)
        EXPECT_EQ(read.Problems[i].Message, library[i].Message);
}

} // namespace

namespace {

// A text that does not read hides only the complaints it would mislead.
TEST(ReadEntries, JudgesTheOtherValuesWhenATextDoesNotRead)
{
    TEntryTexts texts = Defaults();
    texts.Album = std::string("3");
    texts.PacketPrice = std::string("");
    texts.Budget = std::string("viel");
    // The counts add up to 2 + 2 = 4, more than the album's 3, but the first row's factor does not
    // read, so that complaint is held back.
    texts.Rare = {{"2", "x"}, {"2", "0,5"}};
    const TReadEntries read = ReadEntries(texts);
    std::vector<std::pair<TEntryField, int>> fields;
    for (const TEntryProblem& problem : read.Problems)
        fields.emplace_back(problem.Field, problem.RareRow);
    // Not "Für das Budget fehlen die Preise", nor the rare counts' sum of
    // 4 against an album of 3: both stand on a text that did not read.
    const std::vector<std::pair<TEntryField, int>> expected = {
        {TEntryField::RareFactor, 0},
        {TEntryField::Budget, -1},
        {TEntryField::Packet, -1},
    };
    // Texts that do not read come first, then the values that fail their check. The packet of 7
    // from the defaults is too large for an album of 3 and so comes last.
    EXPECT_EQ(fields, expected);
    EXPECT_NE(read.Problems.back().Message.find("(3)"), std::string::npos) << read.Problems.back().Message;
}

} // namespace
