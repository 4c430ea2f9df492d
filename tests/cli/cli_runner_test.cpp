/*
 * Runs the simulate and exact commands inside the test process and compares exit status, standard
 * output and standard error with expected texts. Simulations are checked against a fixed worked
 * example or against a report made directly by RunSimulation and WriteReport with the same seed;
 * the exact law is checked on albums small enough to work out by hand. Seed reading, terminal flag
 * and clock are handed in by the tests, so results and progress lines do not depend on the
 * machine. The tests share only constant arguments and texts, which they copy before changing, and
 * can run in any order.
 */
#include "cli/cli_runner.h"
#include "core/text/excerpt.h"
#include "tests/support/cli_in_process.h"
#include "core/errors.h"
#include "tests/support/fixed_tick.h"
#include "presentation/memo_lines.h"
#include "presentation/report.h"
#include "core/simulation/simulation.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A clock that moves on by `step` at every reading.
std::function<std::chrono::steady_clock::time_point()> SteppingClock(
    std::chrono::milliseconds step)
{
    // The time is kept in the closure, which is why it is mutable. It starts at the clock's zero,
    // so the first reading already returns one step; with a step of zero the time stands still. A
    // copy of the function goes on counting by itself.
    return [now = std::chrono::steady_clock::time_point(), step]() mutable {
        now += step;
        return now;
    };
}

std::string Joined(const std::vector<std::string>& lines)
{
    // The last line gets its newline too, as in the program's output; no lines give an empty text.
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

// What the window's memo shows after a computation with this seed.
std::string WindowReport(const TSimulationInput& input, std::uint32_t seed)
{
    // A new source for each call, so that equal seeds give equal draws however often this is
    // called.
    TRandomSource source(FixedTick(seed));
    const TSimulationResult result = RunSimulation(input, nullptr, source);
    TStringListMemo memo;
    WriteReport(memo, input, result);
    return Joined(memo.Lines);
}

// Option and value alternate, one argument each. WorkedExampleWith relies on this when it replaces
// the argument after an option.
const Args WorkedExample = {"--seed",   std::to_string(WorkedExampleSeed),
                            "--album",  std::to_string(WorkedExampleInput.AlbumSize),
                            "--packet", std::to_string(WorkedExampleInput.PacketSize),
                            "--runs",   std::to_string(WorkedExampleInput.RunCount)};

// Has to stand after Joined and is built once at program start; the tests compare whole outputs
// with it, line breaks included.
const std::string WorkedExampleText = Joined(WorkedExampleReport);

// The worked example with the value of `option` replaced by `text`.
Args WorkedExampleWith(const std::string& option, const std::string& text)
{
    Args args = WorkedExample;
    // Stops one before the end, so that args[i + 1] exists. An option that the worked example does
    // not contain leaves the arguments as they are.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == option)
            args[i + 1] = text;
    }
    return args;
}

TEST(CliSimulate, WorkedExamplePrintsTheReport)
{
    const TOutcome outcome = RunCliWith(WorkedExample);
    EXPECT_EQ(outcome.Status, ExitSuccess);
    EXPECT_EQ(outcome.Out, WorkedExampleText);
    EXPECT_EQ(outcome.Err, "");

    // Naming the command must change nothing compared with leaving it out.
    Args explicitCommand = WorkedExample;
    explicitCommand.insert(explicitCommand.begin(), "simulate");
    EXPECT_EQ(RunCliWith(explicitCommand).Out, WorkedExampleText) << "simulate is the default";
}

TEST(CliSimulate, OutputIsTheWindowsReportForTheSameSeed)
{
    // The fields are album size, packet size and run count. Besides a common case this covers the
    // largest seed, 2^32 - 1, and an album without pictures, where an empty packet is accepted.
    const std::vector<std::pair<TSimulationInput, std::uint32_t>> cases = {
        {{980, 7, 1500}, 42},
        {{50, 4, 3000}, 4294967295U},
        {{0, 0, 5}, 0},
    };
    for (const auto& [input, seed] : cases) {
        const Args args = {"--album", std::to_string(input.AlbumSize), "--packet",
                           std::to_string(input.PacketSize), "--runs",
                           std::to_string(input.RunCount), "--seed", std::to_string(seed)};
        const TOutcome first = RunCliWith(args);
        EXPECT_EQ(first.Out, WindowReport(input, seed)) << seed;
        // A second run in the same process must not depend on anything the first one left behind.
        EXPECT_EQ(RunCliWith(args).Out, first.Out) << "the same on every run";
    }
}

