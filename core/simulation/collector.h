// TCollector: one collector's album, run after run, at full speed.
//
// Each picture carries one 32-bit stamp: the serial number of the last
// packet that held it. Packets are numbered without a break over all runs,
// so a picture is in the packet being bought when its stamp equals that
// packet's serial, and in the album of the current run when its stamp is
// newer than the serial before the run's first packet. Nothing is cleared
// between runs or packets; after 2^32 packets the stamps are renumbered
// once, keeping what the running run has collected.
//
// A draw whose picture the packet already holds is taken as drawn again
// without a branch: it leaves the stamp as it is, counts nothing new and
// does not fill the packet, so the packet simply draws once more. Draws are
// consumed exactly in the order of the literal algorithm.
//
// Which packets hold a repeat cannot be known before their draws are read,
// so such a packet costs one mispredicted branch. In a small album that is
// the largest cost per draw: with 98 pictures, about one packet of seven in
// five holds a repeat. Taking the extra draw without a branch, or working
// out every packet's length for a whole block beforehand, was measured to
// cost more than the mispredictions on every album size.
#pragma once

#include "core/simulation/picture_draws.h"

#include <cstdint>
#include <limits>
#include <vector>

// Where the counters start and where a run gives up; the defaults are those
// of every real computation, tests move them close to their limits.
struct TSimulationLimits {
    // The packet serial before the first packet (the next one gets one more).
    std::uint32_t FirstPacketSerial = 0;
    // The most packets one run may buy; a run that needs more fails.
    std::int32_t MaxPacketsPerRun = std::numeric_limits<std::int32_t>::max();
};

class TCollector {
public:
    // Sizes the stamps (EOutOfMemory when they cannot be had). `albumSize`
    // is 0 or more; `packetSize` is at most `albumSize` and at least 1 for an
    // album of pictures.
    TCollector(std::int32_t albumSize, std::int32_t packetSize, const TSimulationLimits& limits);

    // Simulates one run from an empty album and returns the packets it
    // needed, or `Overflow` when it would need more than the limit.
    std::int32_t Run(TPictureDraws& draws);

    static constexpr std::int32_t Overflow = -1;

private:
    std::int32_t RunOfSinglePictures(TPictureDraws& draws);
    // `FixedPacketSize` 0: the packet size as given.
    template <std::int32_t FixedPacketSize>
    std::int32_t RunOfPackets(TPictureDraws& draws);
    void Prefetch(const std::uint32_t* pictures, std::uint32_t count) const;
    // Renumbers the stamps before the serial wraps.
    void Renumber(std::uint32_t& runBase);

    std::vector<std::uint32_t> Stamps_;
    const std::int32_t AlbumSize_;
    const std::int32_t PacketSize_;
    const std::int32_t MaxPackets_;
    std::uint32_t Serial_;
    const bool PrefetchStamps_;
};
