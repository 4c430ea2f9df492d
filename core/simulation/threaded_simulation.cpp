#include "core/simulation/threaded_simulation.h"

#include "core/errors.h"
#include "core/exact/exact_law.h"
#include "core/simulation/simulation.h"
#include "core/simulation/tally.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

// Skipping an output costs about this share of simulating with it.
constexpr double SkipCost = 0.15;
// Fewer draws than this per thread are not worth a thread.
constexpr double MinDrawsPerThread = 1 << 22;
// The stamps of all threads' albums together stay below this.
constexpr double MaxAlbumBytes = 1 << 30;
// The run records of the further threads stay below this.
constexpr double MaxRecordBytes = 1 << 30;
// A recorded run: its packet count and where it ends.
constexpr double RunRecordBytes = sizeof(std::int32_t) + sizeof(std::uint64_t);

// Values appended by one thread and read by others up to a count that the
// writer publishes afterwards. Chunks never move once written.
template <typename T>
class TRecords {
public:
    TRecords() : Chunks_(MaxChunks) {}

    void Set(std::uint64_t index, T value)
    {
        auto& chunk = Chunks_[index >> ChunkBits];
        if (!chunk)
            chunk = std::make_unique<T[]>(ChunkSize);
        chunk[index & (ChunkSize - 1)] = value;
    }
    T operator[](std::uint64_t index) const
    {
        return Chunks_[index >> ChunkBits][index & (ChunkSize - 1)];
    }

private:
    static constexpr unsigned ChunkBits = 16;
    static constexpr std::uint64_t ChunkSize = std::uint64_t{1} << ChunkBits;
    // Enough for 2^32 runs.
    static constexpr std::size_t MaxChunks = std::size_t{1} << 16;
    std::vector<std::unique_ptr<T[]>> Chunks_;
};

// The runs simulated from one start position. Runs are numbered from 1 in
// the chain's own order.
struct TChain {
    std::uint64_t Start = 0;
    TRecords<std::int32_t> Packets;
    TRecords<std::uint64_t> Ends; // position after the run's last draw
    std::atomic<std::int64_t> Published{0};
    std::atomic<bool> Finished{false};
    std::atomic<bool> Cancel{false};
    // The true number of the chain's run 0 (its run j is true run Offset + j);
    // -1 until known.
    std::atomic<std::int64_t> Offset{-1};
    // Set before `Finished`: the chain whose runs continue this one's after
    // this chain's run `MeetRun`, where that chain's run `OtherRun` ended at
    // the same position; -1 when it met none.
    int MeetChain = -1;
    std::int64_t MeetRun = 0;
    std::int64_t OtherRun = 0;
};

struct TShared {
    TSimulationInput Input;
    std::uint32_t Seed = 0;
    TSimulationLimits Limits;
    std::vector<std::unique_ptr<TChain>> Chains;
};

// Compares the end of this chain's run `n` with the ends of the runs of
// the chains after it. True when they meet there.
bool Meet(TShared& shared, TChain& chain, std::size_t& next, std::uint64_t& cursor,
          std::uint64_t end, std::int64_t n)
{
    while (next < shared.Chains.size()) {
        TChain& other = *shared.Chains[next];
        if (end < other.Start)
            return false;
        const auto published = static_cast<std::uint64_t>(other.Published.load(std::memory_order_acquire));
        if (cursor < published) {
            if (other.Packets[cursor] == TCollector::Overflow) {
                // Its last run never ended: nothing more to meet there.
                ++next;
                cursor = 0;
                continue;
            }
            const std::uint64_t theirs = other.Ends[cursor];
            if (theirs < end) {
                ++cursor;
                continue;
            }
            if (theirs > end)
                return false;
            chain.MeetChain = static_cast<int>(next);
            chain.MeetRun = n;
            chain.OtherRun = static_cast<std::int64_t>(cursor) + 1;
            return true;
        }
        if (other.Finished.load(std::memory_order_acquire)) {
            if (static_cast<std::uint64_t>(other.Published.load(std::memory_order_acquire)) > cursor)
                continue;
            // Its runs are used up without meeting ours; after its own
            // meeting point its runs are those of the chain it met.
            next = other.MeetChain >= 0 ? static_cast<std::size_t>(other.MeetChain) : next + 1;
            cursor = 0;
            continue;
        }
        if (chain.Cancel.load(std::memory_order_relaxed))
            return false;
        std::this_thread::yield();
    }
    return false;
}

