// Speed of the planning library:
// - the exact plan of 980/7 with the cheapest stop up to a cap of 100
//   (every stop point and the full law at the cheapest), which must take
//   well under 0,1 s;
// - the simulation of 980/7 for 10 friends at 100,000 runs, on one and on
//   two threads, against the window's simulation making the same number of
//   picture draws. Compare the ns_per_draw of one run's rows; absolute
//   times depend on the machine.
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
// The exact mean of packets for one collector of 980/7.
constexpr double MeanPackets = 1042.3638;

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

TPlanInput FriendsInput()
{
    TPlanInput input;
    input.AlbumSize = Album;
    input.PacketSize = Packet;
    input.Friends = Friends;
    input.Runs = Runs;
    input.Seed = 5489;
    return input;
}

void BM_PlanSimulationFriends(benchmark::State& state)
{
    TPlanControl control;
    control.Threads = static_cast<int>(state.range(0));
    double draws = 0;
    for (auto _ : state) {
        const TPlanResult result = ComputePlan(FriendsInput(), control);
        // Every group packet draws its pictures once each.
        draws = result.Packets.Mean * Friends * Packet * static_cast<double>(Runs);
    }
    SetDrawCounters(state, draws);
}
BENCHMARK(BM_PlanSimulationFriends)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The window's simulation with as many runs as give the draws of the plan
// above (its group needs about 10 * 329 packets a run).
void BM_SimulateSameDraws(benchmark::State& state)
{
    const double planDraws = 328.8 * Friends * Packet * static_cast<double>(Runs);
    const auto runs = static_cast<std::int32_t>(std::lround(planDraws / (MeanPackets * Packet)));
    double draws = 0;
    for (auto _ : state) {
        TRandomSource source([] { return 5489u; });
        const TSimulationResult result = RunSimulation({Album, Packet, runs}, nullptr, source);
        benchmark::DoNotOptimize(result);
        // Every draw, those that repeat a picture of the packet included.
        draws = static_cast<double>(source.Position());
    }
    SetDrawCounters(state, draws);
}
BENCHMARK(BM_SimulateSameDraws)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
