/*
 * Runs RunSimulation on fixed seeds and compares its histogram, totals and mode with known values
 * or with LiteralSimulation, the plain form of the same algorithm. Equal results are not enough:
 * many tests also read the next output of the random source, which shows that both sides drew
 * equally often. Each side gets its own source with the same seed, because a call leaves its
 * source advanced. Further tests cover progress steps, calls nested in such a step, refused
 * inputs, and the limits on packet serials, packets per run and memory.
 */
#include "core/address_sanitizer.h"
#include "core/errors.h"
#include "tests/support/fixed_tick.h"
#include "tests/support/literal_simulation.h"
#include "core/simulation/collector.h"
#include "core/simulation/simulation.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Histogram = std::vector<std::int32_t>;

// Step hands out a callback that holds a pointer to this log, so the log has to stay in place and
// outlive the simulation that calls it.
struct TProgressLog {
    std::vector<std::int32_t> Calls;
    TProgressStep Step() { return [this](std::int32_t run) { Calls.push_back(run); }; }
};

// The output that a fresh generator with `seed` hands out as number `k`
// (counting from 0): tells how many outputs a computation consumed.
std::uint32_t StandardOutput(std::uint32_t seed, std::size_t k)
{
    std::mt19937 reference(seed);
    reference.discard(k);
    return reference();
}

// The call takes outputs 0 to 164, so the next one has to be number 165. The mode is tied between
// 5 and 6 packets with three runs each, and the count that got there first wins.
TEST(Simulation, WorkedExampleWithSeed5489)
{
    TRandomSource source(FixedTick(WorkedExampleSeed));
    const TSimulationResult result = RunSimulation(WorkedExampleInput, nullptr, source);
    EXPECT_EQ(result.Histogram, WorkedExampleResult.Histogram);
    EXPECT_EQ(result.TotalPackets, 69);
    EXPECT_EQ(result.ModePackets, 5); // reached 3 in run 9, before 6 did in run 10
    EXPECT_EQ(result.ModeCount, 3);
    EXPECT_EQ(source.NextWord(), StandardOutput(5489, 165)) << "the call draws 165 times";
}

struct TSmallCase {
    const char* Name;
    TSimulationInput Input;
    Histogram ExpectedHistogram;
    std::int64_t TotalPackets;
    std::int32_t ModePackets;
    std::int32_t ModeCount;
    std::size_t Draws; // SIZE_MAX: varies
};

// The index in a histogram is a number of packets, the value the runs that needed that many. Five
// runs on an empty album count one packet each without drawing, hence {0, 5, 0, 0, 0} and a total
// of 5. A packet as large as the album completes it at once, but the draws vary because a picture
// already in the packet is drawn again.
TEST(Simulation, SmallCases)
{
    const std::vector<TSmallCase> cases = {
        {"no runs", {980, 7, 0}, {}, 0, 0, 0, 0},
        // Without runs no packet is bought, so no packet size is refused.
        {"no runs, packet larger than album", {5, 8, 0}, {}, 0, 0, 0, 0},
        {"no runs, empty packets", {5, 0, 0}, {}, 0, 0, 0, 0},
        {"no runs, negative packets", {1, -7, 0}, {}, 0, 0, 0, 0},
        {"no runs, pictures without album", {0, 1, 0}, {}, 0, 0, 0, 0},
        {"empty album, empty packets", {0, 0, 5}, {0, 5, 0, 0, 0}, 5, 1, 5, 0},
        {"empty album, negative packets", {0, -3, 5}, {0, 5, 0, 0, 0}, 5, 1, 5, 0},
        {"one picture", {1, 1, 3}, {0, 3, 0}, 3, 1, 3, 3},
        {"packet holds the album", {4, 4, 3}, {0, 3, 0}, 3, 1, 3, SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRandomSource source(FixedTick(99));
        TProgressLog progress;
        const TSimulationResult result = RunSimulation(c.Input, progress.Step(), source);
        EXPECT_EQ(result.Histogram, c.ExpectedHistogram);
        EXPECT_EQ(result.TotalPackets, c.TotalPackets);
        EXPECT_EQ(result.ModePackets, c.ModePackets);
        EXPECT_EQ(result.ModeCount, c.ModeCount);
        EXPECT_TRUE(progress.Calls.empty());
        // The seed is stored in every call, also without a draw.
        EXPECT_EQ(source.Seed() == 99U || source.Seed() == ~99U, true);
        // With 0 draws the stored seed is still pending, so NextWord seeds first and has to return
        // output 0 of seed 99.
        if (c.Draws != SIZE_MAX) {
            EXPECT_EQ(source.NextWord(), StandardOutput(99, c.Draws));
        }
    }
}

// The step is called at full thousands only, the last run included: 2,500 runs report 1000 and
// 2000 but not the end, 10,000 runs report 10000 too.
TEST(Simulation, ProgressAfterEveryThousandthRun)
{
    const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> cases = {
        {999, {}},
        {1000, {1000}},
        {2500, {1000, 2000}},
        {10000, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}},
    };
    for (const auto& [runs, expected] : cases) {
        TRandomSource source(FixedTick(1));
        TProgressLog progress;
        RunSimulation({3, 1, runs}, progress.Step(), source);
        EXPECT_EQ(progress.Calls, expected) << runs << " runs";
    }
}