TEST(CliSimulate, WithoutSeedTheTickReadingSeeds)
{
    // Has no --seed. In the calls below the third argument of RunCliWith is the tick reading,
    // which then has to serve as the seed.
    const Args input = {"--album", "30", "--packet", "3", "--runs", "200"};
    Args json = input;
    json.insert(json.end(), {"--format", "json"});
    EXPECT_EQ(nlohmann::json::parse(RunCliWith(json, false, 12345).Out)["Seed"], 12345);

    Args seeded = input;
    seeded.insert(seeded.end(), {"--seed", "12345"});
    EXPECT_EQ(RunCliWith(input, false, 12345).Out, RunCliWith(seeded).Out);
    // A reading one higher must change the output; otherwise the equality above could hold
    // although the reading is ignored.
    EXPECT_NE(RunCliWith(input, false, 12346).Out, RunCliWith(seeded).Out);
}

TEST(CliSimulate, NoArgumentsSimulateTheDefaults)
{
    const TOutcome outcome = RunCliWith({}, false, 777);
    EXPECT_EQ(outcome.Status, ExitSuccess);
    // Without arguments the album has 980 pictures, a packet 7, and there are 10,000 runs; only
    // the seed comes from outside.
    EXPECT_EQ(outcome.Out, WindowReport({980, 7, 10000}, 777));
}

TEST(CliSimulate, NumbersAreReadLikeTheWindowsFields)
{
    // Every text here means the worked example's own number.
    const std::vector<std::pair<std::string, std::vector<std::string>>> accepted = {
        {"--album", {"005", " 5", "\t5", "+5", "$5", "x5", "0X5", "%101", "&5"}},
        {"--packet", {"%10", "&2", "$2", "0x2", "+2"}},
        {"--runs", {"$C", "0xc", "%1100", "&14", "+12", std::string(253, '0') + "12"}},
    };
    for (const auto& [option, texts] : accepted) {
        for (const auto& text : texts) {
            const TOutcome outcome = RunCliWith(WorkedExampleWith(option, text));
            EXPECT_EQ(outcome.Status, ExitSuccess) << option << " \"" << text << '"';
            EXPECT_EQ(outcome.Out, WorkedExampleText) << option << " \"" << text << '"';
        }
    }

    // A blank behind the digits is refused, unlike one in front. 2147483648 is 2^31, one more than
    // a signed 32-bit number holds, and 256 zeros are refused for their length although their
    // value would be zero.
    const std::vector<std::string> refused = {
        "", " ", "5 ", "1.5", "1e3", "$", "0x", "-", "abc", "2147483648", std::string(256, '0'),
    };
    for (const std::string option : {"--album", "--packet", "--runs"}) {
        for (const auto& text : refused) {
            const TOutcome outcome = RunCliWith(WorkedExampleWith(option, text));
            // A number that cannot be read is a failure of the computation, not a usage error, so
            // no usage text follows the message.
            EXPECT_EQ(outcome.Status, ExitFailure) << option << " \"" << text << '"';
            EXPECT_EQ(outcome.Out, "");
            // The window's message, quoting an excerpt of what was typed.
            std::string expected = "\"";
            expected.append(Excerpt(text)).append("\" is an invalid integer.\n");
            EXPECT_EQ(outcome.Err, expected);
        }
    }
}

TEST(CliSimulate, FieldsAreReadInTheWindowsOrder)
{
    // The first unreadable field ends the run, so the message shows which one was read first:
    // album before packet before runs, whatever the order of the options. With the album left at
    // its default, the packet is the first to fail.
    EXPECT_EQ(RunCliWith({"--runs", "r", "--packet", "p", "--album", "a"}).Err,
              "\"a\" is an invalid integer.\n");
    EXPECT_EQ(RunCliWith({"--runs", "r", "--packet", "p"}).Err, "\"p\" is an invalid integer.\n");
}

