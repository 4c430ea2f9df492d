// sammelbilder-cli plan, run in-process: its text, CSV and JSON, how it
// reads numbers and money, and its errors.
#include "cli/cli_runner.h"
#include "tests/support/cli_in_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>
#include <string>
#include <vector>

namespace {

// Takes the arguments by value, so putting "plan" in front and moving the list away leaves the
// caller's copy untouched; tests can reuse one Args for several runs. The tick stands in for the
// tick counter, which supplies the seed when --seed is absent, so unseeded simulations repeat too.
TOutcome Plan(Args args, std::uint32_t tick = 4711)
{
    args.insert(args.begin(), "plan");
    return RunCliWith(std::move(args), false, tick);
}

// Keeps the keys in the order written.
nlohmann::ordered_json Json(Args args)
{
    // Appended after the caller's own options, so callers leave --format out of what they pass.
    args.insert(args.end(), {"--format", "json"});
    const TOutcome outcome = Plan(args);
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. If the run failed, its error text is recorded here before parse throws on
    // output that is not JSON.
    EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
    return nlohmann::ordered_json::parse(outcome.Out);
}

// Lists an object's top-level keys in the order they were written. Comparing the result with a
// vector therefore fails on a moved key as well as on a missing or extra one.
std::vector<std::string> Keys(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

}  // namespace

// Four pictures, two per packet, stop at one missing (worked by hand in the
// library's tests): 2,2 packets, 0,8 ordered, 3,8 € at 1 € each.
const Args HandWorked = {"--album", "4", "--packet", "2", "--order-last", "1", "--packet-price",
                         "1", "--order-price", "1,00", "--order-fee", "1.0", "--budget", "4"};

// Pins the JSON layout and the figures of the exact method. A key that is renamed, added or moved
// in the lists below breaks this test, even if the numbers stay right.
TEST(PlanCommand, ExactJsonFollowsTheContract)
{
    const nlohmann::ordered_json json = Json(HandWorked);
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"Method", "Runs", "Seed", "StopAtMissing", "Packets",
                                                    "OrderedMean", "Cost", "CostWithoutOrdering",
                                                    "BudgetProbability", "DuplicatesMean",
                                                    "NextPacketNewMean"}));
    EXPECT_EQ(json["Method"], "exact");
    // An exact calculation has no runs and no seed, yet both keys stay present as null, so a
    // reader finds the same keys whichever method was used.
    EXPECT_TRUE(json["Runs"].is_null());
    EXPECT_TRUE(json["Seed"].is_null());
    EXPECT_EQ(json["StopAtMissing"], 1);
    EXPECT_EQ(Keys(json["Packets"]), (std::vector<std::string>{"Mean", "StandardError",
                                                                "StandardDeviation", "Median",
                                                                "Quantiles"}));
    // The first packet leaves two pictures missing. A further packet brings at least one of them
    // with chance 5/6, so the mean is 1 + 6/5 = 2.2.
    EXPECT_NEAR(json["Packets"]["Mean"].get<double>(), 2.2, 1e-12);
    // Zero, not null: an exact mean has no sampling error. Null is kept for a simulation that
    // cannot estimate it.
    EXPECT_EQ(json["Packets"]["StandardError"], 0.0);
    EXPECT_EQ(json["Packets"]["Quantiles"].size(), 3u);
    EXPECT_EQ(json["Packets"]["Quantiles"][0]["Probability"], 0.9);
    EXPECT_EQ(Keys(json["Packets"]["Quantiles"][0]), (std::vector<std::string>{"Probability", "Packets"}));
    // The packet that ends the buying brings one new picture in 4 of 5 cases and both in the
    // fifth, so one picture is ordered with chance 0.8.
    EXPECT_NEAR(json["OrderedMean"].get<double>(), 0.8, 1e-12);
    EXPECT_EQ(Keys(json["Cost"]), (std::vector<std::string>{"Mean", "StandardError", "Median", "Quantiles"}));
    // 2.2 for packets, 0.8 for the ordered picture and 0.8 for the fee, which falls due only when
    // something is ordered.
    EXPECT_NEAR(json["Cost"]["Mean"].get<double>(), 3.8, 1e-12);
    // Index 2 is the 99 % quantile. A cost of at most 5 has chance 211/216, about 97.7 %, which is
    // too little; 6 brings it above 99 %.
    EXPECT_EQ(json["Cost"]["Quantiles"][2]["Cost"], 6.0);
    // Filling the album by packets alone takes 1 packet, then 2.8 more on average from two
    // missing. That this equals the cost with ordering is a property of these prices, not a rule.
    EXPECT_NEAR(json["CostWithoutOrdering"].get<double>(), 3.8, 1e-12);
    // Within 4 €: two packets with or without an order (180/216), three without (6/216) and four
    // without (1/216).
    EXPECT_NEAR(json["BudgetProbability"].get<double>(), 187.0 / 216, 1e-12);
}

