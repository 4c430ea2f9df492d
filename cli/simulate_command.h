// The simulate command: the window's computation and report from the
// command line, reproducible with a chosen seed.
//
// The three numbers are converted like the window's fields (same forms,
// same errors, same order: album, packet, runs), then the simulation runs
// with the seed stored in place of the tick reading, on as many threads as
// asked (with exactly the result of one), and `WriteReport` writes the
// report. The report is always written, whatever the format, so
// zero runs fail with "Invalid floating point operation" in every format.
#pragma once

#include "cli/output_format.h"
#include "core/simulation/simulation_types.h"

#include <cstdint>
#include <string>

struct TSimulateOptions {
    std::string Album = "980";
    std::string Packet = "7";
    std::string Runs = "10000";
    std::uint32_t Seed = 0;
    TOutputFormat Format = TOutputFormat::Text;
    // 0: as many as the machine has cores available.
    int Threads = 0;
};

// The number of threads that `Threads` 0 stands for.
int AvailableCores();

// The text for standard output, each line ending with a line break:
// - Text: the report lines;
// - Csv: "packets,runs", then one row per non-zero histogram slot;
// - Json: one object with AlbumSize, PacketSize, RunCount, Seed, Histogram
//   (pairs [packets, runs] of the non-zero slots), Mean (unrounded),
//   ModePackets and ModeCount.
// Throws the core's errors (Exception); nothing is returned then.
std::string SimulateCommand(const TSimulateOptions& options, const TProgressStep& progress);