TEST(CliSimulate, CsvAndJson)
{
    // One row, and one JSON pair, per packet count that occurred.
    std::string rows = "packets,runs\n";
    // The ordered kind of JSON keeps keys in the order written; the plain kind sorts them, and the
    // check of the key order below would be meaningless.
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (std::size_t packets = 0; packets < WorkedExampleResult.Histogram.size(); ++packets) {
        const std::int32_t runs = WorkedExampleResult.Histogram[packets];
        if (runs != 0) {
            rows += std::to_string(packets) + ',' + std::to_string(runs) + '\n';
            // Two numbers in braces become an inner array, such as [5,3], not an object.
            pairs.push_back({packets, runs});
        }
    }
    // Makes sure that the expected rows are not empty, which would let the comparisons below prove
    // little.
    ASSERT_EQ(pairs.size(), 7U);
    Args csv = WorkedExample;
    csv.insert(csv.end(), {"--format", "csv"});
    EXPECT_EQ(RunCliWith(csv).Out, rows);

    Args jsonArgs = WorkedExample;
    jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
    const TOutcome outcome = RunCliWith(jsonArgs);
    ASSERT_EQ(outcome.Status, ExitSuccess);
    // The only newline is the last character, so a reader can take the result as one line.
    ASSERT_EQ(outcome.Out.find('\n'), outcome.Out.size() - 1) << "one line";
    const auto json = nlohmann::ordered_json::parse(outcome.Out);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"AlbumSize", "PacketSize", "RunCount", "Seed",
                                              "Histogram", "Mean", "ModePackets", "ModeCount"}));
    EXPECT_EQ(json["AlbumSize"], WorkedExampleInput.AlbumSize);
    EXPECT_EQ(json["PacketSize"], WorkedExampleInput.PacketSize);
    EXPECT_EQ(json["RunCount"], WorkedExampleInput.RunCount);
    EXPECT_EQ(json["Seed"], WorkedExampleSeed);
    EXPECT_EQ(json["Histogram"], pairs);
    // 69 packets in 12 runs give 5.75. The cast makes this a floating-point division, and the JSON
    // must hold exactly that quotient.
    EXPECT_EQ(json["Mean"], static_cast<double>(WorkedExampleResult.TotalPackets)
                                / WorkedExampleInput.RunCount)
        << "unrounded: 5.75, where the report says 6";
    EXPECT_EQ(json["ModePackets"], WorkedExampleResult.ModePackets);
    EXPECT_EQ(json["ModeCount"], WorkedExampleResult.ModeCount);
}

TEST(CliSimulate, ProgressOnATerminalOnly)
{
    const Args args = {"--seed", "1", "--album", "3", "--packet", "1", "--runs", "2500"};
    const TOutcome terminal = RunCliWith(args, true);
    // A message appears after each 1000 runs, so 2500 runs give two. "Durchlauf Nr. 2000" has 18
    // characters; as many blanks wipe it out, and the last carriage return puts the cursor back at
    // the start of the line.
    EXPECT_EQ(terminal.Err, "\rDurchlauf Nr. 1000\rDurchlauf Nr. 2000\r" + std::string(18, ' ')
                                + "\r");
    EXPECT_EQ(terminal.Out, WindowReport({3, 1, 2500}, 1));

    const TOutcome redirected = RunCliWith(args, false);
    EXPECT_EQ(redirected.Err, "");
    // Showing progress must not touch the random draws or the report.
    EXPECT_EQ(redirected.Out, terminal.Out);
}

TEST(CliSimulate, SeedIsAPlainDecimalNumberOf32Bits)
{
    const TOutcome zero = RunCliWith(WorkedExampleWith("--seed", "0"));
    const TOutcome largest = RunCliWith(WorkedExampleWith("--seed", "4294967295"));
    EXPECT_EQ(zero.Status, ExitSuccess);
    EXPECT_EQ(largest.Status, ExitSuccess);
    EXPECT_NE(zero.Out, largest.Out);
    // Leading zeros do not make the number octal; this is still 5489, the seed of the worked
    // example.
    EXPECT_EQ(RunCliWith(WorkedExampleWith("--seed", "0005489")).Out, WorkedExampleText);
    // None of the prefixes, signs or blanks that the other number options accept is allowed here,
    // and 4294967296 is 2^32, one too many. These are usage errors, whereas a bad --album is a
    // failure.
    for (const std::string text : {"-1", "+1", " 1", "1 ", "4294967296", "0x10", "$10", "", "1e3"})
        EXPECT_EQ(RunCliWith(WorkedExampleWith("--seed", text)).Status, ExitUsage) << '"' << text << '"';
}

