/*
 * Checks the input, then plays the runs one after another on a single collector and tallies each
 * packet count. The shorter RunSimulation overloads lead into the last one, supplying the
 * process-wide generator and the default limits. Errors leave as exceptions, so a partly filled
 * result never reaches the caller.
 */
#include "core/simulation/simulation.h"

#include "core/errors.h"
#include "core/simulation/collector.h"
#include "core/simulation/tally.h"

#include <string>

void CheckPacketSize(const TSimulationInput& input)
{
    if (input.AlbumSize >= 1 && input.PacketSize <= 0)
        throw EPacketSizeError("Eine Tüte muss mindestens ein Bild enthalten");
    // An empty album passes with packet size 0, since the first check applies only from one
    // picture on.
    if (input.PacketSize > input.AlbumSize)
        throw EPacketSizeError("Eine Tüte kann höchstens " + std::to_string(input.AlbumSize)
                               + " Bilder enthalten");
}

TSimulationResult EmptyResultFor(const TSimulationInput& input)
{
    if (input.RunCount < 0)
        throw ERangeError();
    TSimulationResult result;
    ResizeOrFail(result.Histogram, static_cast<std::size_t>(input.RunCount));
    // Comes after the histogram is sized, so when both would fail, the storage error is the one
    // reported.
    if (input.AlbumSize < 0)
        throw ERangeError();
    return result;
}

void CheckPacketSizeOfRuns(const TSimulationInput& input)
{
    // Without runs no packet is bought, so the packet size cannot stop the
    // computation; the mean of no runs in the report does.
    if (input.RunCount > 0)
        CheckPacketSize(input);
}

TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress)
{
    return RunSimulation(input, progress, ProcessRandomSource());
}

TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                TRandomSource& random)
{
    return RunSimulation(input, progress, random, TSimulationLimits{});
}

TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                TRandomSource& random, const TSimulationLimits& limits)
{
    TSimulationResult result = EmptyResultFor(input);
    TCollector collector(input.AlbumSize, input.PacketSize, limits);
    CheckPacketSizeOfRuns(input);

    // Stands before the return for zero runs, so that such a call stores a tick reading too.
    random.SeedFromClock();
    if (input.RunCount == 0)
        return result;

    TPictureDraws draws(random, input.AlbumSize);
    std::int32_t untilProgress = ProgressInterval;
    // 64-bit so that a `RunCount` of 2147483647 ends.
    for (std::int64_t runIndex = 1; runIndex <= input.RunCount; ++runIndex) {
        const std::int32_t packetCount = collector.Run(draws);
        // Must precede Tally, which would turn the -1 into a huge histogram index.
        if (packetCount == TCollector::Overflow)
            throw EIntOverflow();
        Tally(result, packetCount);
        // Counts down instead of dividing: 2500 runs report at 1000 and 2000, and the last 500 go
        // unreported.
        if (--untilProgress == 0) {
            untilProgress = ProgressInterval;
            if (progress) {
                // The step may start a computation of its own on the same
                // generator.
                draws.Pause();
                progress(static_cast<std::int32_t>(runIndex));
                draws.Resume();
            }
        }
    }
    return result;
}
