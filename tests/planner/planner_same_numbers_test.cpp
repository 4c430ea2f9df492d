// Inputs typed into the window give the numbers of the planning library
// (and of the companion's `plan`) for the same inputs and seed.
#include "core/planning/plan.h"
#include "planner/plan_text.h"
#include "tests/planner/planner_test_support.h"

#include <QChart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Uses exact equality, not a tolerance: both sides should be the same arithmetic on the same
// input. `what` names the figure, because a failure is reported at these lines whichever figure
// was compared.
void ExpectSameMean(const TPlanMean& shown, const TPlanMean& computed, const char* what)
{
    EXPECT_EQ(shown.Mean, computed.Mean) << what;
    EXPECT_EQ(shown.StandardError, computed.StandardError) << what;
}

// The window's answer is the library's, figure by figure, bit for bit.
void ExpectSameResult(const TPlanResult& shown, const TPlanResult& computed)
{
    EXPECT_EQ(shown.Method, computed.Method);
    EXPECT_EQ(shown.Runs, computed.Runs);
    EXPECT_EQ(shown.Seed, computed.Seed);
    EXPECT_EQ(shown.StopAtMissing, computed.StopAtMissing);
    EXPECT_EQ(shown.OrderCap, computed.OrderCap);
    ExpectSameMean(shown.Packets, computed.Packets, "packets");
    EXPECT_EQ(shown.PacketsStandardDeviation, computed.PacketsStandardDeviation);
    EXPECT_EQ(shown.PacketsMedian, computed.PacketsMedian);
    // The loop indexes both lists by the size of `shown`, so a length difference has to stop here.
    // The assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(shown.PacketsQuantiles.size(), computed.PacketsQuantiles.size());
    for (std::size_t i = 0; i < shown.PacketsQuantiles.size(); ++i)
        EXPECT_EQ(shown.PacketsQuantiles[i].Value, computed.PacketsQuantiles[i].Value);
    ExpectSameMean(shown.Ordered, computed.Ordered, "ordered");
    // The money figures are compared even when there is no cost, as in the third typed case. Both
    // sides must then hold the same values, and not NaN, which never equals itself.
    EXPECT_EQ(shown.HasCost, computed.HasCost);
    ExpectSameMean(shown.Cost, computed.Cost, "cost");
    EXPECT_EQ(shown.CostMedian, computed.CostMedian);
    ExpectSameMean(shown.CostWithoutOrdering, computed.CostWithoutOrdering, "without ordering");
    // An optional: two empty ones count as equal, an empty and a filled one do not.
    EXPECT_EQ(shown.BudgetProbability, computed.BudgetProbability);
    EXPECT_EQ(shown.CheapestStopAtMissing, computed.CheapestStopAtMissing);
    EXPECT_EQ(shown.CheapestSaving, computed.CheapestSaving);
    EXPECT_EQ(shown.DuplicatesMean, computed.DuplicatesMean);
    EXPECT_EQ(shown.NextPacketNewMean, computed.NextPacketNewMean);
    ASSERT_EQ(shown.StopPoints.size(), computed.StopPoints.size());
    for (std::size_t i = 0; i < shown.StopPoints.size(); ++i) {
        ExpectSameMean(shown.StopPoints[i].Packets, computed.StopPoints[i].Packets, "stop packets");
        ExpectSameMean(shown.StopPoints[i].Cost, computed.StopPoints[i].Cost, "stop cost");
    }
    // Of the two curves only the lengths are compared here. The typed test looks at the ends of
    // `DoneByPackets` through the chart.
    EXPECT_EQ(shown.DoneByPackets.size(), computed.DoneByPackets.size());
    EXPECT_EQ(shown.DoneByCost.size(), computed.DoneByCost.size());
}

