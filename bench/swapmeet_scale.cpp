// How a swap meet grows with its participants and its album: one meet per
// run, timed, with the process's peak memory, so that every figure stands
// for itself (a benchmark library would mix the peaks of its runs).
//
//   sammelbilder_swapmeet_scale fair|family PEOPLE PICTURES packets|lists
//
// packets: every collector opened between 60 and 240 packets of 5 per
//          980 pictures (scaled with the album), drawn at random: the
//          missing pictures and the doubles of a real club.
// lists:   every collector misses 30 % of the album and has 15 % spare,
//          one to three copies each, drawn at random.
// Prints one line: mode, participants, pictures, pictures moved, rings,
// seconds of the meet (and the processor time of the whole run, which a
// busy machine disturbs less), peak resident megabytes, and a fingerprint
// of every picture handed over (the same meet arranged differently shows
// another one). Fixed seed: the same meet every run.
//
// Beyond the program's cap of participants (fair mode only) the run takes
// the meet's own steps without the input check: the swaps, the rings and
// the pairs-only comparison, but not the packets still to buy. It shows
// how far one machine would carry a larger group.
#include "core/swapmeet/fair_swaps.h"
#include "core/swapmeet/pair_swaps.h"
#include "core/swapmeet/ring_split.h"
#include "core/swapmeet/swap_meet.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <tuple>

namespace {

TSwapMeetParticipant FromPackets(std::mt19937& random, std::int32_t pictures)
{
    const auto scale = static_cast<double>(pictures) / 980.0;
    std::uniform_int_distribution<std::int32_t> packets(static_cast<std::int32_t>(60 * scale),
                                                        static_cast<std::int32_t>(240 * scale));
    std::uniform_int_distribution<std::int32_t> picture(0, pictures - 1);
    std::vector<std::int32_t> copies(static_cast<std::size_t>(pictures), 0);
    for (std::int32_t n = packets(random) * 5; n > 0; --n)
        ++copies[static_cast<std::size_t>(picture(random))];
    TSwapMeetParticipant participant;
    for (std::int32_t p = 0; p < pictures; ++p) {
        const std::int32_t c = copies[static_cast<std::size_t>(p)];
        if (c == 0)
            participant.Missing.push_back(p);
        else if (c > 1)
            participant.Doubles.push_back({p, c - 1});
    }
    return participant;
}

TSwapMeetParticipant FromLists(std::mt19937& random, std::int32_t pictures)
{
    std::vector<std::int32_t> order(static_cast<std::size_t>(pictures));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    const auto missing = static_cast<std::ptrdiff_t>(pictures * 3 / 10);
    const auto spare = static_cast<std::ptrdiff_t>(pictures * 15 / 100);
    TSwapMeetParticipant participant;
    participant.Missing.assign(order.begin(), order.begin() + missing);
    std::sort(participant.Missing.begin(), participant.Missing.end());
    std::vector<std::int32_t> doubles(order.begin() + missing, order.begin() + missing + spare);
    std::sort(doubles.begin(), doubles.end());
    for (const std::int32_t p : doubles)
        participant.Doubles.push_back({p, 1 + static_cast<std::int32_t>(random() % 3)});
    return participant;
}

// FNV-1a over every transfer, participant by participant, in the result's
// order.
std::uint64_t Fingerprint(const TSwapMeetResult& result)
{
    std::uint64_t hash = 14695981039346656037U;
    auto mix = [&hash](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFFU;
            hash *= 1099511628211U;
        }
    };
    for (const TSwapMeetOutcome& outcome : result.Participants) {
        for (const TSwapTransfer& transfer : outcome.Gives) {
            mix(transfer.From);
            mix(transfer.To);
            mix(static_cast<std::uint64_t>(transfer.Picture));
        }
    }
    return hash;
}

// The fair meet's steps beyond the cap; only the handovers, the rings and
// the pairs-only figure are filled in.
TSwapMeetResult BeyondTheCap(const TSwapMeetInput& input)
{
    TSwapMeetResult result;
    std::vector<TSwapTransfer> transfers = FairSwaps(input);
    result.Rings = SplitIntoRings(transfers, input.Participants.size());
    result.PairsOnlyMoved = PairsOnlyMoved(input);
    result.Moved = static_cast<std::int64_t>(transfers.size());
    result.Participants.resize(input.Participants.size());
    for (const TSwapTransfer& transfer : transfers)
        result.Participants[transfer.From].Gives.push_back(transfer);
    for (TSwapMeetOutcome& outcome : result.Participants) {
        std::sort(outcome.Gives.begin(), outcome.Gives.end(), [](const TSwapTransfer& a, const TSwapTransfer& b) {
            return std::tie(a.To, a.Picture) < std::tie(b.To, b.Picture);
        });
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s fair|family PEOPLE PICTURES packets|lists\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const auto people = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
    const auto pictures = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    const bool lists = std::string(argv[4]) == "lists";
    const bool beyond = people > MaxSwapMeetParticipants;
    if (beyond && mode != "fair") {
        std::fprintf(stderr, "beyond %zu participants only fair mode is measured\n", MaxSwapMeetParticipants);
        return 2;
    }

    TSwapMeetInput input;
    input.Layout = TAlbumLayout::Parse("1-" + std::to_string(pictures));
    input.Mode = mode == "family" ? TSwapMeetMode::Family : TSwapMeetMode::Fair;
    std::mt19937 random(42);
    for (std::size_t p = 0; p < people; ++p) {
        TSwapMeetParticipant participant = lists ? FromLists(random, pictures) : FromPackets(random, pictures);
        participant.Name = "Sammler " + std::to_string(p + 1);
        participant.PacketSize = 5;
        input.Participants.push_back(std::move(participant));
    }

    const auto start = std::chrono::steady_clock::now();
    const TSwapMeetResult result = beyond ? BeyondTheCap(input) : ArrangeSwapMeet(input);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%s %zu x %d (%s): %lld moved, %zu rings, %.3f s (processor %.3f s in all), %.0f MB, "
                "fingerprint %016llx%s\n",
                mode.c_str(), people, pictures, argv[4], static_cast<long long>(result.Moved), result.Rings.size(),
                took.count(), cpu, static_cast<double>(usage.ru_maxrss) / 1024.0,
                static_cast<unsigned long long>(Fingerprint(result)), beyond ? " (beyond the cap)" : "");
    return 0;
}