TEST(CliErrors, ComputationErrorsGoToStandardErrorWithAPeriod)
{
    // "-1" is a readable number and therefore fails only at the range check. With zero runs the
    // mean would divide by zero, and this error comes before a complaint about the packet size, as
    // 8 of 5 pictures with no runs shows. The limits of 980 come from the default album.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--album", "abc"}, "\"abc\" is an invalid integer."},
        {{"--runs", "-1"}, "Range check error."},
        {{"--album", "-1", "--runs", "3"}, "Range check error."},
        {{"--runs", "0"}, "Invalid floating point operation."},
        {{"--runs", "0", "--format", "csv"}, "Invalid floating point operation."},
        {{"--runs", "0", "--format", "json"}, "Invalid floating point operation."},
        {{"--album", "5", "--packet", "8", "--runs", "0"}, "Invalid floating point operation."},
        {{"--packet", "0", "--runs", "0", "--threads", "2"}, "Invalid floating point operation."},
        {{"--packet", "0"}, "Eine Tüte muss mindestens ein Bild enthalten."},
        {{"--album", "5", "--packet", "6"}, "Eine Tüte kann höchstens 5 Bilder enthalten."},
        {{"exact", "--album", "x"}, "\"x\" is an invalid integer."},
        {{"exact", "--within", "1.5"}, "\"1.5\" is an invalid integer."},
        {{"exact", "--album", "-3"}, "Range check error."},
        {{"exact", "--packet", "-1"}, "Eine Tüte muss mindestens ein Bild enthalten."},
        {{"exact", "--packet", "981"}, "Eine Tüte kann höchstens 980 Bilder enthalten."},
        {{"exact", "--owned", "981"}, "Es können nur 0 bis 980 Bilder vorhanden sein."},
        {{"exact", "--order-last", "-1"}, "Es können nur 0 bis 980 Bilder nachbestellt werden."},
    };
    for (const auto& [args, message] : cases) {
        // Runs as on a terminal, so any progress text left behind before the error would show up
        // in the comparison of standard error.
        const TOutcome outcome = RunCliWith(args, true);
        EXPECT_EQ(outcome.Status, ExitFailure) << message;
        EXPECT_EQ(outcome.Out, "") << message;
        EXPECT_EQ(outcome.Err, message + "\n");
    }
}

TEST(CliErrors, FinalPeriodAsInTheErrorDialog)
{
    EXPECT_EQ(WithFinalPeriod("Range check error"), "Range check error.");
    // A period that is already there is not doubled.
    EXPECT_EQ(WithFinalPeriod("Schon da."), "Schon da.");
    EXPECT_EQ(WithFinalPeriod(""), "");
}

TEST(CliErrors, WrongOptionsShowTheUsageAndExitWithTwo)
{
    const std::string simulate = "Usage: sammelbilder-cli simulate [OPTIONS]\n";
    const std::string exact = "Usage: sammelbilder-cli exact [OPTIONS]\n";
    // Each command knows only its own options: --owned is refused by simulate and --runs by exact.
    // One --within takes one value, so the "2" is left over, and format names must be in lower
    // case. Without a command the usage shown is that of simulate.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--bogus"}, simulate},
        {{"--album"}, simulate},
        {{"--album", "5", "--runs"}, simulate},
        {{"--seed", "-1"}, simulate},
        {{"--format", "xml"}, simulate},
        {{"simulate", "extra"}, simulate},
        {{"simulate", "--owned", "3"}, simulate},
        {{"exact", "--runs", "5"}, exact},
        {{"exact", "--seed", "1"}, exact},
        {{"exact", "--within"}, exact},
        {{"exact", "--within", "1", "2"}, exact},
        {{"exact", "--format", "CSV"}, exact},
    };
    for (const auto& [args, usage] : cases) {
        const TOutcome outcome = RunCliWith(args);
        SCOPED_TRACE(outcome.Err);
        EXPECT_EQ(outcome.Status, ExitUsage);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err.rfind("sammelbilder-cli: ", 0), 0U);
        // The newline in front makes the usage start a line of its own, with the hint about --help
        // directly after it.
        EXPECT_NE(outcome.Err.find("\n" + usage + "Run with --help for more information.\n"),
                  std::string::npos);
    }
}