struct TErrorCase {
    const char* Name;
    TSimulationInput Input;
    std::string Message;
};

// The cases also fix the order of the checks. Negative runs or a negative album are refused first,
// even with no runs; {-5, 0, -1} therefore gives the range error and not the one about empty
// packets. Packet sizes matter only once there are runs, and the lower bound of one picture only
// for an album that is not empty.
TEST(Simulation, RefusedInputsFailBeforeSeedingOrDrawing)
{
    const std::vector<TErrorCase> cases = {
        {"negative runs", {980, 7, -1}, "Range check error"},
        {"negative runs first", {-5, 0, -1}, "Range check error"},
        {"negative album", {-1, 7, 10}, "Range check error"},
        {"negative album, no runs", {-1, 0, 0}, "Range check error"},
        {"empty packets", {980, 0, 10}, "Eine Tüte muss mindestens ein Bild enthalten"},
        {"negative packets", {1, -7, 1}, "Eine Tüte muss mindestens ein Bild enthalten"},
        {"packet larger than album", {5, 6, 10}, "Eine Tüte kann höchstens 5 Bilder enthalten"},
        {"pictures without album", {0, 1, 10}, "Eine Tüte kann höchstens 0 Bilder enthalten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRandomSource source(FixedTick(1234));
        TProgressLog progress;
        try {
            RunSimulation(c.Input, progress.Step(), source);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.what(), c.Message);
        }
        // SeedFromClock would have stored 1234 here, so a seed of 0 shows that the input was
        // refused before the clock was read.
        EXPECT_EQ(source.Seed(), 0U) << "no seed stored";
        EXPECT_EQ(source.Index(), TRandomSource::Unseeded) << "nothing drawn";
        EXPECT_TRUE(progress.Calls.empty());
    }
}

// 980 pictures in packets of 7 need at least 140 packets, far more than one slot for each of the
// three runs, so the histogram has to grow to index 140 or beyond. Its values then add up to the
// runs, and index times value adds up to the packets.
TEST(Simulation, HistogramGrowsForRunsLongerThanRunCount)
{
    TRandomSource source(FixedTick(5489));
    const TSimulationResult result = RunSimulation({980, 7, 3}, nullptr, source);
    ASSERT_GT(result.Histogram.size(), 140U) << "a run needs at least 140 packets";
    EXPECT_NE(result.Histogram.back(), 0) << "the array ends at the longest run";
    std::int64_t runs = 0;
    std::int64_t packets = 0;
    for (std::size_t n = 0; n < result.Histogram.size(); ++n) {
        runs += result.Histogram[n];
        packets += static_cast<std::int64_t>(n) * result.Histogram[n];
    }
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(packets, result.TotalPackets);

    TRandomSource literalSource(FixedTick(5489));
    const TSimulationResult literal = LiteralSimulation({980, 7, 3}, nullptr, literalSource);
    EXPECT_EQ(result.Histogram, literal.Histogram);
}