// Optional figures are left out altogether when their input is missing, unlike Runs and Seed,
// which are written as null.
TEST(PlanCommand, WithoutPricesNoCostAndWithoutBudgetNoBudget)
{
    const nlohmann::ordered_json plain = Json({"--album", "10", "--packet", "2"});
    EXPECT_FALSE(plain.contains("Cost"));
    EXPECT_FALSE(plain.contains("CostWithoutOrdering"));
    EXPECT_FALSE(plain.contains("BudgetProbability"));
    EXPECT_EQ(plain["StopAtMissing"], 0);

    const nlohmann::ordered_json priced = Json({"--album", "10", "--packet", "2", "--packet-price", "0,5"});
    EXPECT_TRUE(priced.contains("Cost"));
    EXPECT_FALSE(priced.contains("BudgetProbability"));
}

// With a packet price alone, ordering would count as free and every picture
// would seem best ordered: the cheapest stop is named only once ordering has
// a price or fee, or was asked for.
TEST(PlanCommand, ReadsNumbersAsAGermanWritesThem)
{
    // "1.000" is a thousand, in money and in whole numbers alike; "1.5" and
    // "1,50" are one and a half.
    const nlohmann::ordered_json german = Json({"--album", "1.000", "--packet", "7", "--order-last",
                                                "1.000", "--packet-price", "1,50", "--order-price",
                                                "0.20", "--budget", "1.000"});
    // The same plan in other spellings: no thousands point, the decimal comma and point swapped,
    // and a budget with written-out cents.
    const nlohmann::ordered_json plain = Json({"--album", "1000", "--packet", "7", "--order-last",
                                               "1000", "--packet-price", "1.5", "--order-price",
                                               "0,2", "--budget", "1000,00"});
    // Compares whole documents, key order and exact doubles included, so a single number read
    // differently shows up in some figure.
    EXPECT_EQ(german, plain);
    // Stopping at 1000 missing in an album of 1000 means no packet is bought, which makes the cost
    // below a fixed sum.
    EXPECT_EQ(german["StopAtMissing"], 1000);
    // Ordering the whole album at 0,20 € costs 200 €, well within 1.000 €.
    EXPECT_NEAR(german["Cost"]["Mean"].get<double>(), 200.0, 1e-9);
    // Reading the budget "1.000" as 1 € would give 0 here, as the order costs 200 €.
    EXPECT_EQ(german["BudgetProbability"], 1.0);
    // Repeats the check where the cost varies. At least five packets at 1 € are needed, so a
    // budget misread as 1 € would again change the probability.
    EXPECT_EQ(Json({"--album", "10", "--packet", "2", "--packet-price", "1", "--budget", "1.000"}),
              Json({"--album", "10", "--packet", "2", "--packet-price", "1", "--budget", "1000"}));
}

TEST(PlanCommand, CheapestStopOnlyWhenOrderingIsPricedOrAskedFor)
{
    const Args album = {"--album", "10", "--packet", "2", "--packet-price", "0,5"};
    // Options added to the album with a packet price, and whether the text must then name the
    // cheapest stop. Each way of pricing or asking for ordering stands alone, so one that stops
    // working is not hidden by another.
    const std::vector<std::pair<Args, bool>> cases = {
        {{}, false},
        {{"--order-price", "0,2"}, true},
        {{"--order-fee", "3"}, true},
        {{"--order-last", "2"}, true},
        {{"--order-cheapest"}, true},
    };
    for (const auto& [extra, named] : cases) {
        Args args = album;
        args.insert(args.end(), extra.begin(), extra.end());
        const TOutcome outcome = Plan(args);
        ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        // The label checks for an empty list first, because front() on the packet-price-only case
        // would be undefined.
        EXPECT_EQ(outcome.Out.find("Günstigster Halt") != std::string::npos, named)
            << (extra.empty() ? "packet price only" : extra.front());
    }
}