TEST(CliErrors, UsageErrorsNameWhatIsWrong)
{
    // "--" ends the options and is never a value, so --runs before it has none, and an --album
    // behind it is just an unexpected word. After "--album=" the value is complete, although
    // empty; the 7 is therefore left over and is reported before the value is converted.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--album"}, "--album needs a value"},
        {{"exact", "--album", "--packet", "1"}, "--album needs a value"},
        {{"exact", "--album", "5", "--within"}, "--within needs a value"},
        {{"--runs", "--", "5"}, "--runs needs a value"},
        {{"exact", "--album=", "7"}, "The following argument was not expected: 7"},
        {{"exact", "--", "5"}, "The following argument was not expected: 5"},
        {{"--seed", "1", "--", "--album", "5"},
         "The following arguments were not expected: --album 5"},
        // In the order given.
        {{"--bogus", "5", "x"}, "The following arguments were not expected: --bogus 5 x"},
    };
    for (const auto& [args, message] : cases) {
        const TOutcome outcome = RunCliWith(args);
        EXPECT_EQ(outcome.Status, ExitUsage) << message;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err.substr(0, outcome.Err.find('\n')), "sammelbilder-cli: " + message);
    }
}

TEST(CliErrors, AnOptionsValueIsNeverTakenFromTheNextOption)
{
    // A value after "=" is the whole rest of the argument, also when it is
    // empty or looks like an option; the conversion then judges it.
    const std::vector<std::pair<Args, std::string>> refused = {
        {{"exact", "--album=", "--packet=1"}, ""},
        {{"--album=", "--packet", "1"}, ""},
        {{"--runs=", "--seed=1"}, ""},
        {{"exact", "--within="}, ""},
        {{"exact", "--album=--packet=1"}, "--packet=1"},
        {{"exact", "--owned==3"}, "=3"},
    };
    for (const auto& [args, text] : refused) {
        const TOutcome outcome = RunCliWith(args);
        EXPECT_EQ(outcome.Status, ExitFailure) << text;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, "\"" + text + "\" is an invalid integer.\n");
    }

    // The same values as the worked example, each joined to its option, must give the same report.
    const Args joined = {"--seed=5489", "--album=5", "--packet=2", "--runs=12"};
    EXPECT_EQ(RunCliWith(joined).Out, WorkedExampleText);
    // A negative number is a value, not an option.
    EXPECT_EQ(RunCliWith({"--album", "-5"}).Err, "Range check error.\n");
}

TEST(CliErrors, HelpAndVersionGoToStandardOutput)
{
    // Both texts are asked for, so they belong on standard output with success, unlike the usage
    // after a mistake.
    const std::vector<std::pair<Args, std::vector<std::string>>> cases = {
        {{"--help"}, {"simulate", "exact", "Without a subcommand, simulate runs."}},
        {{"-h"}, {"simulate", "exact"}},
        {{"simulate", "--help"}, {"--album", "--packet", "--runs", "--seed", "--format"}},
        {{"exact", "--help"}, {"--owned", "--order-last", "--within", "comma (1042,36)"}},
        {{"--version"}, {"sammelbilder-cli "}},
    };
    for (const auto& [args, parts] : cases) {
        const TOutcome outcome = RunCliWith(args);
        EXPECT_EQ(outcome.Status, ExitSuccess) << args.front();
        EXPECT_EQ(outcome.Err, "");
        for (const auto& part : parts)
            EXPECT_NE(outcome.Out.find(part), std::string::npos) << part;
    }
}

// A stream that cannot be written, like standard output into a full disk.
class TFullStream : public std::ostream {
public:
    // A stream without a buffer is in the bad state from the start, so every write to it fails.
    TFullStream() : std::ostream(nullptr) {}
};

TEST(CliErrors, OutputThatCannotBeWrittenIsAnError)
{
    // Help and version are included because they too must notice that nothing could be written,
    // not just the computed results.
    for (const Args& args : std::vector<Args>{
             {"--help"}, {"exact", "--help"}, {"--version"}, WorkedExample, {"exact"}}) {
        TFullStream out;
        std::ostringstream err;
        // Built here by hand because the output has to go to the failing stream; errors still go
        // to one that can be read. The other two values are "not a terminal" and a constant tick
        // reading of 1.
        const TCliContext context{out, err, false, [] { return 1U; }};
        EXPECT_EQ(RunCli(args, context), ExitFailure) << args.front();
        EXPECT_EQ(err.str(), "Die Ausgabe konnte nicht geschrieben werden.\n") << args.front();
    }
}

