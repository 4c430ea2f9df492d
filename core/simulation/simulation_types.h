// The values that flow from the input fields through the simulation to the
// report and the chart.
//
// `TSimulationInput` holds the three numbers as read, unchecked;
// `RunSimulation` decides which of them it can simulate. `TSimulationResult`
// is owned by whoever called `RunSimulation`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TSimulationInput {
    std::int32_t AlbumSize = 0;   // different pictures in the album
    std::int32_t PacketSize = 0;  // distinct pictures in one packet
    std::int32_t RunCount = 0;    // simulated collections
};

struct TSimulationResult {
    // Slot n counts the runs that needed exactly n packets; slot 0 stays 0.
    // `RunCount` slots, more only when a run needed `RunCount` packets or
    // more (then the array reaches up to that packet count).
    std::vector<std::int32_t> Histogram;
    // Packets bought in all runs; 64 bits so the mean stays right for
    // millions of runs.
    std::int64_t TotalPackets = 0;
    // The packet count that first reached the highest tally; 0 without runs.
    std::int32_t ModePackets = 0;
    // The highest tally in `Histogram`.
    std::int32_t ModeCount = 0;
};

// Calls `visit(packets, runs)` for every histogram slot that counts runs, in
// ascending order of packets: the distribution as the report, the chart and
// the exports show it.
template <typename Visit>
void ForEachPacketCount(const std::vector<std::int32_t>& histogram, Visit&& visit)
{
    for (std::size_t packets = 0; packets < histogram.size(); ++packets) {
        if (histogram[packets] > 0)
            visit(packets, histogram[packets]);
    }
}

// Called with the run number after every 1000th run.
using TProgressStep = std::function<void(std::int32_t runNumber)>;