// The mode depends on the order in which runs finish, as ties go to the first, so comparing it
// catches reordered runs that leave the histogram unchanged.
void ExpectSameResult(const TSimulationResult& fast, const TSimulationResult& literal)
{
    EXPECT_EQ(fast.Histogram, literal.Histogram);
    EXPECT_EQ(fast.TotalPackets, literal.TotalPackets);
    EXPECT_EQ(fast.ModePackets, literal.ModePackets);
    EXPECT_EQ(fast.ModeCount, literal.ModeCount);
}

TEST(Simulation, MatchesTheLiteralAlgorithmDrawForDraw)
{
    struct TCase {
        TSimulationInput Input;
        std::uint32_t Seed;
    };
    // Albums from 1 to 9,800 pictures; packets of 1, of 7, of 50, of nearly
    // and exactly the whole album (many repeats, packets across block ends).
    const std::vector<TCase> cases = {
        {{980, 7, 300}, 5489},  {{980, 7, 1200}, 0xFFFFFFFFU}, {{50, 50, 200}, 7},
        {{30, 1, 2000}, 0},     {{200, 199, 50}, 31337},       {{2, 1, 500}, 8},
        {{1, 1, 10}, 3},        {{0, 0, 3}, 3},                {{12, 5, 5000}, 2026},
        {{980, 1, 40}, 11},     {{980, 50, 200}, 12},          {{98, 7, 3000}, 13},
        {{4000, 7, 2}, 14},     {{98, 50, 500}, 15},           {{700, 623, 20}, 16},
        {{624, 624, 5}, 17},    {{3, 2, 1000}, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Input.AlbumSize) + "/" + std::to_string(c.Input.PacketSize)
                     + "/" + std::to_string(c.Input.RunCount) + " seed " + std::to_string(c.Seed));
        TRandomSource fastSource(FixedTick(c.Seed));
        TRandomSource literalSource(FixedTick(c.Seed));
        TProgressLog fastProgress;
        TProgressLog literalProgress;
        // C++ leaves open which argument is evaluated first, so the two calls must not share a
        // source or a progress log.
        ExpectSameResult(RunSimulation(c.Input, fastProgress.Step(), fastSource),
                         LiteralSimulation(c.Input, literalProgress.Step(), literalSource));
        EXPECT_EQ(fastProgress.Calls, literalProgress.Calls);
        EXPECT_EQ(fastSource.NextWord(), literalSource.NextWord()) << "same number of draws";
    }
}

// A second computation started from a progress step shares the generator:
// the first one's later draws continue the second one's sequence.
template <typename Simulate>
TSimulationResult NestedComputation(Simulate simulate, TRandomSource& source,
                                    TSimulationInput inner, TSimulationResult& innerResult)
{
    bool nested = false;
    // The outer computation reports at runs 1000, 2000 and 3000, and the inner one starts at the
    // first of these. The inner one gets no step of its own, so it cannot nest further.
    return simulate(
        TSimulationInput{40, 3, 3000},
        [&](std::int32_t run) {
            if (run == 1000 && !nested) {
                nested = true;
                innerResult = simulate(inner, nullptr, source);
            }
        },
        source);
}

