// RunSimulationThreaded: one seeded computation on several threads, with
// exactly the result of one thread.
//
// Every run starts from an empty album, so the runs that follow a run's end
// depend only on the position in the random sequence. Each further thread
// therefore skips ahead to a start position of its own and simulates from
// there as if a run began there, recording where each of its runs ends. Its
// runs are not yet the true ones; but as soon as one of the true runs ends
// where one of its runs ends, everything after that point coincides. The
// thread before it keeps going past that start until its run ends meet,
// then stops; the true runs are its runs up to there and the next thread's
// runs after. Tallies are counted in the order of the runs, so the mode
// rule, the histogram's growth and the errors are those of one thread.
//
// Guarantees: for every input, seed and number of threads the result (and
// the error, if any) equals `RunSimulation` with a fresh generator whose tick
// reading is `seed`, except that storage beyond the exact law's budget is
// "Out of memory" at once. `progress` is called on the calling thread with every
// multiple of 1000 up to `RunCount`, in order, as the runs are known, but
// it must not draw: there is no generator shared with the caller. The start
// positions only decide the speed; a start where the runs never meet costs
// that thread's work and nothing else.
#pragma once

#include "core/simulation/collector.h"
#include "core/simulation/simulation_types.h"

#include <cstdint>
#include <vector>

struct TThreadPlan {
    // Threads in all, the calling one included; 1 or less: one thread.
    int Threads = 1;
    // The start positions of the further threads in the random sequence,
    // ascending; empty: spread by the expected number of draws. For tests.
    std::vector<std::uint64_t> Starts;
};

// The storage of one computation on one thread: the histogram of
// `RunCount` entries and one album's stamps, in bytes. Above the exact
// law's budget (DefaultExactMemoryBudget) RunSimulationThreaded throws
// EOutOfMemory before it has anything.
double StorageBytes(const TSimulationInput& input);

TSimulationResult RunSimulationThreaded(const TSimulationInput& input,
                                        const TProgressStep& progress, std::uint32_t seed,
                                        const TThreadPlan& plan,
                                        const TSimulationLimits& limits = {});

// The start positions that `RunSimulationThreaded` takes for `threads`
// threads when it is given none: fewer threads, down to one (no start),
// when a thread would get too little work or when the threads' albums or
// their records of runs would take more than a GiB.
std::vector<std::uint64_t> SpreadStarts(const TSimulationInput& input, int threads);