TEST(PlanCommand, SimulationJsonCarriesRunsSeedAndErrors)
{
    // Trading friends are what turns this plan into a simulation; further down, --rare does the
    // same without friends.
    const Args args = {"--album", "20", "--packet", "3", "--friends", "3", "--runs", "500",
                       "--seed", "99", "--packet-price", "1"};
    const nlohmann::ordered_json json = Json(args);
    EXPECT_EQ(json["Method"], "simulation");
    EXPECT_EQ(json["Runs"], 500);
    EXPECT_EQ(json["Seed"], 99);
    EXPECT_GT(json["Packets"]["StandardError"].get<double>(), 0);
    EXPECT_GT(json["Cost"]["StandardError"].get<double>(), 0);

    // The same seed gives the same output whatever the threads; without a
    // seed the tick counter's reading is used and shown.
    Args twoThreads = args;
    // Json took its own copy of args, so these lists start without a --format and can add their
    // own.
    twoThreads.insert(twoThreads.end(), {"--threads", "2", "--format", "json"});
    Args oneThread = args;
    oneThread.insert(oneThread.end(), {"--threads", "1", "--format", "json"});
    // Compares the raw text, so a mean that differs in its last digit because threads added up in
    // another order would fail.
    EXPECT_EQ(Plan(twoThreads).Out, Plan(oneThread).Out);
    const nlohmann::ordered_json ticked = Json({"--album", "20", "--packet", "3", "--rare", "2:3", "--runs", "50"});
    // 4711 is the default tick of Plan, so this shows that the seed reported is the reading that
    // was used.
    EXPECT_EQ(ticked["Seed"], 4711);
}

TEST(PlanCommand, GermanTextWithCommasAndEuros)
{
    const TOutcome outcome = Plan(HandWorked);
    ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    // The whole text is pinned, so a new or reworded line must be entered here. The deviation is
    // the root of (1/6)/(5/6)² = 0.24, about 0.49. Duplicates are 2.2 × 2 = 4.4 pictures drawn
    // less the 3.2 that found a place, so 1.2. Stopping at 0 or at 1 missing both cost 3.80 € on
    // average; the line names 0 and a saving of 0,00 €.
    EXPECT_EQ(outcome.Out,
              "Berechnung: exakt\n"
              "Im Mittel 2,20 Tüten, bis höchstens 1 Bild fehlt\n"
              "Standardabweichung: 0,49 Tüten\n"
              "Median: 2 Tüten\n"
              "Mit 90 % Wahrscheinlichkeit reichen 3 Tüten\n"
              "Mit 95 % Wahrscheinlichkeit reichen 3 Tüten\n"
              "Mit 99 % Wahrscheinlichkeit reichen 4 Tüten\n"
              "Halt bei 1 fehlenden Bild; im Mittel nachbestellt: 0,80 Bilder\n"
              "Kosten im Mittel: 3,80 €\n"
              "Kosten im Median: 4,00 €\n"
              "Mit 90 % Wahrscheinlichkeit reichen 5,00 €\n"
              "Mit 95 % Wahrscheinlichkeit reichen 5,00 €\n"
              "Mit 99 % Wahrscheinlichkeit reichen 6,00 €\n"
              "Nur Tüten kaufen kostet im Mittel 3,80 €\n"
              "Günstigster Halt: bei 0 fehlenden Bildern (höchstens 4 nachbestellbar), spart im "
              "Mittel 0,00 € gegenüber nur Tüten\n"
              "Das Budget von 4,00 € reicht mit 86,57 % Wahrscheinlichkeit\n"
              "Doppelte am Ende: im Mittel 1,20 Bilder\n"
              "Die nächste Tüte bringt im Mittel 2,00 neue Bilder\n");
}

TEST(PlanCommand, SimulationTextShowsRunsSeedAndPlusMinus)
{
    const TOutcome outcome = Plan({"--album", "30", "--packet", "3", "--friends", "3", "--runs",
                                   "300", "--seed", "5", "--packet-price", "0,90"});
    ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The pinned text ends before the mean, whose digits come from the simulation.
    EXPECT_EQ(outcome.Out.rfind("Berechnung: Simulation mit 300 Durchläufen, Startwert 5; ± ist der "
                                "95-%-Bereich des Mittelwerts\n3 Sammler tauschen; alle Zahlen je Sammler, "
                                "außer der nächsten Tüte der Gruppe\n"
                                "Im Mittel ",
                                0),
              0u)
        << outcome.Out;
    // The margin is looked for once behind any figure and once closing a euro amount, so both
    // forms of ± are covered without pinning simulated digits.
    EXPECT_NE(outcome.Out.find(" (± "), std::string::npos);
    EXPECT_NE(outcome.Out.find(" €)\n"), std::string::npos);
    EXPECT_NE(outcome.Out.find("\nDie nächste Tüte der Gruppe bringt im Mittel 3,00 noch gebrauchte "
                               "Bilder (die noch nicht alle 3 Sammler haben)\n"),
              std::string::npos)
        << outcome.Out;
}

