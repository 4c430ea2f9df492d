#include "core/simulation/collector.h"

#include "core/simulation/tally.h"

#include <algorithm>

#if defined(__GNUC__)
#define SAMMELBILDER_PREFETCH_FOR_WRITE(address) __builtin_prefetch((address), 1, 3)
#define SAMMELBILDER_UNROLL _Pragma("GCC unroll 16")
#else
#define SAMMELBILDER_PREFETCH_FOR_WRITE(address) static_cast<void>(address)
#define SAMMELBILDER_UNROLL
#endif

namespace {
constexpr std::uint32_t LastSerial = std::numeric_limits<std::uint32_t>::max();
// 64 KiB of stamps.
constexpr std::int32_t PrefetchFromAlbumSize = 16384;
}

TCollector::TCollector(std::int32_t albumSize, std::int32_t packetSize,
                       const TSimulationLimits& limits)
    : AlbumSize_(albumSize),
      PacketSize_(packetSize),
      MaxPackets_(limits.MaxPacketsPerRun),
      Serial_(limits.FirstPacketSerial),
      PrefetchStamps_(albumSize >= PrefetchFromAlbumSize)
{
    ResizeOrFail(Stamps_, static_cast<std::size_t>(albumSize));
}

// An album whose stamps do not fit the first-level cache: the stamps of a
// whole block's pictures are asked for at once, so that the draws find them
// there instead of waiting for each in turn.
void TCollector::Prefetch(const std::uint32_t* pictures, std::uint32_t count) const
{
    if (!PrefetchStamps_)
        return;
    const std::uint32_t* const stamps = Stamps_.data();
    for (std::uint32_t k = 0; k < count; ++k)
        SAMMELBILDER_PREFETCH_FOR_WRITE(stamps + pictures[k]);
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
    // Small packets get a loop of their own with the packet's draws laid out
    // one after the other.
    switch (PacketSize_) {
    case 1:
        return RunOfSinglePictures(draws);
    case 2:
        return RunOfPackets<2>(draws);
    case 3:
        return RunOfPackets<3>(draws);
    case 4:
        return RunOfPackets<4>(draws);
    case 5:
        return RunOfPackets<5>(draws);
    case 6:
        return RunOfPackets<6>(draws);
    case 7:
        return RunOfPackets<7>(draws);
    case 8:
        return RunOfPackets<8>(draws);
    case 9:
        return RunOfPackets<9>(draws);
    case 10:
        return RunOfPackets<10>(draws);
    case 12:
        return RunOfPackets<12>(draws);
    default:
        return RunOfPackets<0>(draws);
    }
}

template <std::int32_t FixedPacketSize>
std::int32_t TCollector::RunOfPackets(TPictureDraws& draws)
{
    // The loop's state lives in locals so that the stores to the stamps
    // cannot be taken for stores to it.
    const std::uint32_t* const pictures = draws.Pictures_;
    std::uint32_t index = draws.Index_;
    std::uint32_t limit = draws.Limit_;
    std::uint32_t* const stamps = Stamps_.data();
    const std::int32_t albumSize = AlbumSize_;
    const std::int32_t packetSize = FixedPacketSize > 0 ? FixedPacketSize : PacketSize_;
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
            SAMMELBILDER_UNROLL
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
                Prefetch(pictures + index, limit - index);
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
            Prefetch(pictures + index, limit - index);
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
