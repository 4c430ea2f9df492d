// Speed of the simulation against two yardsticks, at a fixed seed:
// - the literal algorithm (a new flag array per packet, full passes over
//   the album), which the simulation must beat many times over;
// - merely drawing the same number of outputs from std::mt19937 and mapping
//   each with the 64-bit product, which the whole simulation must undercut.
// Compare the rows of one run; absolute times depend on the machine.
#include "tests/support/fixed_tick.h"
#include "tests/support/literal_simulation.h"
#include "core/simulation/random_source.h"
#include "core/simulation/simulation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr std::uint32_t Seed = 5489;
constexpr std::int32_t PacketSize = 7;
constexpr std::int32_t RunCount = 10000;

// The number of draws that one simulation of `album` makes at `Seed`.
std::int64_t DrawsOf(std::int32_t album, std::int32_t runs)
{
    static std::int64_t cached[2][2] = {};
    auto& slot = cached[album == 980 ? 0 : 1][runs == RunCount ? 0 : 1];
    if (slot == 0) {
        // Count by replaying: the outputs consumed equal the position of the
        // next outputs in the standard sequence (three in a row, so that a
        // chance repeat of one 32-bit word cannot mislead).
        TRandomSource source(FixedTick(Seed));
        RunSimulation({album, PacketSize, runs}, nullptr, source);
        const std::uint32_t next[3] = {source.NextWord(), source.NextWord(), source.NextWord()};
        std::mt19937 reference(Seed);
        auto output = [&reference] { return static_cast<std::uint32_t>(reference()); };
        std::uint32_t window[3] = {output(), output(), output()};
        std::int64_t position = 0;
        while (window[0] != next[0] || window[1] != next[1] || window[2] != next[2]) {
            window[0] = window[1];
            window[1] = window[2];
            window[2] = output();
            ++position;
        }
        slot = position;
    }
    return slot;
}

void SetCounters(benchmark::State& state, std::int64_t draws)
{
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["ns_per_draw"] = benchmark::Counter(
        static_cast<double>(draws) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Simulation(benchmark::State& state)
{
    const auto album = static_cast<std::int32_t>(state.range(0));
    TRandomSource source(FixedTick(Seed));
    for (auto _ : state) {
        auto result = RunSimulation({album, PacketSize, RunCount}, nullptr, source);
        benchmark::DoNotOptimize(result);
    }
    SetCounters(state, DrawsOf(album, RunCount));
}
BENCHMARK(BM_Simulation)->Arg(980)->Arg(9800)->Unit(benchmark::kMillisecond);

void BM_StdMt19937Draws(benchmark::State& state)
{
    const auto album = static_cast<std::int32_t>(state.range(0));
    const std::int64_t draws = DrawsOf(album, RunCount);
    for (auto _ : state) {
        std::mt19937 generator(Seed);
        std::uint64_t sum = 0;
        for (std::int64_t i = 0; i < draws; ++i)
            sum += (std::uint64_t{generator()} * static_cast<std::uint32_t>(album)) >> 32;
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, draws);
}
BENCHMARK(BM_StdMt19937Draws)->Arg(980)->Unit(benchmark::kMillisecond);

// The literal algorithm is slow; a tenth of the runs keeps the benchmark
// short. Compare ns_per_draw.
void BM_LiteralSimulation(benchmark::State& state)
{
    const std::int32_t runs = RunCount / 10;
    TRandomSource source(FixedTick(Seed));
    for (auto _ : state) {
        auto result = LiteralSimulation({980, PacketSize, runs}, nullptr, source);
        benchmark::DoNotOptimize(result);
    }
    SetCounters(state, DrawsOf(980, runs));
}
BENCHMARK(BM_LiteralSimulation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
