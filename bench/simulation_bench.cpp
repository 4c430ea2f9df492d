// Speed of the simulation against two yardsticks, at a fixed seed:
// - the literal algorithm (a new flag array per packet, full passes over
//   the album), which the simulation must beat many times over;
// - merely drawing the same number of outputs from std::mt19937 and mapping
//   each with the 64-bit product, which the whole simulation must undercut.
// Every row reports ns_per_draw, so albums from 98 to 98,000 pictures and
// packets of 1, 7 and 50 compare directly. Compare the rows of one run;
// absolute times depend on the machine.
#include "tests/support/fixed_tick.h"
#include "tests/support/literal_simulation.h"
#include "core/simulation/picture_draws.h"
#include "core/simulation/random_source.h"
#include "core/simulation/simulation.h"
#include "core/simulation/threaded_simulation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>

namespace {

constexpr std::uint32_t Seed = 5489;
const TSimulationInput Default{980, 7, 10000};

// The number of draws that one simulation of `input` makes at `Seed`.
std::int64_t DrawsOf(const TSimulationInput& input)
{
    static std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::int64_t> cache;
    const auto key = std::make_tuple(input.AlbumSize, input.PacketSize, input.RunCount);
    auto found = cache.find(key);
    if (found == cache.end()) {
        TRandomSource source(FixedTick(Seed));
        RunSimulation(input, nullptr, source);
        found = cache.emplace(key, static_cast<std::int64_t>(source.Position())).first;
    }
    return found->second;
}

void SetCounters(benchmark::State& state, std::int64_t draws)
{
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["ns_per_draw"] = benchmark::Counter(
        static_cast<double>(draws) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: album, packet, runs.
void BM_Simulation(benchmark::State& state)
{
    const TSimulationInput input{static_cast<std::int32_t>(state.range(0)),
                                 static_cast<std::int32_t>(state.range(1)),
                                 static_cast<std::int32_t>(state.range(2))};
    TRandomSource source(FixedTick(Seed));
    for (auto _ : state) {
        auto result = RunSimulation(input, nullptr, source);
        benchmark::DoNotOptimize(result);
    }
    SetCounters(state, DrawsOf(input));
}
// About 50 to 120 million draws each.
BENCHMARK(BM_Simulation)
    ->Args({980, 7, 10000})
    ->Args({98, 7, 100000})
    ->Args({9800, 7, 1000})
    ->Args({98000, 7, 100})
    ->Args({980, 1, 10000})
    ->Args({980, 50, 10000})
    ->Unit(benchmark::kMillisecond);

// The floor that the whole default computation must undercut.
void BM_StdMt19937Draws(benchmark::State& state)
{
    const std::int64_t draws = DrawsOf(Default);
    for (auto _ : state) {
        std::mt19937 generator(Seed);
        std::uint64_t sum = 0;
        for (std::int64_t i = 0; i < draws; ++i)
            sum += (std::uint64_t{generator()} * static_cast<std::uint32_t>(Default.AlbumSize)) >> 32;
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, draws);
}
BENCHMARK(BM_StdMt19937Draws)->Unit(benchmark::kMillisecond);

// Our own generator and picture mapping alone: what is left for the
// bookkeeping is the difference to BM_Simulation.
void BM_PictureDraws(benchmark::State& state)
{
    const std::int64_t draws = DrawsOf(Default);
    for (auto _ : state) {
        TRandomSource source(FixedTick(Seed));
        source.SeedFromClock();
        TPictureDraws pictures(source, Default.AlbumSize);
        std::uint64_t sum = 0;
        for (std::int64_t left = draws; left > 0;) {
            if (pictures.Available() == 0)
                pictures.Refill();
            const auto count = static_cast<std::uint32_t>(
                std::min<std::int64_t>(left, pictures.Available()));
            for (std::uint32_t k = 0; k < count; ++k)
                sum += pictures.Pictures()[k];
            pictures.Consume(count);
            left -= count;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, draws);
}
BENCHMARK(BM_PictureDraws)->Unit(benchmark::kMillisecond);

// The literal algorithm is slow; a tenth of the runs keeps the benchmark
// short. Compare ns_per_draw.
void BM_LiteralSimulation(benchmark::State& state)
{
    const TSimulationInput input{Default.AlbumSize, Default.PacketSize, Default.RunCount / 10};
    TRandomSource source(FixedTick(Seed));
    for (auto _ : state) {
        auto result = LiteralSimulation(input, nullptr, source);
        benchmark::DoNotOptimize(result);
    }
    SetCounters(state, DrawsOf(input));
}
BENCHMARK(BM_LiteralSimulation)->Unit(benchmark::kMillisecond);

// The companion's computation on one thread and on several, in wall-clock
// time: the ratio of the rows is the gain from the further threads.
void BM_ThreadedSimulation(benchmark::State& state)
{
    TThreadPlan plan;
    plan.Threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = RunSimulationThreaded(Default, nullptr, Seed, plan);
        benchmark::DoNotOptimize(result);
    }
    SetCounters(state, DrawsOf(Default));
}
BENCHMARK(BM_ThreadedSimulation)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
