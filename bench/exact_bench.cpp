// Time of the whole exact law (every figure the exact command prints comes
// from it): the default album, 980 pictures with 7 per packet, and a large
// one, 20000 pictures with 7 per packet. Aimed at well under 0.1 s and under
// 2 s; compare the rows of one run, absolute times depend on the machine.
#include "core/exact/exact_law.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_ExactLaw(benchmark::State& state)
{
    const TExactInput input{static_cast<std::int32_t>(state.range(0)),
                            static_cast<std::int32_t>(state.range(1)), 0, 0};
    std::int64_t horizon = 0;
    for (auto _ : state) {
        const TExactLaw law = ComputeExactLaw(input);
        horizon = law.Horizon();
        benchmark::DoNotOptimize(law.Mean());
    }
    state.counters["packet_counts"] = static_cast<double>(horizon + 1);
}
BENCHMARK(BM_ExactLaw)
    ->Args({980, 7})
    ->Args({20000, 7})
    ->ArgNames({"album", "packet"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
