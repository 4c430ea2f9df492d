// RunSimulation: the Monte Carlo computation.
//
// Each of `RunCount` runs starts with an empty album of `AlbumSize`
// pictures and buys packets of `PacketSize` distinct random pictures until
// every picture has been collected at least once; the result tallies how
// many packets each run needed.
//
// Guarantees:
// - The generator is seeded once per call (`SeedFromClock`), also for zero
//   runs, and its outputs are consumed in one fixed order: runs in order,
//   packets in the order bought, within a packet its pictures one after the
//   other, each preceded by the draws rejected because the packet already
//   held that picture. Pictures the album already holds are not avoided.
//   With the seed fixed, the input alone determines the result.
// - `progress` is called after the statistics of every run whose number is
//   a multiple of 1000 have been updated, with that run number.
// - Errors, each before anything is drawn: "Range check error" for a negative
//   `RunCount` (checked first) or a negative `AlbumSize`; then "Eine Tüte muss
//   mindestens ein Bild enthalten" for an album of pictures with empty
//   packets, and "Eine Tüte kann höchstens %d Bilder enthalten" for a packet
//   larger than the album, both only when there are runs. "Out of memory"
//   whenever storage cannot be had. "Arithmetic overflow" for a run that
//   would need more than 2147483647 packets, when it would buy the next one.
// - The cost is proportional to the number of draws; nothing is allocated
//   per packet or per draw.
#pragma once

#include "core/simulation/random_source.h"
#include "core/simulation/simulation_types.h"

struct TSimulationLimits;

// The packet-size rules on their own: EPacketSizeError "Eine Tüte muss
// mindestens ein Bild enthalten" for an album of pictures with empty packets,
// then "Eine Tüte kann höchstens %d Bilder enthalten" for a packet larger than
// the album. `RunCount` is not looked at. For callers that compute from the
// same input without simulating.
void CheckPacketSize(const TSimulationInput& input);

// The first steps of every computation, in their order: "Range check error"
// for a negative `RunCount`, the histogram's storage, "Range check error" for
// a negative `AlbumSize`. Returns the result of no runs.
TSimulationResult EmptyResultFor(const TSimulationInput& input);

// CheckPacketSize when packets are bought at all: without runs no packet
// size is refused.
void CheckPacketSizeOfRuns(const TSimulationInput& input);

// Draws from the process-wide generator.
TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress);

// Draws from `random`; for tests, benchmarks and reproducible runs.
TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                TRandomSource& random);

// With the counters' start and the run's packet limit moved; for tests.
TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                TRandomSource& random, const TSimulationLimits& limits);
