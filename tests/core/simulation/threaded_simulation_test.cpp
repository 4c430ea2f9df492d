#include "core/errors.h"
#include "core/simulation/threaded_simulation.h"
#include "core/simulation/simulation.h"
#include "tests/support/fixed_tick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct TOutcome {
    TSimulationResult Result;
    std::vector<std::int32_t> Progress;
    std::string Error;
};

template <typename Simulate>
TOutcome Outcome(Simulate simulate)
{
    TOutcome outcome;
    try {
        outcome.Result = simulate([&outcome](std::int32_t run) { outcome.Progress.push_back(run); });
    } catch (const Exception& error) {
        outcome.Error = error.what();
    }
    return outcome;
}

TOutcome OneThread(const TSimulationInput& input, std::uint32_t seed,
                   const TSimulationLimits& limits = {})
{
    return Outcome([&](const TProgressStep& step) {
        TRandomSource source(FixedTick(seed));
        return RunSimulation(input, step, source, limits);
    });
}

TOutcome Threaded(const TSimulationInput& input, std::uint32_t seed, const TThreadPlan& plan,
                  const TSimulationLimits& limits = {})
{
    return Outcome([&](const TProgressStep& step) {
        return RunSimulationThreaded(input, step, seed, plan, limits);
    });
}

void ExpectSame(const TOutcome& threaded, const TOutcome& single)
{
    EXPECT_EQ(threaded.Error, single.Error);
    EXPECT_EQ(threaded.Result.Histogram, single.Result.Histogram);
    EXPECT_EQ(threaded.Result.TotalPackets, single.Result.TotalPackets);
    EXPECT_EQ(threaded.Result.ModePackets, single.Result.ModePackets);
    EXPECT_EQ(threaded.Result.ModeCount, single.Result.ModeCount);
    EXPECT_EQ(threaded.Progress, single.Progress);
}

std::string Name(const TSimulationInput& input, std::uint32_t seed)
{
    return std::to_string(input.AlbumSize) + "/" + std::to_string(input.PacketSize) + "/"
           + std::to_string(input.RunCount) + " seed " + std::to_string(seed);
}

// Start positions chosen to hit the awkward cases: the very first output,
// inside the first run, on block ends, far beyond the last draw, several
// threads close together (a thread meets one further on than its
// neighbour), and two threads at the same position.
TEST(ThreadedSimulation, SameAsOneThreadFromAnyStartPositions)
{
    const std::vector<std::vector<std::uint64_t>> startSets = {
        {0},
        {1},
        {5},
        {624},
        {1248, 1249},
        {20000},
        {100000, 100001, 100500},
        {30000, 60000, 90000},
        {50000, 50000},
        {200000000},
    };
    const std::vector<std::pair<TSimulationInput, std::uint32_t>> inputs = {
        {{980, 7, 60}, 5489},  {{98, 7, 1500}, 1},   {{50, 1, 2500}, 2},
        {{30, 30, 4000}, 3},   {{200, 50, 800}, 4},  {{5, 2, 12}, 5489},
        {{1, 1, 3000}, 6},     {{0, 0, 10}, 7},      {{2, 1, 20000}, 0xFFFFFFFFU},
    };
    for (const auto& [input, seed] : inputs) {
        const TOutcome single = OneThread(input, seed);
        for (const auto& starts : startSets) {
            SCOPED_TRACE(Name(input, seed) + ", first start " + std::to_string(starts.front())
                         + ", " + std::to_string(starts.size() + 1) + " threads");
            TThreadPlan plan;
            plan.Starts = starts;
            ExpectSame(Threaded(input, seed, plan), single);
        }
    }
}

// The start positions spread by the expected draws, as the companion uses
// them: large enough computations that every thread gets its share.
TEST(ThreadedSimulation, SameAsOneThreadWithSpreadStarts)
{
    const std::vector<std::pair<TSimulationInput, std::uint32_t>> inputs = {
        {{980, 7, 2500}, 5489}, {{980, 7, 2500}, 77},  {{980, 1, 1200}, 8},
        {{98, 7, 40000}, 9},    {{9800, 50, 120}, 10}, {{20, 20, 300000}, 11},
    };
    for (const auto& [input, seed] : inputs) {
        const TOutcome single = OneThread(input, seed);
        for (const int threads : {2, 3, 5}) {
            SCOPED_TRACE(Name(input, seed) + ", " + std::to_string(threads) + " threads");
            TThreadPlan plan;
            plan.Threads = threads;
            ExpectSame(Threaded(input, seed, plan), single);
        }
    }
}

// Threads are spread only where each gets work and their memory stays
// bounded: the further threads' records of runs grow with the run count.
TEST(ThreadedSimulation, SpreadsThreadsOnlyWhereTheyPayAndFit)
{
    struct TCase {
        TSimulationInput Input;
        int Threads;
        std::size_t Starts;
    };
    const std::vector<TCase> cases = {
        {{980, 7, 10000}, 2, 1},          // about 73 million draws
        {{980, 7, 10000}, 4, 3},
        {{980, 7, 100}, 2, 0},            // too little work for a second thread
        {{980, 7, 10000}, 1, 0},
        {{98, 7, 2147483647}, 2, 0},      // the records would take about 11 GiB
        {{98, 7, 100000000}, 2, 1},       // about 0.5 GiB of records
        {{300000000, 1, 10}, 2, 0},       // two albums would take more than a GiB
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Name(c.Input, 0) + ", " + std::to_string(c.Threads) + " threads");
        EXPECT_EQ(SpreadStarts(c.Input, c.Threads).size(), c.Starts);
    }
}

// The same errors as one thread: refused inputs, and a run beyond the
// packet limit, whether it falls to the calling thread or to a later one.
TEST(ThreadedSimulation, SameErrorsAsOneThread)
{
    TThreadPlan plan;
    plan.Starts = {3000, 9000};
    for (const TSimulationInput input :
         {TSimulationInput{980, 7, -1}, TSimulationInput{-1, 7, 10}, TSimulationInput{5, 6, 10},
          TSimulationInput{980, 0, 10}, TSimulationInput{980, 7, 0}}) {
        SCOPED_TRACE(Name(input, 1));
        ExpectSame(Threaded(input, 1, plan), OneThread(input, 1));
    }

    const TSimulationInput input{40, 1, 2000};
    for (const std::int32_t limit : {240, 260, 280, 300}) {
        SCOPED_TRACE(limit);
        TSimulationLimits limits;
        limits.MaxPacketsPerRun = limit;
        const TOutcome single = OneThread(input, 3, limits);
        for (const auto& starts : {std::vector<std::uint64_t>{500}, {40000, 150000}}) {
            plan.Starts = starts;
            ExpectSame(Threaded(input, 3, plan, limits), single);
        }
    }
}

} // namespace
