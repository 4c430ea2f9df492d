// The answer's text: it says the plan, marks the lines wanted most, gives
// a group's totals, and says what its figures count, in good German.
#include "planner/plan_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A plan of 980 pictures that stops at 50 missing, with prices and a
// budget; exact unless changed.
TPlanOutcome Ordering()
{
    TPlanOutcome outcome;
    // Everything is filled in by hand and nothing is computed, so the tests pin the wording to
    // figures they know. The figures need not add up: 324.54 packets at 1.00 and 48.3 pictures at
    // 0.20 make 334.20, while the text has to print the stored 336.00.
    TPlanInput& input = outcome.Input;
    input.OrderMode = TOrderMode::StopAt;
    input.StopAtMissing = 50;
    input.PacketPrice = 1.0;
    input.OrderPrice = 0.2;
    input.Budget = 300.0;
    TPlanResult& result = outcome.Result;
    result.StopAtMissing = 50;
    result.OrderCap = 980;
    // The second number is the uncertainty of the mean. At 0 the text prints the mean alone,
    // without ±.
    result.Packets = {324.54, 0};
    result.PacketsStandardDeviation = 45.12;
    result.PacketsMedian = 320;
    result.PacketsQuantiles = {{0.9, 380}, {0.95, 400}, {0.99, 450}};
    result.Ordered = {48.3, 0};
    result.HasCost = true;
    result.Cost = {336.0, 0};
    result.CostMedian = 330;
    // These use the same probabilities as the packet quantiles, because one line of text joins
    // both: at 0.9 it names 380 packets and 390,00 €.
    result.CostQuantiles = {{0.9, 390}, {0.95, 410}, {0.99, 460}};
    result.CostWithoutOrdering = {422.28, 0};
    result.HasCheapestStop = true;
    result.CheapestStopAtMissing = 60;
    // The saving belongs to the cheapest stop at 60 missing, not to this plan's stop at 50. That
    // is why it may exceed 422.28 − 336.00 = 86.28.
    result.CheapestSaving = 88.5;
    result.BudgetProbability = 0.25;
    result.DuplicatesMean = 1234.5;
    result.NextPacketNewMean = 7;
    return outcome;
}

std::vector<std::string> Lines(const TPlanOutcome& outcome)
{
    return ResultLines(outcome);
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so a leading "► " counts. Finding a line without the mark also shows
    // that it is not marked.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

TEST(ResultLines, SayThePlanAndMarkTheMeanAndTheNinetyPercentLine)
{
    const std::vector<std::string> lines = Lines(Ordering());
    SCOPED_TRACE(Joined(lines));
    const auto plan = std::find(lines.begin(), lines.end(),
                                "Plan: Tüten kaufen, bis höchstens 50 Bilder fehlen, dann diese nachbestellen");
    ASSERT_NE(plan, lines.end());
    // The next check reads plan[1], which must not lie past the end when the plan is the last
    // line.
    ASSERT_NE(plan + 1, lines.end());
    EXPECT_EQ(plan[1], "► Im Mittel 324,54 Tüten, dann etwa 48,30 Bilder nachbestellen, zusammen 336,00 €");
    EXPECT_TRUE(Has(lines, "► Mit 90 % Wahrscheinlichkeit reichen 380 Tüten bzw. 390,00 €"));
    EXPECT_TRUE(Has(lines, "Mit 95 % Wahrscheinlichkeit reichen 400 Tüten bzw. 410,00 €"));
    // Exactly two marks, so no further line may gain one unnoticed: the mean and the 90 % line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("►"); }),
              2);
    EXPECT_TRUE(Has(lines, "Er spart im Mittel 88,50 € gegenüber nur Tüten kaufen, was im Mittel "
                           "422,28 € kostet"));
    EXPECT_EQ(Joined(lines).find("±"), std::string::npos) << "an exact answer has no ±";
    EXPECT_TRUE(Has(lines, "Die nächste Tüte bringt im Mittel 7,00 neue Bilder"));

    TPlanOutcome whole = Ordering();
    // Without ordering, the plan line names the full album, and the line of means drops the part
    // about pictures to order.
    whole.Input.OrderMode = TOrderMode::None;
    whole.Result.StopAtMissing = 0;
    whole.Result.Ordered = {0, 0};
    const std::vector<std::string> full = Lines(whole);
    EXPECT_TRUE(Has(full, "Plan: Tüten kaufen, bis das Album voll ist")) << Joined(full);
    EXPECT_TRUE(Has(full, "► Im Mittel 324,54 Tüten, das sind 336,00 €")) << Joined(full);
}

