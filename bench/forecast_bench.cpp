// Speed of the forecasts from an album's actual state:
// - the exact forecast of 980/7 with 300 pictures missing (equal odds, one
//   collector), with prices and the cheapest stop up to 100;
// - the simulated forecast of the same album whose first 50 pictures turn
//   up half as often, 10,000 runs on one thread, from a state where 20 of
//   them are among the missing;
// - the law of different pictures of 1,000 pictures after 10,000 packets
//   of 7, far beyond the album's filling.
#include "core/forecast/album_forecast.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::int32_t Album = 980;
constexpr std::int32_t Packet = 7;
constexpr std::int32_t Missing = 300;

// The last `Missing` pictures missing, the rest held; the first `rare`
// pictures at factor 0.5.
TAlbumStanding State(std::int32_t rare)
{
    TAlbumStanding state;
    state.Factors.assign(Album, 1.0);
    state.Copies.assign(Album, 1);
    for (std::int32_t i = 0; i < rare; ++i)
        state.Factors[static_cast<std::size_t>(i)] = 0.5;
    for (std::int32_t i = Album - Missing; i < Album; ++i)
        state.Copies[static_cast<std::size_t>(i)] = 0;
    // Twenty of the rare pictures are missing too (instead of ordinary ones).
    for (std::int32_t i = 0; i < 20 && i < rare; ++i) {
        state.Copies[static_cast<std::size_t>(i)] = 0;
        state.Copies[static_cast<std::size_t>(Album - 1 - i)] = 1;
    }
    return state;
}

TPlanInput Settings()
{
    TPlanInput settings;
    settings.PacketSize = Packet;
    settings.OrderMode = TOrderMode::Cheapest;
    settings.OrderCap = 100;
    settings.PacketPrice = 1.0;
    settings.OrderPrice = 0.2;
    settings.OrderFee = 2.0;
    settings.Runs = 10000;
    settings.Seed = 1;
    return settings;
}

void BM_ForecastExact(benchmark::State& state)
{
    const TPlanInput input = ForecastInput(State(0), Settings());
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputePlan(input));
    state.counters["packets"] = ComputePlan(input).Packets.Mean;
}
BENCHMARK(BM_ForecastExact)->Unit(benchmark::kMillisecond);

void BM_ForecastRareSection(benchmark::State& state)
{
    const TPlanInput input = ForecastInput(State(50), Settings());
    TPlanControl control;
    control.Threads = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputePlan(input, control));
    state.counters["packets"] = ComputePlan(input, control).Packets.Mean;
}
BENCHMARK(BM_ForecastRareSection)->Unit(benchmark::kMillisecond);

void BM_OnTrack(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OnTrack(1000, Packet, 10000, 1000));
}
BENCHMARK(BM_OnTrack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
