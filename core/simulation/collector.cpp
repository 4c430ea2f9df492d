#include "core/simulation/collector.h"

#include "core/simulation/tally.h"

#include <algorithm>

namespace {
constexpr std::uint32_t LastSerial = std::numeric_limits<std::uint32_t>::max();
}

TCollector::TCollector(std::int32_t albumSize, std::int32_t packetSize,
                       const TSimulationLimits& limits)
    : AlbumSize_(albumSize),
      PacketSize_(packetSize),
      MaxPackets_(limits.MaxPacketsPerRun),
      Serial_(limits.FirstPacketSerial)
{
    ResizeOrFail(Stamps_, static_cast<std::size_t>(albumSize));
}

void TCollector::Renumber(std::uint32_t& runBase)
{
    // 1 for what the running run holds, 0 for the rest; the serial starts
    // again above both.
    for (auto& stamp : Stamps_)
        stamp = stamp > runBase ? 1U : 0U;
    runBase = 0;
    Serial_ = 1;
}

std::int32_t TCollector::Run(TPictureDraws& draws)
{
    if (PacketSize_ == 1)
        return RunOfSinglePictures(draws);

    // The loop's state lives in locals so that the stores to the stamps
    // cannot be taken for stores to it.
    const std::uint32_t* const pictures = draws.Pictures_;
    std::uint32_t index = draws.Index_;
    std::uint32_t limit = draws.Limit_;
    std::uint32_t* const stamps = Stamps_.data();
    const std::int32_t albumSize = AlbumSize_;
    const std::int32_t packetSize = PacketSize_;
    std::uint32_t serial = Serial_;
    std::uint32_t runBase = serial;
    std::int32_t collected = 0;
    std::int32_t packets = 0;
    do {
        if (packets == MaxPackets_) {
            packets = Overflow;
            break;
        }
        if (serial == LastSerial) {
            Renumber(runBase);
            serial = Serial_;
        }
        ++serial;
        ++packets;
        std::int32_t missing = packetSize;
        if (limit - index >= static_cast<std::uint32_t>(packetSize)) [[likely]] {
            // As many draws as the packet holds pictures, without a branch;
            // a repeat among them leaves the packet short.
            const std::uint32_t* const drawn = pictures + index;
            index += static_cast<std::uint32_t>(packetSize);
            std::int32_t filled = 0;
            // No stamp is newer than the packet being bought, so "not in the
            // packet" is "older than the packet": one compare and one carry.
#pragma GCC unroll 4
            for (std::int32_t k = 0; k < packetSize; ++k) {
                const std::uint32_t picture = drawn[k];
                const std::uint32_t stamp = stamps[picture];
                collected += stamp <= runBase;
                filled += stamp < serial;
                stamps[picture] = serial;
            }
            missing -= filled;
        }
        // The draws after a repeat, and a packet across the end of a block:
        // one at a time.
        while (missing > 0) {
            if (index == limit) {
                draws.Index_ = index;
                draws.Refill();
                index = draws.Index_;
                limit = draws.Limit_;
            }
            const std::uint32_t picture = pictures[index++];
            const std::uint32_t stamp = stamps[picture];
            collected += stamp <= runBase;
            missing -= stamp < serial;
            stamps[picture] = serial;
        }
    } while (collected != albumSize);
    draws.Index_ = index;
    Serial_ = serial;
    return packets;
}

// One picture per packet cannot repeat within the packet: every draw is a
// packet, and the run's one stamp marks what the album holds.
std::int32_t TCollector::RunOfSinglePictures(TPictureDraws& draws)
{
    const std::uint32_t* const pictures = draws.Pictures_;
    std::uint32_t index = draws.Index_;
    std::uint32_t limit = draws.Limit_;
    std::uint32_t* const stamps = Stamps_.data();
    const std::int32_t albumSize = AlbumSize_;
    std::uint32_t runBase = Serial_;
    if (runBase == LastSerial) {
        Renumber(runBase);
        runBase = Serial_;
    }
    const std::uint32_t serial = runBase + 1;
    std::int32_t collected = 0;
    std::int32_t packets = 0;
    for (;;) {
        if (packets == MaxPackets_) {
            packets = Overflow;
            break;
        }
        if (index == limit) {
            draws.Index_ = index;
            draws.Refill();
            index = draws.Index_;
            limit = draws.Limit_;
        }
        const std::uint32_t count =
            std::min(limit - index, static_cast<std::uint32_t>(MaxPackets_ - packets));
        const std::uint32_t* const drawn = pictures + index;
        std::uint32_t k = 0;
        bool complete = false;
        while (k < count) {
            const std::uint32_t picture = drawn[k++];
            collected += stamps[picture] != serial;
            stamps[picture] = serial;
            if (collected == albumSize) {
                complete = true;
                break;
            }
        }
        index += k;
        packets += static_cast<std::int32_t>(k);
        if (complete)
            break;
    }
    draws.Index_ = index;
    Serial_ = serial;
    return packets;
}