// The outer call takes tick 100 and the inner one 200. From run 1001 on, the outer draws follow
// the sequence of seed 200. An inner call with no runs draws nothing but still stores its seed, so
// the next outer draw starts that sequence from its beginning.
TEST(Simulation, NestedComputationSharesTheGenerator)
{
    for (const TSimulationInput inner : {TSimulationInput{10, 2, 1500}, TSimulationInput{10, 2, 0}}) {
        SCOPED_TRACE(inner.RunCount);
        TRandomSource fastSource(TickSequence({100, 200}));
        TRandomSource literalSource(TickSequence({100, 200}));
        TSimulationResult fastInner;
        TSimulationResult literalInner;
        const auto fast = NestedComputation(
            [](const TSimulationInput& input, const TProgressStep& step, TRandomSource& random) {
                return RunSimulation(input, step, random);
            },
            fastSource, inner, fastInner);
        const auto literal = NestedComputation(
            [](const TSimulationInput& input, const TProgressStep& step, TRandomSource& random) {
                return LiteralSimulation(input, step, random);
            },
            literalSource, inner, literalInner);
        ExpectSameResult(fast, literal);
        ExpectSameResult(fastInner, literalInner);

        // Differs from the outer computation undisturbed.
        TRandomSource alone(FixedTick(100));
        // Guards the test itself: if nesting had no effect, both algorithms would agree without
        // showing anything about a shared generator.
        EXPECT_NE(RunSimulation({40, 3, 3000}, nullptr, alone).Histogram, fast.Histogram);
    }
}

// The step first runs at run 1000, completes an inner computation on seed 22 and throws. The next
// output has to continue where those seven inner runs stopped. An implementation that worked on
// its own copy of the generator and wrote it back while unwinding would return to the sequence of
// seed 11.
TEST(Simulation, ErrorInProgressStepLeavesTheSharedGeneratorWhereTheInnerLeftIt)
{
    auto throwingRun = [](auto simulate, TRandomSource& source) {
        try {
            simulate(TSimulationInput{20, 2, 1000},
                     [&](std::int32_t) {
                         simulate(TSimulationInput{10, 3, 7}, nullptr, source);
                         throw ERangeError();
                     },
                     source);
        } catch (const ERangeError&) {
        }
        return source.NextWord();
    };
    TRandomSource fastSource(TickSequence({11, 22}));
    TRandomSource literalSource(TickSequence({11, 22}));
    const auto fast = [](const TSimulationInput& input, const TProgressStep& step,
                         TRandomSource& random) { return RunSimulation(input, step, random); };
    const auto literal = [](const TSimulationInput& input, const TProgressStep& step,
                            TRandomSource& random) { return LiteralSimulation(input, step, random); };
    EXPECT_EQ(throwingRun(fast, fastSource), throwingRun(literal, literalSource));
}

// The packet stamps wrap after 2^32 packets (about four million runs of the
// default album): started just below the wrap, the draws stay those of the
// literal algorithm whether the wrap falls on a run's first packet, in the
// middle of a run or between runs, with one or several pictures per packet.
TEST(Simulation, PacketStampsWrapWithoutChangingADraw)
{
    // A start of last - n puts the wrap about n packets into the computation. In {5, 5, 100} each
    // run is a single packet, so last - 50 makes the wrap fall between two runs, while {980, 7, 3}
    // needs at least 140 packets a run and meets it after about 500.
    const std::uint32_t last = 0xFFFFFFFFU;
    struct TCase {
        TSimulationInput Input;
        std::uint32_t FirstSerial;
    };
    const std::vector<TCase> cases = {
        {{30, 3, 40}, last},        {{30, 3, 40}, last - 1},    {{30, 3, 40}, last - 25},
        {{30, 1, 40}, last},        {{30, 1, 40}, last - 7},    {{980, 7, 3}, last - 500},
        {{980, 1, 3}, last - 1},    {{5, 5, 100}, last - 50},   {{0, 0, 5}, last - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Input.AlbumSize) + "/" + std::to_string(c.Input.PacketSize)
                     + " from serial " + std::to_string(c.FirstSerial));
        TSimulationLimits limits;
        // Only the fast side gets a starting serial; the literal side runs as usual and serves as
        // the reference.
        limits.FirstPacketSerial = c.FirstSerial;
        TRandomSource fastSource(FixedTick(42));
        TRandomSource literalSource(FixedTick(42));
        ExpectSameResult(RunSimulation(c.Input, nullptr, fastSource, limits),
                         LiteralSimulation(c.Input, nullptr, literalSource));
        EXPECT_EQ(fastSource.NextWord(), literalSource.NextWord()) << "same number of draws";
    }
}

