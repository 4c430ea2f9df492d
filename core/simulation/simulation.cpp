#include "core/simulation/simulation.h"

#include "core/errors.h"

#include <new>
#include <string>

namespace {

constexpr std::int32_t ProgressInterval = 1000;

// Per picture: the run in which the album last got it and the packet that
// last held it. Stamps instead of flags spare clearing the album for every
// run and a new packet array for every packet.
struct TPictureMarks {
    std::uint32_t Run = 0;
    std::uint32_t Packet = 0;
};

template <typename Vector>
void Resize(Vector& vector, std::size_t size)
{
    try {
        vector.resize(size);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

// Counts a finished run; grows the histogram for a run longer than it holds.
void Tally(TSimulationResult& result, std::int32_t packetCount)
{
    auto& histogram = result.Histogram;
    if (static_cast<std::size_t>(packetCount) >= histogram.size())
        Resize(histogram, static_cast<std::size_t>(packetCount) + 1);
    const std::int32_t tally = ++histogram[static_cast<std::size_t>(packetCount)];
    result.TotalPackets += packetCount;
    if (tally > result.ModeCount) {
        result.ModeCount = tally;
        result.ModePackets = packetCount;
    }
}

} // namespace

void CheckPacketSize(const TSimulationInput& input)
{
    if (input.AlbumSize >= 1 && input.PacketSize <= 0)
        throw EPacketSizeError("Eine Tüte muss mindestens ein Bild enthalten");
    if (input.PacketSize > input.AlbumSize)
        throw EPacketSizeError("Eine Tüte kann höchstens " + std::to_string(input.AlbumSize)
                               + " Bilder enthalten");
}

TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress)
{
    return RunSimulation(input, progress, ProcessRandomSource());
}

TSimulationResult RunSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                TRandomSource& random)
{
    if (input.RunCount < 0)
        throw ERangeError();
    TSimulationResult result;
    Resize(result.Histogram, static_cast<std::size_t>(input.RunCount));
    if (input.AlbumSize < 0)
        throw ERangeError();
    std::vector<TPictureMarks> marks;
    Resize(marks, static_cast<std::size_t>(input.AlbumSize));
    CheckPacketSize(input);

    random.SeedFromClock();

    const std::int32_t albumSize = input.AlbumSize;
    const std::int32_t packetSize = input.PacketSize;
    TPictureMarks* const picture = marks.data();
    std::uint32_t packetSerial = 0;
    std::int32_t untilProgress = ProgressInterval;
    TRandomSource::TDrawSession draws(random);

    // 64-bit so that a `RunCount` of 2147483647 ends.
    for (std::int64_t runIndex = 1; runIndex <= input.RunCount; ++runIndex) {
        const auto runNumber = static_cast<std::int32_t>(runIndex);
        const auto run = static_cast<std::uint32_t>(runNumber);
        std::int32_t collected = 0;
        std::int32_t packetCount = 0;
        do {
            if (++packetSerial == 0) {
                // After 2^32 packets the stamps start again from a clean slate.
                for (auto& mark : marks)
                    mark.Packet = 0;
                packetSerial = 1;
            }
            for (std::int32_t k = 0; k < packetSize; ++k) {
                std::int32_t c;
                do
                    c = draws.DrawPicture(albumSize);
                while (picture[c].Packet == packetSerial);
                picture[c].Packet = packetSerial;
                collected += picture[c].Run != run;
                picture[c].Run = run;
            }
            ++packetCount;
        } while (collected != albumSize);

        Tally(result, packetCount);
        if (--untilProgress == 0) {
            untilProgress = ProgressInterval;
            if (progress) {
                // The step may start a computation of its own on the same
                // generator.
                draws.Pause();
                progress(runNumber);
                draws.Resume();
            }
        }
    }
    return result;
}