// Simulates chain `k` until it meets a later chain, has made the last true
// run, cannot go on or is cancelled. `onRun(n, packets, end)` sees every run.
template <typename OnRun>
void Follow(TShared& shared, std::size_t k, bool record, OnRun&& onRun)
{
    TChain& chain = *shared.Chains[k];
    struct TFinish {
        TChain& Chain;
        ~TFinish() { Chain.Finished.store(true, std::memory_order_release); }
    } finish{chain};

    TRandomSource source([seed = shared.Seed] { return seed; });
    source.SeedFromClock();
    source.Discard(chain.Start);
    TCollector collector(shared.Input.AlbumSize, shared.Input.PacketSize, shared.Limits);
    TPictureDraws draws(source, shared.Input.AlbumSize);
    std::size_t next = k + 1;
    std::uint64_t cursor = 0;
    for (std::int64_t n = 1; !chain.Cancel.load(std::memory_order_relaxed); ++n) {
        const std::int32_t packets = collector.Run(draws);
        const std::uint64_t end = draws.Position();
        if (record) {
            chain.Packets.Set(static_cast<std::uint64_t>(n - 1), packets);
            chain.Ends.Set(static_cast<std::uint64_t>(n - 1), end);
            chain.Published.store(n, std::memory_order_release);
        }
        onRun(n, packets, end);
        if (packets == TCollector::Overflow)
            return;
        const std::int64_t offset = chain.Offset.load(std::memory_order_acquire);
        if (offset >= 0 && offset + n >= shared.Input.RunCount)
            return;
        if (Meet(shared, chain, next, cursor, end, n))
            return;
    }
}

// A further chain on a thread of its own; storage it cannot have ends it
// early, which costs its work and nothing else.
void FollowOnThread(TShared& shared, std::size_t k)
{
    try {
        Follow(shared, k, true, [](std::int64_t, std::int32_t, std::uint64_t) {});
    } catch (...) {
        // Finished, without a meeting point: the chains before it go on.
    }
}

// The calling thread's share of the bookkeeping: the true runs in order.
class TTrueRuns {
public:
    TTrueRuns(TSimulationResult& result, const TSimulationInput& input,
              const TProgressStep& progress)
        : Result_(result), RunCount_(input.RunCount), Progress_(progress)
    {
    }

    void Add(std::int32_t packets, std::uint64_t end)
    {
        if (packets == TCollector::Overflow)
            throw EIntOverflow();
        Tally(Result_, packets);
        ++Done_;
        End_ = end;
        ReportUpTo(Done_);
    }

    // Progress for runs known but not yet counted.
    void ReportUpTo(std::int64_t known)
    {
        known = std::min<std::int64_t>(known, RunCount_);
        while (Reported_ + ProgressInterval <= known) {
            Reported_ += ProgressInterval;
            if (Progress_)
                Progress_(static_cast<std::int32_t>(Reported_));
        }
    }

    std::int64_t Done() const { return Done_; }
    bool Complete() const { return Done_ >= RunCount_; }
    std::uint64_t End() const { return End_; }

private:
    TSimulationResult& Result_;
    const std::int64_t RunCount_;
    const TProgressStep& Progress_;
    std::int64_t Done_ = 0;
    std::int64_t Reported_ = 0;
    std::uint64_t End_ = 0;
};

// The expected number of draws of a computation, roughly; for splitting
// the work.
double ExpectedDraws(const TSimulationInput& input)
{
    if (input.AlbumSize <= 0 || input.PacketSize <= 0 || input.RunCount <= 0)
        return 0.0;
    const double n = input.AlbumSize;
    const double p = std::min<double>(input.PacketSize, n);
    // Packets until the last missing picture comes, and draws per packet
    // with the repeats drawn again.
    const double packets = p >= n ? 1.0 : std::max(1.0, (std::log(n) + 0.5772) / -std::log1p(-p / n));
    const double perPacket = n * (std::log(n + 0.5) - std::log(n - p + 0.5));
    return packets * perPacket * input.RunCount;
}

} // namespace

double StorageBytes(const TSimulationInput& input)
{
    return sizeof(std::int32_t) * static_cast<double>(input.RunCount)
           + sizeof(std::uint32_t) * static_cast<double>(input.AlbumSize);
}

std::vector<std::uint64_t> SpreadStarts(const TSimulationInput& input, int threads)
{
    const double draws = ExpectedDraws(input);
    // Limited in double before the cast: a quotient may be infinite (an
    // empty album takes no bytes), and an infinite double has no int.
    const auto limited = [&threads](double most) {
        return static_cast<int>(std::min(static_cast<double>(threads), std::max(1.0, most)));
    };
    threads = limited(draws / MinDrawsPerThread);
    // Every thread has an album of its own.
    const double albumBytes = 4.0 * input.AlbumSize;
    threads = limited(MaxAlbumBytes / albumBytes);
    // Thread k first skips its start, then simulates up to the next start:
    // equal shares when start k is draws * (1 - a^k) / (1 - a^threads).
    const double a = 1.0 - SkipCost;
    const auto share = [a](int k, int all) {
        return (1.0 - std::pow(a, k)) / (1.0 - std::pow(a, all));
    };
    // The threads after the first keep a record of every run they simulate
    // until the runs meet: about the runs after the first start.
    while (threads > 1
           && RunRecordBytes * static_cast<double>(input.RunCount) * (1.0 - share(1, threads))
                  > MaxRecordBytes)
        --threads;
    std::vector<std::uint64_t> starts;
    for (int k = 1; k < threads; ++k)
        starts.push_back(static_cast<std::uint64_t>(draws * share(k, threads)));
    return starts;
}