// A run that would need more packets than a 32-bit count holds (album
// 130,000,000 with one picture per packet) stops with an error before it
// buys one packet too many. The limit is moved down so that the test needs
// a small album; the check is the same.
TEST(Simulation, RunBeyondThePacketLimitIsAnOverflow)
{
    for (const std::int32_t packetSize : {1, 3}) {
        SCOPED_TRACE(packetSize);
        const TSimulationInput input{40, packetSize, 2500};
        TRandomSource literalSource(FixedTick(8));
        const TSimulationResult literal = LiteralSimulation(input, nullptr, literalSource);
        std::int32_t longest = 0;
        // Each call overwrites the value, so this relies on the packet counts coming in ascending
        // order: the last one is the longest run.
        ForEachPacketCount(literal.Histogram, [&longest](std::size_t packets, std::int32_t) {
            longest = static_cast<std::int32_t>(packets);
        });

        TSimulationLimits limits;
        limits.MaxPacketsPerRun = longest; // every run fits exactly
        TRandomSource source(FixedTick(8));
        ExpectSameResult(RunSimulation(input, nullptr, source, limits), literal);

        // With the same seed the same runs come up, so a limit one lower is certain to stop the
        // first run that needs `longest` packets.
        limits.MaxPacketsPerRun = longest - 1;
        TRandomSource tooLong(FixedTick(8));
        TProgressLog progress;
        try {
            RunSimulation(input, progress.Step(), tooLong, limits);
            ADD_FAILURE() << "no error";
        } catch (const EIntOverflow& error) {
            EXPECT_STREQ(error.what(), "Arithmetic overflow");
        }
        // Runs before the long one were counted and reported as usual.
        EXPECT_LE(progress.Calls.size(), 2U);
    }
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Runs `input` with at most 1 GiB of address space; exits 0 when the call
// fails with "Out of memory".
[[noreturn]] void RunWithLittleMemory(TSimulationInput input)
{
    const rlim_t limit = rlim_t{1} << 30;
    // Soft and hard limit are both set. The process cannot take this back in ordinary use, which
    // is why it runs only in the child of a death test.
    const rlimit bound{limit, limit};
    // Without the limit the computation would really take gigabytes: stop.
    if (setrlimit(RLIMIT_AS, &bound) != 0) {
        std::fputs("the address space could not be limited\n", stderr);
        std::_Exit(4);
    }
    TRandomSource source(FixedTick(1));
    // Each outcome has its own exit code, so a failed test tells what happened: 0 for the expected
    // message, 1 for no error, 2 for another message, 3 for another exception, 4 if the limit
    // could not be set.
    try {
        RunSimulation(input, nullptr, source);
    } catch (const EOutOfMemory& error) {
        std::_Exit(std::string(error.what()) == "Out of memory" ? 0 : 2);
    } catch (...) {
        std::_Exit(3);
    }
    std::_Exit(1);
}
#endif

TEST(SimulationDeathTest, StorageThatCannotBeHadIsOutOfMemory)
{
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "no setrlimit(RLIMIT_AS) and no child process to run it in";
#else
#if defined(SAMMELBILDER_ADDRESS_SANITIZER)
    // GTEST_SKIP returns from the test, so the checks below are still compiled in this build but
    // not reached.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // This style starts the test program anew for each child instead of only forking, which avoids
    // trouble with threads that are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 8 GiB of histogram slots; 16 GiB of album bookkeeping.
    EXPECT_EXIT(RunWithLittleMemory({1, 1, 2147483647}), testing::ExitedWithCode(0), "");
    // No runs means an empty histogram, so this failure can only come from the storage for the
    // album, which is therefore requested even when nothing is simulated.
    EXPECT_EXIT(RunWithLittleMemory({2147483647, 1, 0}), testing::ExitedWithCode(0), "");
#endif
}

} // namespace