TEST(CliExact, TwoPicturesOnePerPacket)
{
    // The first packet is always new, and each later one completes the album with probability 1/2.
    // So P(T <= t) = 1 - 2^-(t-1), with mean 1 + 2 = 3 and variance 2. Four packets reach 0.875
    // and five 0.9375, hence 5 for 90 %. A hundred packets fall just short of certainty and must
    // not be shown as 100 %.
    const TOutcome outcome = RunCliWith({"exact", "--album", "2", "--packet", "1", "--within", "1",
                                  "--within", "2", "--within", "3", "--within", "100"});
    EXPECT_EQ(outcome.Status, ExitSuccess);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, Joined({
                               "Im Mittel 3,00 Tüten bis Album voll",
                               "Standardabweichung: 1,41 Tüten",
                               "Häufigster Wert: 2 Tüten",
                               "Median: 2 Tüten",
                               "Mit 90 % Wahrscheinlichkeit reichen 5 Tüten",
                               "Mit 95 % Wahrscheinlichkeit reichen 6 Tüten",
                               "Mit 99 % Wahrscheinlichkeit reichen 8 Tüten",
                               "1 Tüten reichen mit 0,00 % Wahrscheinlichkeit",
                               "2 Tüten reichen mit 50,00 % Wahrscheinlichkeit",
                               "3 Tüten reichen mit 75,00 % Wahrscheinlichkeit",
                               "100 Tüten reichen mit über 99,99 % Wahrscheinlichkeit",
                           }));
    // The numbers are read like the window's fields.
    EXPECT_EQ(RunCliWith({"exact", "--album", "$2", "--packet", "%1", "--within", "&1", "--within",
                   "+2", "--within", "0x3", "--within", " 100"})
                  .Out,
              outcome.Out);
}

TEST(CliExact, GoalAndDefaultAlbum)
{
    const std::string defaults = RunCliWith({"exact"}).Out;
    EXPECT_EQ(defaults.substr(0, defaults.find('\n')), "Im Mittel 1042,36 Tüten bis Album voll");
    // With one picture left to order, the goal is one of two pictures, which the first packet
    // always brings. The deviation is therefore zero and the probability exactly 1, so here 100,00
    // % is right.
    const TOutcome ordered =
        RunCliWith({"exact", "--album", "2", "--packet", "1", "--order-last", "1", "--within", "1"});
    EXPECT_EQ(ordered.Out, Joined({
                               "Im Mittel 1,00 Tüten bis höchstens 1 Bilder fehlen",
                               "Standardabweichung: 0,00 Tüten",
                               "Häufigster Wert: 1 Tüten",
                               "Median: 1 Tüten",
                               "Mit 90 % Wahrscheinlichkeit reichen 1 Tüten",
                               "Mit 95 % Wahrscheinlichkeit reichen 1 Tüten",
                               "Mit 99 % Wahrscheinlichkeit reichen 1 Tüten",
                               "1 Tüten reichen mit 100,00 % Wahrscheinlichkeit",
                           }));
}

TEST(CliExact, CsvRunsUpToThe9999PercentQuantile)
{
    const TOutcome outcome = RunCliWith({"exact", "--album", "2", "--packet", "1", "--format", "csv"});
    ASSERT_EQ(outcome.Status, ExitSuccess);
    std::istringstream lines(outcome.Out);
    std::vector<std::string> rows;
    // Reading in the loop condition ends the loop at the end of the text without adding an empty
    // row after the last newline.
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // P(T = t) = 2^-(t-1) from t = 2; 1 - 2^-14 is the first sum of 0.9999.
    ASSERT_EQ(rows.size(), 15U);
    // One heading and the packet counts 2 to 15 make the 15 rows. At 14 packets the sum is 1 -
    // 2^-13, about 0.99988, and still too small. All these values are sums of powers of two, so
    // they can be compared as text without rounding.
    EXPECT_EQ(rows[0], "packets,probability,cumulative");
    EXPECT_EQ(rows[1], "2,0.5,0.5");
    EXPECT_EQ(rows[2], "3,0.25,0.75");
    EXPECT_EQ(rows[14], "15,6.103515625e-05,0.99993896484375");
}