TEST(PlanCommand, TextSaysOneInTheSingularAndTinyChancesAsSuch)
{
    // Arguments and a piece of the expected text. Most pieces start with a line break, which ties
    // them to the beginning of a line.
    struct TCase {
        Args Arguments;
        std::string Line;
    };
    // Two pictures in packets of two are complete after one packet, which forces the singular.
    // With three pictures, one is missing after the first packet and each further one brings it
    // with chance 2/3; 99 % needs five more (1/3⁵ is about 0.4 %), six in all, hence the plural
    // verb.
    const TCase cases[] = {
        {{"--album", "2", "--packet", "2"}, "\nMedian: 1 Tüte\n"},
        {{"--album", "2", "--packet", "2"}, "\nMit 90 % Wahrscheinlichkeit reicht 1 Tüte\n"},
        {{"--album", "3", "--packet", "2"}, "\nMit 99 % Wahrscheinlichkeit reichen "},
        {{"--album", "4", "--packet", "2", "--order-last", "1"}, "\nHalt bei 1 fehlenden Bild; "},
        // No chance at all, and one a simulation cannot tell from none.
        {{"--album", "980", "--packet-price", "1", "--budget", "1"},
         "\nDas Budget von 1,00 € reicht mit unter 0,01 % Wahrscheinlichkeit\n"},
        {{"--album", "100", "--packet", "5", "--rare", "10:0,5", "--runs", "20", "--seed", "1",
          "--packet-price", "1", "--budget", "25"},
         "\nDas Budget von 25,00 € reicht mit unter 0,01 % Wahrscheinlichkeit\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const TOutcome outcome = Plan(c.Arguments);
        ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        EXPECT_NE(outcome.Out.find(c.Line), std::string::npos) << outcome.Out;
        // A chance that rounds to zero must not be printed as zero. The search would also hit
        // "100,00 %", so a case whose budget is certain to suffice does not fit this table.
        EXPECT_EQ(outcome.Out.find("0,00 %"), std::string::npos) << outcome.Out;
        // The leading space keeps 11 or 21 packets from matching.
        EXPECT_EQ(outcome.Out.find(" 1 Tüten"), std::string::npos) << outcome.Out;
    }
}

TEST(PlanCommand, CsvHasOneRowPerFigure)
{
    // The hand-worked plan without its budget, which is why the rows below hold no
    // BudgetProbability.
    const TOutcome outcome = Plan({"--album", "4", "--packet", "2", "--order-last", "1",
                                   "--packet-price", "1", "--order-price", "1", "--order-fee", "1",
                                   "--format", "csv"});
    ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
    // Read in step with the output, so the order of the rows counts as much as their values.
    // Nested JSON keys appear joined by a point, and each quantile has its percentage in its name.
    const std::pair<const char*, double> rows[] = {
        {"StopAtMissing", 1}, {"Packets.Mean", 2.2}, {"Packets.StandardError", 0},
        {"Packets.StandardDeviation", 0.4898979485566356}, {"Packets.Median", 2},
        {"Packets.Quantile90", 3}, {"Packets.Quantile95", 3}, {"Packets.Quantile99", 4},
        {"OrderedMean", 0.8}, {"Cost.Mean", 3.8}, {"Cost.StandardError", 0}, {"Cost.Median", 4},
        {"Cost.Quantile90", 5}, {"Cost.Quantile95", 5}, {"Cost.Quantile99", 6},
        {"CostWithoutOrdering", 3.8}, {"DuplicatesMean", 1.2}, {"NextPacketNewMean", 2},
    };
    std::istringstream lines(outcome.Out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "figure,value");
    std::getline(lines, line);
    EXPECT_EQ(line, "Method,exact");
    std::getline(lines, line);
    // What is null in JSON is an empty value in CSV; the row itself stays. These rows are compared
    // as text, since std::stod would throw on an empty value.
    EXPECT_EQ(line, "Runs,");
    std::getline(lines, line);
    EXPECT_EQ(line, "Seed,");
    for (const auto& [name, value] : rows) {
        // ASSERT, because going on after the last line would parse text that holds no figure.
        ASSERT_TRUE(std::getline(lines, line));
        const std::size_t comma = line.find(',');
        EXPECT_EQ(line.substr(0, comma), name);
        // Values need a decimal point, unlike the German text: from "2,2" std::stod would read 2
        // and miss 2.2.
        EXPECT_NEAR(std::stod(line.substr(comma + 1)), value, 1e-9) << line;
    }
    // Nothing may follow the last row, so a new figure has to be added to the table.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST(PlanCommand, ErrorsExitOneWithAGermanMessage)
{
    // Options that parse but carry an unusable value, with the complete error output, final line
    // break included.
    struct TCase {
        Args Arguments;
        std::string Message;
    };
    // Points count as grouping only before three digits, so "1.5" and "1.000.5" fail where "1.000"
    // passes. The hexadecimal album is read as 2147483647 and so gets as far as the memory check.
    // In the last case the rare picture has weight 10⁻¹¹ against 1, so its chance is 10⁻¹¹/(1 +
    // 10⁻¹¹) and the wait for it 10¹¹ + 1 packets.
    const TCase cases[] = {
        {{"--packet-price", "1,2,3"}, "\"1,2,3\" ist kein Geldbetrag wie 0,90 oder 0.90.\n"},
        {{"--rare", "5"}, "\"5\" ist keine Angabe seltener Bilder wie 20:0,5 (ANZAHL:FAKTOR).\n"},
        {{"--rare", "5:x"}, "\"x\" ist kein Faktor wie 0,5 oder 2.\n"},
        {{"--rare", "5:200"}, "Der Faktor muss über 0 und höchstens 100 sein.\n"},
        {{"--album", "abc"}, "\"abc\" ist keine ganze Zahl.\n"},
        {{"--album", "1.5"}, "\"1.5\" ist keine ganze Zahl.\n"},
        {{"--runs", "1,000"}, "\"1,000\" ist keine ganze Zahl.\n"},
        {{"--friends", "x"}, "\"x\" ist keine ganze Zahl.\n"},
        {{"--rare", "y:2"}, "\"y\" ist keine ganze Zahl.\n"},
        {{"--order-last", "3.000.000.000"},
         "\"3.000.000.000\" ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647).\n"},
        {{"--budget", "1.000.5"}, "\"1.000.5\" ist kein Geldbetrag wie 0,90 oder 0.90.\n"},
        {{"--album", "5", "--packet", "6"},
         "Eine Tüte kann höchstens so viele verschiedene Bilder enthalten wie das Album (5).\n"},
        {{"--order-last", "60", "--order-cap", "50"},
         "Es können höchstens 50 Bilder nachbestellt werden.\n"},
        {{"--order-cheapest"}, "Für den günstigsten Haltepunkt fehlen die Preise.\n"},
        {{"--friends", "2", "--runs", "0"}, "Durchläufe: 1 bis 2147483647.\n"},
        // What was typed is quoted as a short excerpt on one line.
        {{"--album", std::string(131000, '7')},
         std::string("\"") + std::string(40, '7')
             + "…\" ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647).\n"},
        {{"--packet-price", "1\n2"}, "\"1\\n2\" ist kein Geldbetrag wie 0,90 oder 0.90.\n"},
        {{"--rare", "5:" + std::string(1000, 'x')},
         std::string("\"") + std::string(40, 'x') + "…\" ist kein Faktor wie 0,5 oder 2.\n"},
        // Storage and time that the simulation cannot have, said before it starts.
        {{"--album", "2147483647", "--friends", "2", "--runs", "1"}, "Out of memory.\n"},
        {{"--album", "0x7FFFFFFF", "--rare", "1:2", "--runs", "1"}, "Out of memory.\n"},
        {{"--album", "1000000", "--owned", "999999", "--packet", "1"}, "Out of memory.\n"},
        {{"--album", "2", "--packet", "1", "--rare", "1:0,00000000001", "--runs", "1"},
         "Ein Durchlauf bräuchte im Mittel etwa 100000000001 Tüten je Sammler; so lange kann "
         "die Simulation nicht rechnen.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome outcome = Plan(c.Arguments);
        EXPECT_EQ(outcome.Status, ExitFailure);
        // On failure nothing reaches standard output, so a caller that redirects it does not get
        // half a result.
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, c.Message);
    }
}

TEST(PlanCommand, WrongOptionsExitTwo)
{
    // Mistakes in the options themselves: two that exclude each other, values outside the
    // permitted range or choice, a missing value and an unknown name. 18446744073709551616 is 2⁶⁴,
    // one more than the largest seed. Each list needs at least one entry, as the trace below takes
    // its front.
    const Args cases[] = {
        {"--order-last", "3", "--order-cheapest"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--threads", "-2"},
        {"--format", "xml"},
        {"--album"},
        {"--unknown"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(args.front());
        const TOutcome outcome = Plan(args);
        EXPECT_EQ(outcome.Status, ExitUsage);
        EXPECT_EQ(outcome.Out, "");
        // The line break in front requires the usage text to come after a message, not to open the
        // output.
        EXPECT_NE(outcome.Err.find("\nAufruf: sammelbilder-cli plan"), std::string::npos) << outcome.Err;
    }
}

TEST(PlanCommand, UsageErrorsQuoteAShortOneLineExcerpt)
{
    struct TCase {
        Args Arguments;
        std::string FirstLine;
    };
    // The thread count is refused with blanks around it, and 1025 is the first value above the
    // limit. Excerpts keep 40 characters of what was typed; the two dashes of the long unknown
    // option count among them, which leaves 38 letters.
    const TCase cases[] = {
        {{"--threads", "abc"}, "sammelbilder-cli: --threads: \"abc\" ist keine Zahl"},
        {{"--threads", " 2"}, "sammelbilder-cli: --threads: \" 2\" ist keine Zahl"},
        {{"--threads", "2 "}, "sammelbilder-cli: --threads: \"2 \" ist keine Zahl"},
        {{"--threads", "1025"}, "sammelbilder-cli: --threads: \"1025\" liegt nicht zwischen 0 und 1024"},
        {{"--seed", "1\n2"},
         "sammelbilder-cli: --seed: \"1\\n2\" ist keine Dezimalzahl von 0 bis "
         "18446744073709551615"},
        {{"--format", "x\ny"}, "sammelbilder-cli: „x\\ny“ ist für „--format“ nicht möglich; möglich: csv, json, text"},
        // A stray argument that is part of the quoted one (found by fuzzing).
        {{"\x01", "--format", "x\x01\x02y"},
         "sammelbilder-cli: „x\\x01\\x02y“ ist für „--format“ nicht möglich; möglich: csv, json, text"},
        {{"--format", std::string(5000, 'j')},
         "sammelbilder-cli: „" + std::string(40, 'j') + "…“ ist für „--format“ nicht möglich; möglich: csv, json, text"},
        // Many stray arguments: the first ones, then "…", on one short line.
        {Args(10, std::string(40, '\b')),
         [] {
             // The 40 characters are counted before escaping: the first argument of 40 backspaces
             // appears in full as 40 × 4 = 160 characters, and the other nine shrink to the "…".
             std::string line = "sammelbilder-cli: Nicht erwartet: ";
             for (int i = 0; i < 40; ++i)
                 line += "\\x08";
             return line + " …";
         }()},
        {{"--" + std::string(300, 'u')},
         "sammelbilder-cli: Nicht erwartet: --" + std::string(38, 'u') + "…"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FirstLine);
        const TOutcome outcome = Plan(c.Arguments);
        EXPECT_EQ(outcome.Status, ExitUsage);
        // Compares the text up to the first line break and leaves the usage help after it out, so
        // changes to the help do not touch this table.
        EXPECT_EQ(outcome.Err.substr(0, outcome.Err.find('\n')), c.FirstLine);
    }
}

TEST(PlanCommand, OneRunCannotEstimateItsSpread)
{
    // A spread needs at least two samples. With a single run the text must say so and show no ±
    // anywhere, the heading included.
    const TOutcome text = Plan({"--friends", "3", "--album", "20", "--runs", "1", "--seed", "3"});
    EXPECT_EQ(text.Status, ExitSuccess) << text.Err;
    EXPECT_EQ(text.Out.find("±"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("aus einem Durchlauf lässt sich die Streuung nicht schätzen"),
              std::string::npos)
        << text.Out;

    const nlohmann::ordered_json json =
        Json({"--friends", "3", "--album", "20", "--runs", "1", "--seed", "3"});
    // Null rather than 0, since 0 is what an exact result reports and would pass one random run
    // off as certain. The mean is still given.
    EXPECT_TRUE(json["Packets"]["StandardError"].is_null());
    EXPECT_TRUE(json["Packets"]["StandardDeviation"].is_null());
    EXPECT_GT(json["Packets"]["Mean"].get<double>(), 0);
}