// One input held twice: as the texts to type and as the `TPlanInput` they must be read as.
// `Expected` is written by hand, not parsed, so a text the window misreads shows up as different
// numbers. The table below fills the fields by position, so their order matters.
struct TTypedCase {
    const char* Name;
    // Field texts.
    QString Album, Packet, Owned, Friends;
    // Count and factor, one pair for each row of the rare pictures' table.
    std::vector<std::pair<QString, QString>> Rare;
    QString PacketPrice, OrderPrice, OrderFee, Budget;
    TOrderMode Ordering;
    QString Stop, Cap, Runs, Seed;
    // The same input, written out.
    TPlanInput Expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of `TTypedCase`.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TTypedCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Takes the values in the order of the form texts in `TTypedCase`. Neighbouring parameters share a
// type, so two swapped arguments still compile. `std::nullopt` stands for a field left empty; an
// empty stop field is passed as 0.
TPlanInput Input(std::int32_t album, std::int32_t packet, std::int32_t owned,
                 std::int32_t friends, std::vector<TRareClass> rare, std::optional<double> packetPrice,
                 std::optional<double> orderPrice, std::optional<double> orderFee,
                 std::optional<double> budget, TOrderMode ordering, std::int32_t stop,
                 std::optional<std::int32_t> cap, std::int64_t runs, std::uint64_t seed)
{
    TPlanInput input;
    input.AlbumSize = album;
    input.PacketSize = packet;
    input.Owned = owned;
    input.Friends = friends;
    input.RareClasses = std::move(rare);
    input.PacketPrice = packetPrice;
    input.OrderPrice = orderPrice;
    input.OrderFee = orderFee;
    input.Budget = budget;
    input.OrderMode = ordering;
    input.StopAtMissing = stop;
    input.OrderCap = cap;
    input.Runs = runs;
    input.Seed = seed;
    return input;
}

// The texts mix notations: decimal comma ("0,50"), decimal point ("0.15"), a currency sign ("80
// €") and hexadecimal, where $5A is 5 · 16 + 10 = 90. The companion test below picks its case by
// index 1, so reordering the entries changes what it runs.
const std::vector<TTypedCase> TypedCases = {
    {"exact, stop at 12 of a cap of 30, owned pictures, every price and a budget",
     "200", "5", "20", "1", {}, "0,50", "0.15", "2", "80 €", TOrderMode::StopAt, "12", "30",
     "1000", "3",
     Input(200, 5, 20, 1, {}, 0.5, 0.15, 2.0, 80.0, TOrderMode::StopAt, 12, 30, 1000, 3)},
    {"simulation: three friends, the cheapest stop, no cap",
     "120", "6", "0", "3", {}, "1", "0,2", "", "", TOrderMode::Cheapest, "", "", "3000", "11",
     Input(120, 6, 0, 3, {}, 1.0, 0.2, std::nullopt, std::nullopt, TOrderMode::Cheapest, 0,
           std::nullopt, 3000, 11)},
    {"simulation: two rare classes, a hexadecimal album, no money, no ordering",
     "$5A", "4", "5", "1", {{"10", "0,25"}, {"5", "2"}}, "", "", "", "", TOrderMode::None, "",
     "", "2000", "99",
     Input(90, 4, 5, 1, {{10, 0.25}, {5, 2.0}}, std::nullopt, std::nullopt, std::nullopt,
           std::nullopt, TOrderMode::None, 0, std::nullopt, 2000, 99)},
};

// Adds only the parameter interface, because `TPlannerTest` already derives from `testing::Test`;
// `TestWithParam` would bring in a second `Test` base.
class TypedInput : public TPlannerTest, public testing::WithParamInterface<TTypedCase> {
protected:
    // Types into every text field, even when the case's text is empty: that clears defaults such
    // as the budget of 300 or the cap of 50, which would otherwise enter the computation.
    void TypeCase(const TTypedCase& c)
    {
        Type(*Window->AlbumField, c.Album);
        Type(*Window->PacketField, c.Packet);
        Type(*Window->OwnedField, c.Owned);
        Type(*Window->FriendsField, c.Friends);
        for (const auto& [count, factor] : c.Rare)
            Window->AddRareRow(count, factor);
        Type(*Window->PacketPriceField, c.PacketPrice);
        Type(*Window->OrderPriceField, c.OrderPrice);
        Type(*Window->OrderFeeField, c.OrderFee);
        Type(*Window->BudgetField, c.Budget);
        Type(*Window->StopField, c.Stop);
        Type(*Window->CapField, c.Cap);
        Type(*Window->RunsField, c.Runs);
        Type(*Window->SeedField, c.Seed);
        // Any mode other than `None` and `StopAt` selects the cheapest stop.
        QRadioButton* choice = c.Ordering == TOrderMode::None     ? Window->OrderNever
                               : c.Ordering == TOrderMode::StopAt ? Window->OrderAtMissing
                                                                  : Window->OrderCheapest;
        // Clicks near the left edge, on the indicator. The default position is the centre of the
        // widget, and a radio button stretched wider than its text does not react there.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(5, choice->height() / 2));
    }
};

TEST_P(TypedInput, ShowsTheLibrarysNumbersForTheSameInputAndSeed)
{
    const TTypedCase& c = GetParam();
    TypeCase(c);
    // Waits until no change is pending and nothing runs, so the outcome belongs to the complete
    // input and not to a half-typed one.
    ASSERT_TRUE(WaitForAnswer());
    const TPlanOutcome* outcome = Window->Outcome();
    // The wait also ends when the input was refused, so the outcome must be checked before it is
    // read.
    ASSERT_NE(outcome, nullptr) << Window->ResultPlainText().toStdString();

    const TPlanResult computed = ComputePlan(c.Expected);
    ExpectSameResult(outcome->Result, computed);
    // Exact needs a single friend and no rare classes. The first case has both; the second has
    // three friends, and the third has one friend but two rare classes, so these two are
    // simulated.
    EXPECT_EQ(computed.Method, c.Expected.Friends > 1 || !c.Expected.RareClasses.empty()
                                   ? TPlanMethod::Simulation
                                   : TPlanMethod::Exact);

    // The text shows these numbers, the charts draw them.
    const QString text = Window->ResultPlainText();
    // The expected text is built from the library's own number, so this checks how the window
    // words and rounds it, to two decimals.
    EXPECT_TRUE(text.contains(QString::fromStdString(
        "► Im Mittel " + DecimalText(computed.Packets.Mean, 2))))
        << text.toStdString();
    const auto doneSeries = Window->DoneChart->chart()->series();
    ASSERT_FALSE(doneSeries.isEmpty());
    // The chart's first series must be the curve itself; a series of another type gives null and
    // ends the test at the next line.
    const auto* done = qobject_cast<QLineSeries*>(doneSeries.first());
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->count(), static_cast<qsizetype>(computed.DoneByPackets.size()));
    EXPECT_EQ(done->at(0).x(), computed.DoneByPackets.front().Value);
    // Probabilities run from 0 to 1 and are drawn as percent, so 0.95 appears as 95. The
    // comparison allows a few units in the last place for that multiplication.
    EXPECT_DOUBLE_EQ(done->at(done->count() - 1).y(), computed.DoneByPackets.back().Probability * 100);
    // `value(0)` gives null for an empty list, where `first()` would be undefined. The curve is
    // expected in every case, even the one without prices, with one point for each stop point.
    const auto* cost = qobject_cast<QLineSeries*>(Window->CostChart->chart()->series().value(0));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->count(), static_cast<qsizetype>(computed.StopPoints.size()));
    if (computed.HasCheapestStop) {
        EXPECT_TRUE(text.contains(QString::fromStdString(
            "Günstigster Halt: bei " + std::to_string(computed.CheapestStopAtMissing))))
            << text.toStdString();
        // The cheapest stop is marked where the cost curve has it.
        const auto series = Window->CostChart->chart()->series();
        // Relies on the marker being the last series added to the chart.
        const auto* cheapest = qobject_cast<QScatterSeries*>(series.last());
        ASSERT_NE(cheapest, nullptr);
        ASSERT_EQ(cheapest->count(), 1);
        EXPECT_EQ(cheapest->at(0).x(), computed.CheapestStopAtMissing);
        // `StopPoints` is indexed by the number of pictures still missing: a cheapest stop at 12
        // reads element 12, the thirteenth. `at()` throws if the stop lies outside the list.
        EXPECT_EQ(cheapest->at(0).y(), computed.StopPoints.at(computed.CheapestStopAtMissing).Cost.Mean);
    }
}