TSimulationResult RunSimulationThreaded(const TSimulationInput& input,
                                        const TProgressStep& progress, std::uint32_t seed,
                                        const TThreadPlan& plan, const TSimulationLimits& limits)
{
    // The histogram and one album's stamps, known before anything is had:
    // beyond the exact law's budget the computation is out of memory at
    // once (where a lone RunSimulation would first try to have them).
    if (input.RunCount >= 0 && input.AlbumSize >= 0
        && StorageBytes(input) > static_cast<double>(DefaultExactMemoryBudget))
        throw EOutOfMemory();
    std::vector<std::uint64_t> starts = plan.Starts;
    if (starts.empty() && plan.Threads > 1 && input.RunCount > 0 && input.AlbumSize >= 0
        && input.PacketSize <= input.AlbumSize)
        starts = SpreadStarts(input, plan.Threads);
    if (starts.empty()) {
        TRandomSource random([seed] { return seed; });
        return RunSimulation(input, progress, random, limits);
    }

    // The checks of one thread.
    TSimulationResult result = EmptyResultFor(input);
    CheckPacketSizeOfRuns(input);
    if (input.RunCount == 0)
        return result;

    TShared shared;
    shared.Input = input;
    shared.Seed = seed;
    shared.Limits = limits;
    for (std::size_t k = 0; k <= starts.size(); ++k) {
        shared.Chains.push_back(std::make_unique<TChain>());
        shared.Chains.back()->Start = k == 0 ? 0 : starts[k - 1];
    }
    shared.Chains[0]->Offset = 0;

    std::vector<std::thread> threads;
    struct TJoin {
        TShared& Shared;
        std::vector<std::thread>& Threads;
        ~TJoin()
        {
            for (auto& chain : Shared.Chains)
                chain->Cancel = true;
            for (auto& thread : Threads)
                thread.join();
        }
    } join{shared, threads};
    for (std::size_t k = 1; k < shared.Chains.size(); ++k) {
        try {
            threads.emplace_back(FollowOnThread, std::ref(shared), k);
        } catch (const std::system_error&) {
            // No thread to be had: the chain ends before it starts.
            shared.Chains[k]->Finished = true;
        }
    }

    TTrueRuns runs(result, input, progress);
    Follow(shared, 0, false,
           [&runs](std::int64_t, std::int32_t packets, std::uint64_t end) { runs.Add(packets, end); });

    // Along the chains that the true runs continue in: each one's runs after
    // the meeting point, up to where it met the next.
    const TChain* chain = shared.Chains[0].get();
    while (!runs.Complete() && chain->MeetChain >= 0) {
        TChain& following = *shared.Chains[static_cast<std::size_t>(chain->MeetChain)];
        const std::int64_t first = chain->OtherRun + 1;
        // Its run `first` is the next true run.
        following.Offset.store(runs.Done() - chain->OtherRun, std::memory_order_release);
        while (!following.Finished.load(std::memory_order_acquire)) {
            runs.ReportUpTo(runs.Done() + following.Published.load(std::memory_order_acquire) - first);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::int64_t last = following.MeetChain >= 0 ? following.MeetRun
                                                           : following.Published.load();
        for (std::int64_t j = first; j <= last && !runs.Complete(); ++j)
            runs.Add(following.Packets[static_cast<std::uint64_t>(j - 1)],
                     following.Ends[static_cast<std::uint64_t>(j - 1)]);
        chain = &following;
    }
    if (runs.Complete())
        return result;

    // A chain ended before the last run without meeting another (it could
    // not have its storage): the calling thread goes on alone from the end
    // of the last true run.
    for (auto& other : shared.Chains)
        other->Cancel = true;
    TRandomSource source([seed] { return seed; });
    source.SeedFromClock();
    source.Discard(runs.End());
    TCollector collector(input.AlbumSize, input.PacketSize, limits);
    TPictureDraws draws(source, input.AlbumSize);
    while (!runs.Complete())
        runs.Add(collector.Run(draws), draws.Position());
    return result;
}
