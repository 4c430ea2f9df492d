// Time of the exact law (every figure the exact command prints comes from
// it) and of the mean and standard deviation alone (exact --only-mean):
// - the law for the default album (980 pictures, 7 per packet), a large one
//   (20000/7), a larger one (100000/10) and one of large packets
//   (20000/1000);
// - the moments for the default album, for ten million pictures (7 per
//   packet) and for large packets (20000/1000);
// - one packet's transfer of mass between the states, in the vector code the
//   processor offers and in the plain code, on a live range of 1500 states
//   and 11 diagonals (the bulk of 100000/10).
// Compare the rows of one run; absolute times depend on the machine.
#include "core/exact/exact_law.h"
#include "core/exact/mass_transfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

TExactInput Input(const benchmark::State& state)
{
    return {static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
            0, 0};
}

void BM_ExactLaw(benchmark::State& state)
{
    const TExactInput input = Input(state);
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
    ->Args({100000, 10})
    ->Args({20000, 1000})
    ->ArgNames({"album", "packet"})
    ->Unit(benchmark::kMillisecond);

void BM_ExactMoments(benchmark::State& state)
{
    const TExactInput input = Input(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeExactMoments(input).StandardDeviation);
}
BENCHMARK(BM_ExactMoments)
    ->Args({980, 7})
    ->Args({10000000, 7})
    ->Args({20000, 1000})
    ->ArgNames({"album", "packet"})
    ->Unit(benchmark::kMillisecond);

// A live range of `Width` states and `Count` diagonals, with the padding.
struct TTransferData {
    static constexpr std::size_t Width = 1500;
    static constexpr std::size_t Count = 11;
    static constexpr std::size_t Pad = MassTransferPadding;
    std::vector<double> Mass = std::vector<double>(Pad + Width + Pad, 0.0);
    std::vector<std::vector<double>> Diagonals;
    std::vector<const double*> Pointers;
    std::vector<double> Next = std::vector<double>(Pad + Width + Count - 1 + Pad, 0.0);

    TTransferData()
    {
        for (std::size_t i = 0; i < Width; ++i)
            Mass[Pad + i] = 1.0 / static_cast<double>(i + 1);
        for (std::size_t d = 0; d < Count; ++d) {
            Diagonals.emplace_back(Pad + Width + Pad, 0.0);
            for (std::size_t i = 0; i < Width; ++i)
                Diagonals.back()[Pad + i] = 1.0 / static_cast<double>(d + i + 2);
            Pointers.push_back(Diagonals.back().data() + Pad);
        }
    }
};

template <bool Vector>
void BM_TransferMass(benchmark::State& state)
{
    TTransferData data;
    for (auto _ : state) {
        double* const next = data.Next.data() + TTransferData::Pad;
        const double* const mass = data.Mass.data() + TTransferData::Pad;
        if (Vector) {
            if (!MassTransferVariants::TransferMassVector(mass, TTransferData::Width,
                                                          data.Pointers.data(),
                                                          TTransferData::Count, next)) {
                state.SkipWithError("no vector code on this processor");
                break;
            }
        } else {
            MassTransferVariants::TransferMassPlain(mass, TTransferData::Width,
                                                    data.Pointers.data(), TTransferData::Count,
                                                    next);
        }
        benchmark::DoNotOptimize(next[0]);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_term"] = benchmark::Counter(
        static_cast<double>(state.iterations() * TTransferData::Width * TTransferData::Count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransferMass<true>)->Name("BM_TransferMass/vector");
BENCHMARK(BM_TransferMass<false>)->Name("BM_TransferMass/plain");

} // namespace

BENCHMARK_MAIN();
