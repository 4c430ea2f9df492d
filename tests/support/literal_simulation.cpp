/*
 * Plays every run of the simulation picture by picture and gathers the results. Each run starts
 * with an empty album and buys packets until a scan finds no gap; its packet count then goes into
 * the histogram, the total and the mode. All runs draw from the one random source, seeded once at
 * the start, so the number and order of the draws determine the result.
 */
#include "tests/support/literal_simulation.h"

#include "core/errors.h"

#include <cstddef>
#include <vector>

namespace {

// One Boolean per picture, as a byte each.
using Tsammeln = std::vector<unsigned char>;

} // namespace

TSimulationResult LiteralSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                    TRandomSource& random)
{
    // Checked before the source is seeded, so a refused input leaves it untouched.
    if (input.RunCount < 0 || input.AlbumSize < 0)
        throw ERangeError();
    const auto albumSize = static_cast<std::size_t>(input.AlbumSize);
    TSimulationResult result;
    result.Histogram.assign(static_cast<std::size_t>(input.RunCount), 0);
    Tsammeln album(albumSize, 0);
    random.SeedFromClock();

    auto resetAlbum = [&] { album.assign(albumSize, 0); };
    auto buyPacket = [&] {
        Tsammeln packet(albumSize, 0);
        for (std::int32_t k = 0; k < input.PacketSize; ++k) {
            // Pictures within a packet are distinct: one already in it is drawn again. The
            // rejected draws use up random numbers too, so they belong to the sequence that
            // another implementation has to match.
            std::int32_t c = random.DrawPicture(input.AlbumSize);
            while (packet[static_cast<std::size_t>(c)])
                c = random.DrawPicture(input.AlbumSize);
            packet[static_cast<std::size_t>(c)] = 1;
        }
        return packet;
    };
    auto albumComplete = [&] {
        for (std::size_t p = 0; p < albumSize; ++p)
            if (!album[p])
                return false;
        return true;
    };

    for (std::int32_t runNumber = 1; runNumber <= input.RunCount; ++runNumber) {
        std::int32_t packetCount = 0;
        resetAlbum();
        // The album is looked at only after a purchase, so a run counts at least one packet and
        // histogram entry 0 stays 0.
        do {
            const Tsammeln packet = buyPacket();
            for (std::size_t p = 0; p < albumSize; ++p)
                if (packet[p])
                    album[p] = 1;
            ++packetCount;
        } while (!albumComplete());

        auto& histogram = result.Histogram;
        // With `RunCount` 5 the histogram starts with the indices 0 to 4; a run of 7 packets
        // enlarges it to 8 entries. A run of exactly 5 packets needs the growth as well.
        if (static_cast<std::size_t>(packetCount) >= histogram.size())
            histogram.resize(static_cast<std::size_t>(packetCount) + 1, 0);
        ++histogram[static_cast<std::size_t>(packetCount)];
        result.TotalPackets += packetCount;
        // Strictly greater, so in a tie the packet count that reached the number first remains the
        // mode.
        if (histogram[static_cast<std::size_t>(packetCount)] > result.ModeCount) {
            result.ModeCount = histogram[static_cast<std::size_t>(packetCount)];
            result.ModePackets = packetCount;
        }
        // Counted from 1, so the first report comes after run 1000 and a shorter simulation makes
        // none. An empty `progress` is allowed.
        if (runNumber % 1000 == 0 && progress)
            progress(runNumber);
    }
    return result;
}