// Named by index, giving Case0 to Case2, because GoogleTest allows only letters, digits and
// underscores in test names, while `Name` holds spaces and commas.
INSTANTIATE_TEST_SUITE_P(Planner, TypedInput, testing::ValuesIn(TypedCases),
                         [](const auto& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

using Planner = TPlannerTest;

TEST_F(Planner, StartsWithTheDefaultsAndTheirExactAnswer)
{
    EXPECT_EQ(Window->windowTitle(), "Sammelbilder – Planer");
    EXPECT_EQ(Window->AlbumField->text(), "980");
    EXPECT_EQ(Window->PacketField->text(), "7");
    EXPECT_EQ(Window->FriendsField->text(), "1");
    EXPECT_EQ(Window->PacketPriceField->text(), "1,00");
    EXPECT_EQ(Window->RareTable->rowCount(), 0);

    // No wait is needed: `SetUp` has already waited for the answer to the defaults.
    const TPlanOutcome* outcome = Window->Outcome();
    ASSERT_NE(outcome, nullptr);
    // The defaults written out. Those whose field text is not checked above, such as owned
    // pictures, cap, runs and seed, are checked through the result they lead to.
    TPlanInput expected = Input(980, 7, 0, 1, {}, 1.0, 0.2, 0.0, 300.0, TOrderMode::Cheapest, 0,
                                50, 10000, 1);
    ExpectSameResult(outcome->Result, ComputePlan(expected));
    EXPECT_EQ(outcome->Result.Method, TPlanMethod::Exact);
    EXPECT_TRUE(Window->ResultPlainText().startsWith("Exakt berechnet"));
    // Exact answers come without a progress bar.
    EXPECT_FALSE(Window->Progress->isVisible());
    EXPECT_FALSE(Window->CancelButton->isVisible());
}

// The companion's JSON for the same input and seed carries the same figures.
TEST_F(Planner, AgreesWithTheCompanionsPlan)
{
#ifndef SAMMELBILDER_CLI_PATH
    // The path is a compile-time macro; without it the rest of the body is not compiled and the
    // test reports itself as skipped.
    GTEST_SKIP() << "the command-line companion is not built";
#else
    // Takes the second case but types a budget of 150, so that both sides have a budget
    // probability to compare. No ordering choice is clicked, since the cheapest stop is the form's
    // default.
    const TTypedCase& c = TypedCases[1];
    Type(*Window->AlbumField, c.Album);
    Type(*Window->PacketField, c.Packet);
    Type(*Window->FriendsField, c.Friends);
    Type(*Window->OrderPriceField, c.OrderPrice);
    Type(*Window->OrderFeeField, c.OrderFee);
    Type(*Window->BudgetField, "150");
    // The case's cap is empty, which removes the default of 50; the companion is given no cap
    // either.
    Type(*Window->CapField, c.Cap);
    Type(*Window->RunsField, c.Runs);
    Type(*Window->SeedField, c.Seed);
    Type(*Window->PacketPriceField, c.PacketPrice);
    ASSERT_TRUE(WaitForAnswer());
    const TPlanOutcome* outcome = Window->Outcome();
    ASSERT_NE(outcome, nullptr) << Window->ResultPlainText().toStdString();

    QProcess plan;
    // The companion gets the texts as typed, "0,2" with its comma included, so its reading of
    // numbers is tested as well.
    plan.start(QStringLiteral(SAMMELBILDER_CLI_PATH),
               {"plan", "--album", c.Album, "--packet", c.Packet, "--friends", c.Friends,
                "--packet-price", c.PacketPrice, "--order-price", c.OrderPrice,
                "--order-cheapest", "--budget", "150", "--runs", c.Runs, "--seed", c.Seed,
                "--format", "json"});
    ASSERT_TRUE(plan.waitForFinished(120000));
    const QByteArray output = plan.readAllStandardOutput();
    ASSERT_EQ(plan.exitCode(), 0) << plan.readAllStandardError().toStdString();
    // Malformed output gives a null document and thus an empty object, which the next line reports
    // together with the raw output.
    const QJsonObject json = QJsonDocument::fromJson(output).object();
    ASSERT_FALSE(json.isEmpty()) << output.toStdString();

    const TPlanResult& shown = outcome->Result;
    // The companion's figures pass through decimal text, so they are compared within 1e-9,
    // relative for values above 1 and absolute below. A mean of 250 may differ by 2.5e-7, a
    // probability of 0.4 by 1e-9.
    const auto near = [](double printed, double window) {
        return std::abs(printed - window) <= 1e-9 * std::max(1.0, std::abs(window));
    };
    EXPECT_EQ(json["Method"].toString(), "simulation");
    EXPECT_EQ(json["Runs"].toInteger(), shown.Runs);
    // JSON integers are read as signed 64-bit, hence the cast of the unsigned seed; the 11 used
    // here fits.
    EXPECT_EQ(json["Seed"].toInteger(), static_cast<qint64>(shown.Seed));
    EXPECT_EQ(json["StopAtMissing"].toInt(), shown.StopAtMissing);
    const QJsonObject packets = json["Packets"].toObject();
    EXPECT_PRED2(near, packets["Mean"].toDouble(), shown.Packets.Mean);
    EXPECT_PRED2(near, packets["StandardError"].toDouble(), shown.Packets.StandardError);
    EXPECT_PRED2(near, packets["StandardDeviation"].toDouble(), shown.PacketsStandardDeviation);
    EXPECT_PRED2(near, packets["Median"].toDouble(), shown.PacketsMedian);
    const QJsonArray quantiles = packets["Quantiles"].toArray();
    ASSERT_EQ(quantiles.size(), static_cast<qsizetype>(shown.PacketsQuantiles.size()));
    for (qsizetype i = 0; i < quantiles.size(); ++i)
        EXPECT_PRED2(near, quantiles[i].toObject()["Packets"].toDouble(),
                     shown.PacketsQuantiles[i].Value);
    EXPECT_PRED2(near, json["OrderedMean"].toDouble(), shown.Ordered.Mean);
    const QJsonObject cost = json["Cost"].toObject();
    EXPECT_PRED2(near, cost["Mean"].toDouble(), shown.Cost.Mean);
    EXPECT_PRED2(near, cost["Median"].toDouble(), shown.CostMedian);
    ASSERT_TRUE(shown.BudgetProbability.has_value());
    EXPECT_PRED2(near, json["BudgetProbability"].toDouble(), *shown.BudgetProbability);
    EXPECT_PRED2(near, json["DuplicatesMean"].toDouble(), shown.DuplicatesMean);
    EXPECT_PRED2(near, json["NextPacketNewMean"].toDouble(), shown.NextPacketNewMean);
#endif
}

} // namespace
