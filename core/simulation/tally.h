// The bookkeeping that every way of running the simulation shares: sizing
// storage with the program's own "Out of memory", the progress interval,
// and counting a finished run into the result under the mode rule (a tally
// must grow strictly past the highest one to take the mode, so ties stay
// with the packet count that got there first in the order of runs).
#pragma once

#include "core/errors.h"
#include "core/simulation/simulation_types.h"

#include <cstddef>
#include <cstdint>

template <typename Vector>
void ResizeOrFail(Vector& vector, std::size_t size)
{
    WithMemoryErrors([&] { vector.resize(size); });
}

// Runs between two progress steps.
constexpr std::int32_t ProgressInterval = 1000;

// Counts a finished run; grows the histogram for a run longer than it holds.
inline void Tally(TSimulationResult& result, std::int32_t packetCount)
{
    auto& histogram = result.Histogram;
    if (static_cast<std::size_t>(packetCount) >= histogram.size())
        ResizeOrFail(histogram, static_cast<std::size_t>(packetCount) + 1);
    const std::int32_t tally = ++histogram[static_cast<std::size_t>(packetCount)];
    result.TotalPackets += packetCount;
    if (tally > result.ModeCount) {
        result.ModeCount = tally;
        result.ModePackets = packetCount;
    }
}