TEST(CliExact, JsonHoldsTheSameFigures)
{
    const TOutcome outcome = RunCliWith({"exact", "--album", "2", "--packet", "1", "--within", "3",
                                  "--format", "json"});
    ASSERT_EQ(outcome.Status, ExitSuccess);
    const auto json = nlohmann::json::parse(outcome.Out);
    EXPECT_EQ(json["AlbumSize"], 2);
    EXPECT_EQ(json["PacketSize"], 1);
    EXPECT_EQ(json["Owned"], 0);
    EXPECT_EQ(json["OrderLast"], 0);
    // Mean and deviation come from floating-point sums and get a tolerance; the 0.75 for three
    // packets is held exactly in binary and is compared as it is.
    EXPECT_NEAR(json["Mean"].get<double>(), 3, 1e-12);
    EXPECT_NEAR(json["StandardDeviation"].get<double>(), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(json["ModePackets"], 2);
    EXPECT_EQ(json["Median"], 2);
    EXPECT_EQ(json["Quantiles"], nlohmann::json::parse(R"([{"Probability":0.9,"Packets":5},
        {"Probability":0.95,"Packets":6},{"Probability":0.99,"Packets":8}])"));
    EXPECT_EQ(json["Within"], nlohmann::json::parse(R"([{"Packets":3,"Probability":0.75}])"));
}

TEST(CliExact, OnlyMeanPrintsTheFirstTwoLinesOfTheLaw)
{
    // Covers the defaults, a tiny album, pictures already owned, pictures ordered at the end, and
    // the empty album, since each can lead the short calculation and the whole law to different
    // numbers.
    const std::vector<Args> inputs = {
        {},
        {"--album", "2", "--packet", "1"},
        {"--album", "300", "--packet", "150", "--owned", "20"},
        {"--album", "980", "--packet", "7", "--order-last", "30"},
        {"--album", "0", "--packet", "0"},
    };
    for (const Args& input : inputs) {
        Args full = {"exact"};
        full.insert(full.end(), input.begin(), input.end());
        Args onlyMean = full;
        onlyMean.push_back("--only-mean");
        const TOutcome law = RunCliWith(full);
        const TOutcome moments = RunCliWith(onlyMean);
        ASSERT_EQ(law.Status, ExitSuccess);
        EXPECT_EQ(moments.Status, ExitSuccess);
        EXPECT_EQ(moments.Err, "");
        // Position of the second line break; the part up to and including it is the mean and the
        // deviation.
        const std::size_t second = law.Out.find('\n', law.Out.find('\n') + 1);
        EXPECT_EQ(moments.Out, law.Out.substr(0, second + 1));

        // The machine formats hold the same two numbers as the law's JSON.
        Args json = full;
        json.insert(json.end(), {"--format", "json"});
        const auto lawJson = nlohmann::ordered_json::parse(RunCliWith(json).Out);
        json.push_back("--only-mean");
        const auto momentsJson = nlohmann::ordered_json::parse(RunCliWith(json).Out);
        std::vector<std::string> keys;
        for (const auto& item : momentsJson.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"AlbumSize", "PacketSize", "Owned",
                                                  "OrderLast", "Mean", "StandardDeviation"}));
        // Compares the numbers for equality without a tolerance: both ways of calculating must
        // agree to the last bit, not just in the two decimals of the text.
        for (const auto& key : keys)
            EXPECT_EQ(momentsJson[key], lawJson[key]) << key;

        Args csv = onlyMean;
        csv.insert(csv.end(), {"--format", "csv"});
        const std::string text = RunCliWith(csv).Out;
        const std::string header = "mean,standard_deviation\n";
        ASSERT_EQ(text.rfind(header, 0), 0U);
        const std::string row = text.substr(header.size());
        const std::size_t comma = row.find(',');
        // Reading the text back must give the very same number, so the CSV has to write enough
        // digits to tell neighbouring doubles apart.
        EXPECT_EQ(std::stod(row.substr(0, comma)), momentsJson["Mean"].get<double>());
        EXPECT_EQ(std::stod(row.substr(comma + 1)),
                  momentsJson["StandardDeviation"].get<double>());
        EXPECT_EQ(row.back(), '\n');
    }

    // A probability for a packet count needs the whole law, which --only-mean leaves out, so the
    // two options together are a usage error.
    const TOutcome both = RunCliWith({"exact", "--only-mean", "--within", "3"});
    EXPECT_EQ(both.Status, ExitUsage);
    EXPECT_EQ(both.Out, "");
}

