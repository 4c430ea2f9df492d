// The companion's simulate command on several threads: the same bytes as
// on one, in every format, and the --threads option itself.
#include "cli/cli_runner.h"
#include "cli/simulate_command.h"
#include "tests/support/cli_in_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SimulateThreads, SameOutputAsOneThreadInEveryFormat)
{
    struct TCase {
        const char* Album;
        const char* Packet;
        const char* Runs;
        // The cases include both ends of the 32-bit range, 0 and 4294967295, next to ordinary
        // seeds.
        std::uint32_t Seed;
    };
    // Large enough that every thread gets a share of the draws.
    const std::vector<TCase> cases = {
        {"980", "7", "3000", 5489}, {"980", "7", "3000", 0}, {"980", "1", "1500", 4294967295U},
        {"98", "7", "60000", 12},   {"10000", "50", "150", 3},
    };
    for (const auto& c : cases) {
        for (const TOutputFormat format :
             {TOutputFormat::Text, TOutputFormat::Csv, TOutputFormat::Json}) {
            TSimulateOptions options;
            options.Album = c.Album;
            options.Packet = c.Packet;
            options.Runs = c.Runs;
            options.Seed = c.Seed;
            options.Format = format;
            options.Threads = 1;
            // The run on one thread is the reference. Below, only Threads changes in the same
            // options, so a difference in the text can only come from the number of threads.
            const std::string one = SimulateCommand(options, nullptr);
            for (const int threads : {2, 4}) {
                // One EXPECT_EQ serves five cases, three formats and two thread counts, thirty
                // comparisons, so the trace names the one that failed.
                SCOPED_TRACE(std::string(c.Album) + "/" + c.Packet + "/" + c.Runs + " seed "
                             + std::to_string(c.Seed) + ", " + std::to_string(threads)
                             + " threads");
                options.Threads = threads;
                EXPECT_EQ(SimulateCommand(options, nullptr), one);
            }
        }
    }
}

TEST(SimulateThreads, OptionAndProgress)
{
    const std::vector<std::string> args = {"--seed", "9", "--album", "980", "--runs", "2500"};
    // Works on a copy of args, so each call adds its own --threads to the same base, and args
    // itself stays without the option for the automatic run below.
    auto withThreads = [&args](const std::string& threads) {
        auto all = args;
        all.insert(all.end(), {"--threads", threads});
        return all;
    };
    const TOutcome one = RunCliWith(withThreads("1"), true);
    const TOutcome two = RunCliWith(withThreads("2"), true);
    // Without --threads the number is left to the command; the output must still be that of one
    // thread.
    const TOutcome automatic = RunCliWith(args, true);
    EXPECT_EQ(one.Status, 0);
    EXPECT_EQ(two.Status, 0);
    EXPECT_EQ(two.Out, one.Out);
    EXPECT_EQ(automatic.Out, one.Out);
    EXPECT_EQ(two.Err, one.Err) << "the same progress line, cleared at the end";

    // Zero, a negative number, a word and an empty value are refused as usage errors: status 2, a
    // message that names the option, and no partial result in Out.
    for (const std::string bad : {"0", "-2", "two", ""}) {
        const TOutcome refused = RunCliWith(withThreads(bad));
        EXPECT_EQ(refused.Status, 2) << bad;
        EXPECT_NE(refused.Err.find("--threads"), std::string::npos) << refused.Err;
        EXPECT_EQ(refused.Out, "");
    }
    EXPECT_GE(AvailableCores(), 1);
}

} // namespace
