// The list reader on the hardest text it takes: 16 MiB on one line of
// words that are no codes, which the reader merges into one unread piece,
// and the reader of typed codes on 1.5 MB of the same. The work must grow
// with the text, not faster: compare the time per byte of the two sizes.
// And the largest valid list a friend can send: 16 MiB of numbers after
// "Fehlen:" on one line, read in about a second (its peak memory, a small
// multiple of the text, shows in `/usr/bin/time -v` of this benchmark run
// with --benchmark_filter=BM_PastedLargeList).
#include "core/collection/picture_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string UnreadableLine(std::size_t bytes)
{
    std::string line;
    line.reserve(bytes + 8);
    for (std::size_t i = 0; line.size() < bytes; ++i) {
        line += static_cast<char>('a' + i % 3 * 2);
        line += static_cast<char>('b' + i % 7);
        line += "q ";
    }
    line.resize(bytes);
    return line;
}

void BM_PastedHostileLine(benchmark::State& state)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-19, MEX 1-20, GER 1-20, 1-900");
    const std::string text = "Fehlen: 1, 2\n" + UnreadableLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const TPastedLists lists = ReadPastedLists(layout, text);
        benchmark::DoNotOptimize(lists.NotRead.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PastedHostileLine)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// "Fehlen: 1, 2, ..., 980, 1, 2, ..." up to `bytes`, then one double.
std::string LargeList(std::size_t bytes)
{
    std::string text = "Fehlen: ";
    text.reserve(bytes + 32);
    for (int i = 0; text.size() < bytes; ++i)
        text += std::to_string(i % 980 + 1) + ", ";
    text.resize(text.rfind(',', bytes));
    return text + "\nDoppelte: 7\n";
}

void BM_PastedLargeList(benchmark::State& state)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-980");
    const std::string text = LargeList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const TPastedLists lists = ReadPastedLists(layout, text);
        benchmark::DoNotOptimize(lists.Missing.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PastedLargeList)->Arg(1 << 20)->Arg((16 << 20) - 32)->Unit(benchmark::kMillisecond);

void BM_TypedHostileLine(benchmark::State& state)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-980");
    const std::string text = UnreadableLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const TTypedPictures typed = ReadTypedPictures(layout, text);
        benchmark::DoNotOptimize(typed.NotRead.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TypedHostileLine)->Arg(1500 * 1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