TEST(CliExact, OnlyMeanIsQuickForTenMillionPictures)
{
    // The whole law of this album would take hours; the two numbers come
    // from the backward recursion.
    const TOutcome outcome =
        RunCliWith({"exact", "--album", "10000000", "--packet", "7", "--only-mean"});
    EXPECT_EQ(outcome.Status, ExitSuccess);
    // The mean is near 10^7 / 7 * (ln 10^7 + 0.577), about 23.85 million. Only its first six
    // digits are compared, so the test does not depend on the last ones.
    EXPECT_EQ(outcome.Out.rfind("Im Mittel 238504", 0), 0U) << outcome.Out;
}

TEST(CliExact, ExactTiesAreNotPartedByRounding)
{
    // k pictures with k - 1 per packet: P(T <= t) = 1 - k^(1 - t) exactly.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--album", "10", "--packet", "9"}, "Mit 90 % Wahrscheinlichkeit reichen 2 Tüten"},
        {{"--album", "10", "--packet", "9"}, "Mit 95 % Wahrscheinlichkeit reichen 3 Tüten"},
        {{"--album", "10", "--packet", "9"}, "Mit 99 % Wahrscheinlichkeit reichen 3 Tüten"},
        {{"--album", "20", "--packet", "19"}, "Mit 95 % Wahrscheinlichkeit reichen 2 Tüten"},
        {{"--album", "100", "--packet", "99"}, "Mit 99 % Wahrscheinlichkeit reichen 2 Tüten"},
        // 0.99875, 0.96875: exact halves of the last digit round up.
        {{"--album", "800", "--packet", "799", "--within", "2"},
         "2 Tüten reichen mit 99,88 % Wahrscheinlichkeit"},
        {{"--album", "32", "--packet", "31", "--within", "2"},
         "2 Tüten reichen mit 96,88 % Wahrscheinlichkeit"},
        // 0.99995 rounds to 100,00 %, which it is not.
        {{"--album", "20000", "--packet", "19999", "--within", "2"},
         "2 Tüten reichen mit über 99,99 % Wahrscheinlichkeit"},
    };
    for (const auto& [input, line] : cases) {
        Args args = {"exact"};
        args.insert(args.end(), input.begin(), input.end());
        const TOutcome outcome = RunCliWith(args);
        EXPECT_EQ(outcome.Status, ExitSuccess);
        // The newline belongs to the search, so the line must end there and a longer one does not
        // match.
        EXPECT_NE(outcome.Out.find(line + "\n"), std::string::npos) << line << "\n" << outcome.Out;
    }
}

TEST(CliExact, ProgressOnATerminalOnceItTakesASecond)
{
    using std::chrono::milliseconds;
    // The albums are large enough for the clock to be read many times during the work, so that the
    // stepped time passes one second.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"exact", "--album", "20000", "--packet", "7"}, "\rTüte "},
        {{"exact", "--album", "2000000", "--packet", "7", "--only-mean"}, "\rMittelwert: "},
    };
    for (const auto& [args, start] : cases) {
        // Not on a terminal, this gives the results that the run with progress must repeat
        // unchanged.
        const TOutcome quiet = RunCliWith(args);
        ASSERT_EQ(quiet.Status, ExitSuccess);
        EXPECT_EQ(quiet.Err, "");

        // Every reading of the clock a third of a second later.
        const TOutcome slow = RunCliWith(args, true, 1, SteppingClock(milliseconds(300)));
        EXPECT_EQ(slow.Out, quiet.Out);
        EXPECT_EQ(slow.Err.rfind(start, 0), 0U) << slow.Err.substr(0, 40);
        // The line is blanked before the results appear.
        const std::size_t lastLine = slow.Err.rfind('\r', slow.Err.size() - 2);
        // The search started one before the final carriage return, so it found the one that begins
        // the blanks. In "\rabc\r   \r", of length 9, that is position 4, which leaves 9 - 4 - 2 =
        // 3 blanks. Without a match the sum in the next line would wrap round to 0.
        ASSERT_NE(lastLine, std::string::npos);
        EXPECT_EQ(slow.Err.substr(lastLine + 1, slow.Err.size() - lastLine - 2),
                  std::string(slow.Err.size() - lastLine - 2, ' '));
        EXPECT_EQ(slow.Err.back(), '\r');

        // Within the first second nothing is shown, nor when not a terminal.
        EXPECT_EQ(RunCliWith(args, true, 1, SteppingClock(milliseconds(0))).Err, "");
        // A new clock with the same steps as the slow run, so the terminal flag alone makes the
        // difference.
        EXPECT_EQ(RunCliWith(args, false, 1, SteppingClock(milliseconds(300))).Err, "");
    }
}

} // namespace
