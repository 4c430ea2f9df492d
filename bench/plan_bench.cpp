// Speed of the planning library:
// - the exact plan of 980/7 with the cheapest stop up to a cap of 100
//   (every stop point and the full law at the cheapest), which must take
//   well under 0,1 s;
// - the exact chain of two friends for 980/7 (the whole law);
// - the simulation of 980/7 for 10 friends at 100,000 runs, on one and on
//   two threads (wall time);
// - the simulation's cost per draw on one thread (its own time, so that a
//   busy machine disturbs it less) for friends, rare pictures and owned
//   pictures, against the window's simulation. Compare the ns_per_draw of
//   one run's rows; absolute times depend on the machine.
#include "core/planning/plan.h"
#include "core/simulation/random_source.h"
#include "core/simulation/simulation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t Album = 980;
constexpr std::int32_t Packet = 7;
constexpr std::int32_t Friends = 10;
constexpr std::int64_t Runs = 100000;

void SetDrawCounters(benchmark::State& state, double draws)
{
    state.counters["draws"] = draws;
    state.counters["ns_per_draw"] = benchmark::Counter(
        draws * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlanExactCheapest(benchmark::State& state)
{
    TPlanInput input;
    input.AlbumSize = Album;
    input.PacketSize = Packet;
    input.OrderMode = TOrderMode::Cheapest;
    input.OrderCap = 100;
    input.PacketPrice = 1.0;
    input.OrderPrice = 0.2;
    input.OrderFee = 2.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputePlan(input));
}
BENCHMARK(BM_PlanExactCheapest)->Unit(benchmark::kMillisecond);

// The exact chain of two friends for 980/7: every stop point and the
// whole law.
void BM_PlanExactTwoFriends(benchmark::State& state)
{
    TPlanInput input;
    input.AlbumSize = Album;
    input.PacketSize = Packet;
    input.Friends = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputePlan(input));
}
BENCHMARK(BM_PlanExactTwoFriends)->Iterations(1)->Unit(benchmark::kSecond);

TPlanInput SimulatedInput(std::int32_t friends, std::int64_t runs)
{
    TPlanInput input;
    input.AlbumSize = Album;
    input.PacketSize = Packet;
    input.Friends = friends;
    input.Runs = runs;
    input.Seed = 5489;
    return input;
}

// Packet slots filled per second of one thread's time: every group packet
// fills its pictures once each (draws repeated within a packet are not
// counted).
double Slots(const TPlanInput& input, const TPlanResult& result)
{
    return result.Packets.Mean * input.Friends * input.PacketSize * static_cast<double>(input.Runs);
}

void MeasurePlan(benchmark::State& state, const TPlanInput& input, int threads)
{
    TPlanControl control;
    control.Threads = threads;
    double draws = 0;
    for (auto _ : state)
        draws = Slots(input, ComputePlan(input, control));
    SetDrawCounters(state, draws);
}

// 10 friends at plan's default of 100,000 runs, on one and on two threads
// (wall time: the two-thread speed-up).
void BM_PlanSimulationFriends(benchmark::State& state)
{
    MeasurePlan(state, SimulatedInput(Friends, Runs), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PlanSimulationFriends)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The planner's first answer: its first step of 256 runs on all cores
// (wall time), for 4 friends, 3 friends with 50 pictures half as often, and
// 50 friends; the refinement then goes on to 100,000 runs in the background.
void BM_PlanFirstAnswer(benchmark::State& state)
{
    TPlanInput input = SimulatedInput(static_cast<std::int32_t>(state.range(0)), 256);
    if (state.range(1) != 0)
        input.RareClasses = {{50, 0.5}};
    MeasurePlan(state, input, 0);
}
BENCHMARK(BM_PlanFirstAnswer)
    ->Args({4, 0})
    ->Args({3, 1})
    ->Args({50, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Per draw on one thread, against BM_SimulateDraws: 10 friends, one
// collector with 50 pictures half as often, 4 friends who own 300 each.
void BM_PlanDrawsFriends(benchmark::State& state)
{
    MeasurePlan(state, SimulatedInput(Friends, 10000), 1);
}
BENCHMARK(BM_PlanDrawsFriends)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlanDrawsRare(benchmark::State& state)
{
    TPlanInput input = SimulatedInput(1, 20000);
    input.RareClasses = {{50, 0.5}};
    MeasurePlan(state, input, 1);
}
BENCHMARK(BM_PlanDrawsRare)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlanDrawsOwned(benchmark::State& state)
{
    TPlanInput input = SimulatedInput(4, 20000);
    input.Owned = 300;
    MeasurePlan(state, input, 1);
}
BENCHMARK(BM_PlanDrawsOwned)->Iterations(1)->Unit(benchmark::kSecond);

// The window's simulation of 980/7, 20,000 runs, on one thread.
void BM_SimulateDraws(benchmark::State& state)
{
    double draws = 0;
    for (auto _ : state) {
        TRandomSource source([] { return 5489u; });
        const TSimulationResult result = RunSimulation({Album, Packet, 20000}, nullptr, source);
        benchmark::DoNotOptimize(result);
        // Every draw, those that repeat a picture of the packet included.
        draws = static_cast<double>(source.Position());
    }
    SetDrawCounters(state, draws);
}
BENCHMARK(BM_SimulateDraws)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