TEST(ResultLines, WithFriendsGiveTheGroupsTotalsAndSayWhatTheNextPacketCounts)
{
    TPlanOutcome outcome = Ordering();
    outcome.Input.Friends = 4;
    outcome.Result.Method = TPlanMethod::Simulation;
    outcome.Result.Runs = 10000;
    outcome.Result.Seed = 7;
    // The text shows 1.96 times the standard error, a 95 % interval: 0.5 becomes ± 0,98 packets
    // and the cost's 0.25 becomes ± 0,49 €.
    outcome.Result.Packets = {100.25, 0.5};
    outcome.Result.Cost = {110.5, 0.25};
    outcome.Result.NextPacketNewMean = 4.24;
    const std::vector<std::string> lines = Lines(outcome);
    SCOPED_TRACE(Joined(lines));
    EXPECT_TRUE(Has(lines, "► Im Mittel 100,25 ± 0,98 Tüten, dann etwa 48,30 Bilder nachbestellen, "
                           "zusammen 110,50 ± 0,49 €"));
    // The stored figures are per collector and the text multiplies them by the 4 friends: 100.25
    // gives 401,00 packets, 48.3 gives 193,20 pictures and 110.5 gives 442,00 €.
    EXPECT_TRUE(Has(lines, "  für alle 4 zusammen: 401,00 Tüten, 193,20 Bilder nachbestellen, 442,00 €"));
    EXPECT_TRUE(Has(lines, "Die nächste Tüte der Gruppe bringt im Mittel 4,24 noch gebrauchte Bilder "
                           "(die noch nicht alle 4 Sammler haben)"));
    // For a group the packet counts pictures that somebody still needs, so the wording for a
    // single collector must not appear as well.
    EXPECT_EQ(Joined(lines).find("neue Bilder"), std::string::npos);
}

TEST(ResultLines, NoEmptyPlusMinusNoNestingTinyChancesAndTheSingular)
{
    TPlanOutcome outcome = Ordering();
    TPlanResult& result = outcome.Result;
    result.Method = TPlanMethod::Simulation;
    result.Runs = 1000;
    // A rounding residue like this is not exactly 0, so a plain test against 0 would still print
    // "± 0,00".
    result.Ordered = {50, 1.0369897460506765e-15};  // every run ordered the same
    // 1.96 × 0.515 is 1.0094, shown as ± 1,01.
    result.CostWithoutOrdering = {422.28, 0.515};
    // No run out of 1000 stayed within the budget. That does not prove it impossible, so the text
    // gives an upper bound instead of 0,00 %.
    result.BudgetProbability = 0;
    result.PacketsMedian = 1;
    // The 90 % line needs the singular noun and verb for 1 packet, while the 95 % line keeps the
    // plural for 2.
    result.PacketsQuantiles = {{0.9, 1}, {0.95, 2}, {0.99, 2}};
    const std::vector<std::string> lines = Lines(outcome);
    const std::string text = Joined(lines);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find("± 0,00"), std::string::npos);
    EXPECT_NE(text.find("dann etwa 50,00 Bilder nachbestellen"), std::string::npos);
    EXPECT_TRUE(Has(lines, "Er spart im Mittel 88,50 € gegenüber nur Tüten kaufen, was im Mittel "
                           "422,28 ± 1,01 € kostet"));
    // An amount followed by a bracket would put one remark inside another, so the comparison with
    // buying packets alone is a clause of its own.
    EXPECT_EQ(text.find("€ ("), std::string::npos);
    EXPECT_TRUE(Has(lines, "Das Budget von 300,00 € reicht mit unter 0,01 % Wahrscheinlichkeit"));
    // This also matches the end of a figure such as 10,00 %, so the outcome here must not contain
    // a round chance of that kind.
    EXPECT_EQ(text.find("0,00 %"), std::string::npos);
    EXPECT_TRUE(Has(lines, "Median: 1 Tüte, 330,00 €"));
    EXPECT_TRUE(Has(lines, "► Mit 90 % Wahrscheinlichkeit reicht 1 Tüte bzw. 390,00 €"));
    EXPECT_TRUE(Has(lines, "Mit 95 % Wahrscheinlichkeit reichen 2 Tüten bzw. 410,00 €"));
}

} // namespace
