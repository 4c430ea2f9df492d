// The swap meet on an album of 1,000 pictures: participants with 150
// doubles and 300 missing pictures each, drawn at random (fixed seed), in
// fair mode (the circulation, the rings and the pair-at-a-time comparison)
// and in family mode.
#include "core/swapmeet/swap_meet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The fixed seed and the sequential draws make the meet repeatable: the 30 people of the small
// meet are also the first 30 of the large one.
TSwapMeetInput BenchMeet(std::size_t people, TSwapMeetMode mode)
{
    TSwapMeetInput input;
    input.Layout = TAlbumLayout::Parse("1-1000");
    input.Mode = mode;
    std::mt19937 random(42);
    std::vector<std::int32_t> pictures(1000);
    std::iota(pictures.begin(), pictures.end(), 0);
    for (std::size_t p = 0; p < people; ++p) {
        std::shuffle(pictures.begin(), pictures.end(), random);
        TSwapMeetParticipant participant;
        participant.Name = "Sammler " + std::to_string(p + 1);
        participant.Missing.assign(pictures.begin(), pictures.begin() + 300);
        std::sort(participant.Missing.begin(), participant.Missing.end());
        // Positions 300 to 449 of the shuffled album follow directly on the 300 missing ones, so
        // nobody offers a picture they also lack.
        std::vector<std::int32_t> doubles(pictures.begin() + 300, pictures.begin() + 450);
        std::sort(doubles.begin(), doubles.end());
        // The remainder of 3 is 0, 1 or 2, so each double has one to three spare copies.
        for (const std::int32_t picture : doubles)
            participant.Doubles.push_back({picture, 1 + static_cast<std::int32_t>(random() % 3)});
        input.Participants.push_back(participant);
    }
    return input;
}

void BM_SwapMeet(benchmark::State& state, TSwapMeetMode mode)
{
    const TSwapMeetInput input = BenchMeet(static_cast<std::size_t>(state.range(0)), mode);
    // Kept outside the loop to be reported once afterwards; the input is the same in every
    // iteration.
    std::int64_t moved = 0;
    for (auto _ : state) {
        const TSwapMeetResult result = ArrangeSwapMeet(input);
        moved = result.Moved;
        benchmark::DoNotOptimize(result);
    }
    state.counters["moved"] = static_cast<double>(moved);
}

}  // namespace

// The argument is the number of participants: 30 people miss 9,000 pictures in total, 300 people
// 90,000.
BENCHMARK_CAPTURE(BM_SwapMeet, fair, TSwapMeetMode::Fair)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwapMeet, family, TSwapMeetMode::Family)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
