// The Monte Carlo simulation of the plan.
//
// Run r has its own generator TPlanRandom(seed, r) and starts from fresh
// arrays, so it is the same run whoever computes it and however far it is
// followed. Runs are cut into chunks of ChunkRuns; each chunk's tallies
// are built in run order and merged in chunk order, so means and standard
// errors are identical for any number of threads. The law at the stop
// point used is a count of (packets, missing copies) pairs, which does not
// depend on any order at all.
//
// One pass follows every run until the album is full and records, for
// every stop point s, the packet count at which at most K * s copies were
// missing and how many were missing then. The cheapest stop is known only
// after that pass; its law then comes from a second pass over the same
// runs, each followed only until it reaches that stop.
#include "core/planning/plan_engines.h"
#include "core/planning/distinct_draws.h"
#include "core/planning/picture_odds.h"
#include "core/planning/plan_random.h"

#include "core/exact/exact_law.h"
#include "core/planning/plan_effort.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// The packet loop's pieces must melt into one loop, whose state then stays
// in registers; a call per packet would spill and reload it.
#if defined(__GNUC__)
#define SAMMELBILDER_PLAN_UNROLL _Pragma("GCC unroll 16")
#define SAMMELBILDER_PLAN_INLINE __attribute__((always_inline))
#define SAMMELBILDER_PLAN_NOINLINE __attribute__((noinline))
#else
#define SAMMELBILDER_PLAN_NOINLINE
#define SAMMELBILDER_PLAN_UNROLL
#define SAMMELBILDER_PLAN_INLINE
#endif

namespace {

constexpr std::int64_t ChunkRuns = 256;

// Pictures of one odds: Count pictures from Start on, each of weight Factor.
struct TGroup {
    std::uint32_t Start = 0;
    std::uint32_t Count = 0;
    double Factor = 1;
};

std::vector<TGroup> Groups(const TPlanInput& input)
{
    std::vector<TGroup> groups;
    std::uint32_t start = 0;
    for (const TRareClass& rare : input.RareClasses) {
        groups.push_back({start, static_cast<std::uint32_t>(rare.Count), rare.Factor});
        start += static_cast<std::uint32_t>(rare.Count);
    }
    const auto ordinary = static_cast<std::uint32_t>(input.AlbumSize) - start;
    if (ordinary > 0)
        groups.push_back({start, ordinary, 1.0});
    // One odds for all: a single group draws with integers only.
    const bool uniform = std::all_of(groups.begin(), groups.end(), [&](const TGroup& group) {
        return group.Factor == groups.front().Factor;
    });
    if (uniform)
        groups = {{0, static_cast<std::uint32_t>(input.AlbumSize), 1.0}};
    return groups;
}

// A mean and the sum of squared deviations from it, mergeable (Chan et al.).
struct TMoments {
    double Mean = 0;
    double Squares = 0;

    void Merge(const TMoments& other, std::int64_t n, std::int64_t m)
    {
        const double total = static_cast<double>(n + m);
        const double delta = other.Mean - Mean;
        Mean += delta * static_cast<double>(m) / total;
        Squares += other.Squares
                   + delta * delta * static_cast<double>(n) * static_cast<double>(m) / total;
    }
};

// The tallies of some runs for the stop points From .. cap.
struct TTally {
    std::int64_t Runs = 0;
    std::vector<TMoments> Packets, Missing, Cost;  // group packets, missing copies, cost per collector
    std::vector<std::pair<std::int64_t, std::int64_t>> Law;  // at the stop point used, if wanted
    std::int64_t StartMissing = 0;   // summed over the runs: missing copies at the start
    std::int64_t FirstPacketNew = 0; // summed over the runs: needed pictures of the first packet

    explicit TTally(std::size_t points) : Packets(points), Missing(points), Cost(points) {}

    void Merge(const TTally& other)
    {
        for (std::size_t s = 0; s < Packets.size(); ++s) {
            Packets[s].Merge(other.Packets[s], Runs, other.Runs);
            Missing[s].Merge(other.Missing[s], Runs, other.Runs);
            Cost[s].Merge(other.Cost[s], Runs, other.Runs);
        }
        Runs += other.Runs;
        StartMissing += other.StartMissing;
        FirstPacketNew += other.FirstPacketNew;
    }
};

// The plain sums of one chunk's runs. The packet and missing counts are
// whole numbers, so their sums are exact in a double for any chunk of
// runs of fewer than some million packets.
class TChunkSums {
public:
    TChunkSums(std::size_t points, const TPlanInput& input)
        : Sums_(points * Fields, 0.0),
          PacketPrice_(input.PacketPrice.value_or(0) / input.Friends),
          OrderPrice_(input.OrderPrice.value_or(0) / input.Friends),
          OrderFee_(input.OrderFee.value_or(0) / input.Friends),
          Costs_(HasPrices(input))
    {
    }

    void Add(std::size_t point, std::int64_t packets, std::int64_t missing)
    {
        double* sums = &Sums_[point * Fields];
        const auto t = static_cast<double>(packets);
        const auto m = static_cast<double>(missing);
        sums[0] += t;
        sums[1] += t * t;
        sums[2] += m;
        sums[3] += m * m;
        if (Costs_) {
            const double cost = PacketPrice_ * t + OrderPrice_ * m + (missing > 0 ? OrderFee_ : 0.0);
            sums[4] += cost;
            sums[5] += cost * cost;
        }
    }

    void Into(TTally& tally, std::int64_t runs) const
    {
        const auto n = static_cast<double>(runs);
        const auto moments = [n](double sum, double squares) {
            return TMoments{sum / n, std::max(0.0, squares - sum * sum / n)};
        };
        tally.Runs = runs;
        for (std::size_t i = 0; i < tally.Packets.size(); ++i) {
            const double* sums = &Sums_[i * Fields];
            tally.Packets[i] = moments(sums[0], sums[1]);
            tally.Missing[i] = moments(sums[2], sums[3]);
            tally.Cost[i] = moments(sums[4], sums[5]);
        }
    }

private:
    static constexpr std::size_t Fields = 6;
    std::vector<double> Sums_;
    double PacketPrice_, OrderPrice_, OrderFee_;
    bool Costs_;
};

// One worker's arrays; every run starts them afresh.
//
// A packet is filled slot by slot from the pictures' fixed odds (equal,
// thinned or by an alias table, see TPictureOdds), and a picture already
// in the packet (its stamp is the packet's) is drawn again: the packet's
// law is that of drawing without replacement with odds proportional to
// the factors. Several collectors with small packets take most packets
// whole, as their draws are distinct pictures (FollowDistinct). Where
// drawing again could take many draws (a packet of more than half the
// album's weight), a partial shuffle of the album (equal odds) or the
// weights that are left, recomputed for every slot, fill it instead.
// Several collectors with equal odds finish a run by skipping the
// packets that bring nothing (FollowTail).
class TRunner {
public:
    TRunner(const TPlanInput& input, std::int32_t floor, std::int32_t cap)
        : Input_(input), Odds_(input), Groups_(Groups(input)), Floor_(floor), Cap_(cap),
          Album_(static_cast<std::uint32_t>(input.AlbumSize)),
          State_(static_cast<std::size_t>(Album_) + 1), Order_(Album_),
          Owned_(input.Owned > 0 ? Album_ : 0), TailFrom_(TailFrom(input, Odds_)),
          Drawn_(Groups_.size()),
          Packets_(static_cast<std::size_t>(cap) + 1), Missing_(static_cast<std::size_t>(cap) + 1)
    {
        const auto limit = static_cast<std::uint16_t>(input.Friends);
        for (const std::uint16_t copies : input.StartCopies)
            Start_.push_back(std::min(copies, limit));
        if (TailFrom_ >= 0) {
            Incomplete_.resize(Album_);
            TailLaw_ = TailLaw(input, TailFrom_);
        }
    }

    // Follows run `run` until at most K * Floor copies are missing; then
    // Packets(s) and Missing(s) hold the records for s in Floor .. cap.
    void Run(std::uint64_t run)
    {
        TPlanRandom random(Input_.Seed, run);
        const std::int64_t missing = Begin(random);
        Lanes_.Seed(random);
        if (Shuffles_)
            Follow(missing, [this, random]() mutable { return FillByWeights(random); });
        else
            FollowStamped(random, missing);
    }

    std::int64_t Packets(std::int32_t s) const { return Packets_[static_cast<std::size_t>(s)]; }
    std::int64_t Missing(std::int32_t s) const { return Missing_[static_cast<std::size_t>(s)]; }
    // Copies missing before the first packet, and those the first packet brought.
    std::int64_t StartMissing() const { return StartMissing_; }
    std::int64_t FirstPacketNew() const { return FirstPacketNew_; }

private:
    // The copies at the start of a run; returns the copies missing.
    std::int64_t Begin(TPlanRandom& random)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        const bool actualStart = !Start_.empty();
        if (actualStart)
            std::copy(Start_.begin(), Start_.end(), State_.begin());
        else
            std::fill(State_.begin(), State_.end(), std::uint64_t{0});
        if (Shuffles_)
            std::iota(Order_.begin(), Order_.end(), std::uint32_t{0});
        const auto owned = static_cast<std::uint32_t>(Input_.Owned);
        if (owned > 0) {
            std::iota(Owned_.begin(), Owned_.end(), std::uint32_t{0});
            // The first collector's own copies, when given, are not random.
            for (std::int64_t k = actualStart ? 1 : 0; k < friends; ++k) {
                // A partial shuffle: a random set of `owned` different pictures.
                for (std::uint32_t r = 0; r < owned; ++r) {
                    const std::uint32_t pick = r + random.Below(Album_ - r);
                    std::swap(Owned_[r], Owned_[pick]);
                    ++State_[Owned_[r]];
                }
            }
        }
        std::int64_t missing = friends * static_cast<std::int64_t>(Album_ - owned);
        if (actualStart) {
            missing = 0;
            for (std::uint32_t picture = 0; picture < Album_; ++picture)
                missing += std::max<std::int64_t>(0, friends - static_cast<std::int64_t>(State_[picture]));
        }
        StartMissing_ = missing;
        return missing;
    }

    // Buys packets until at most K * Floor copies are missing, recording
    // every stop point on the way. `buy` fills one packet and returns the
    // copies it brought that were still needed. The next threshold to cross
    // stays in a register; the records are written only when a packet
    // crosses it. `buy` comes by value, with everything it changes as its
    // own members: a local whose address never escapes stays in registers.
    template <typename TBuy>
    void Follow(std::int64_t missing, TBuy buy)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        std::int64_t packets = 0;
        std::int32_t pending = Record(packets, missing, Cap_);
        FirstPacketNew_ = 0;
        if (pending < Floor_)
            return;
        missing -= buy();
        packets = 1;
        FirstPacketNew_ = StartMissing_ - missing;
        pending = Record(packets, missing, pending);
        std::int64_t threshold = friends * pending;
        while (pending >= Floor_) {
            missing -= buy();
            ++packets;
            if (missing <= threshold) [[unlikely]] {
                pending = Record(packets, missing, pending);
                threshold = friends * pending;
            }
        }
    }

    // Records the stop points from `pending` down that `missing` copies
    // after `packets` packets have reached; returns the next one to reach.
    std::int32_t Record(std::int64_t packets, std::int64_t missing, std::int32_t pending)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        while (pending >= Floor_ && missing <= friends * pending) {
            Packets_[static_cast<std::size_t>(pending)] = packets;
            Missing_[static_cast<std::size_t>(pending)] = missing;
            --pending;
        }
        return pending;
    }

    // Follow() for packets drawn with fixed odds, drawing again on a
    // repeat, written out as one loop whose state is all in locals, so
    // that it stays in registers. The pictures come a block at a time from
    // the run's lanes, made apart from this loop so that the generator's
    // work runs in vectors. As many draws as the packet holds pictures go
    // without a branch (a repeat among them leaves the packet short); the
    // draws after a repeat, and a packet across the end of a block, go one
    // at a time. A function of its own, so that the loop has the registers
    // to itself. `FixedPacket` 0: the packet size as given.
    //
    // One collector (`Single`) needs no count of copies: a picture's word
    // is just the packet that last took it, 1 for a picture owned at the
    // start and 0 for one never had, and packets are numbered from 2.
    // `Thinning`: a rare picture is kept only on a coin from the run's own
    // generator, else drawn again (see TPictureOdds).
    template <std::int32_t FixedPacket, bool Single, bool Thinning>
    SAMMELBILDER_PLAN_NOINLINE void FollowStamped(TPlanRandom& random, std::int64_t missing)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        const auto limit = static_cast<std::uint32_t>(Input_.Friends);
        const std::int32_t packetSize = FixedPacket > 0 ? FixedPacket : Input_.PacketSize;
        const std::int32_t floor = Floor_;
        const std::uint32_t thinned = Odds_.Thinned();
        std::uint64_t* const state = State_.data();
        std::uint32_t* const block = Block_.data();
        // The packet in work; Begin cleared every stamp.
        std::uint32_t mark = Single ? 1 : 0;
        std::size_t next = 0, end = 0;  // the block's pictures still to use
        std::int64_t packets = 0;
        std::int32_t pending = Record(packets, missing, Cap_);
        std::int64_t threshold = friends * pending;
        FirstPacketNew_ = 0;
        // One collector or thinned odds never finish in the tail (TailFrom_
        // is -1 then); a constant lets those loops drop the test.
        const std::int64_t tailFrom = Single || Thinning ? -1 : TailFrom_;
        while (pending >= floor) {
            if (missing <= tailFrom) [[unlikely]] {
                FollowTail(random, missing, packets, pending);
                return;
            }
            if (++mark == 0) [[unlikely]]
                mark = StartStampsOver(Single);
            const std::uint64_t stamp = Single ? mark : std::uint64_t{mark} << 32;
            // The draw that the column rejected (no picture) always repeats.
            state[Album_] = stamp;
            std::int32_t needed = 0;
            // Takes a draw into the packet; 0 when the packet holds it
            // already. Without a branch: new and repeated pictures mix
            // unpredictably.
            const auto take = [&](std::uint32_t picture) SAMMELBILDER_PLAN_INLINE {
                if constexpr (Thinning) {
                    if (picture < thinned && !Odds_.Keep(picture, random.Next32())) [[unlikely]]
                        return 0;
                }
                const std::uint64_t word = state[picture];
                if constexpr (Single) {
                    // No stamp is newer than the packet being bought.
                    needed += static_cast<std::int32_t>(word == 0);
                    state[picture] = stamp;
                    return static_cast<std::int32_t>(word < stamp);
                }
                return TakeStamped(state, picture, stamp, limit, needed);
            };
            std::int32_t open = packetSize;
            if (end - next >= static_cast<std::size_t>(packetSize)) [[likely]] {
                const std::uint32_t* const drawn = block + next;
                next += static_cast<std::size_t>(packetSize);
                std::int32_t filled = 0;
                SAMMELBILDER_PLAN_UNROLL
                for (std::int32_t k = 0; k < packetSize; ++k)
                    filled += take(drawn[k]);
                open -= filled;
            }
            while (open > 0) {
                if (next == end) {
                    end = Odds_.Fill(Lanes_, block);
                    next = 0;
                }
                open -= take(block[next++]);
            }
            missing -= needed;
            if (++packets == 1) [[unlikely]]
                FirstPacketNew_ = StartMissing_ - missing;
            if (missing <= threshold) [[unlikely]] {
                pending = Record(packets, missing, pending);
                threshold = friends * pending;
            }
        }
    }

    // Takes a draw into a packet stamped `stamp` for several collectors,
    // counting it into `needed` when it brings a copy still needed;
    // returns 0 when the packet holds it already, else 1. Without a
    // branch: new and repeated pictures mix unpredictably.
    static SAMMELBILDER_PLAN_INLINE std::int32_t TakeStamped(std::uint64_t* state, std::uint32_t picture,
                                                             std::uint64_t stamp, std::uint32_t limit,
                                                             std::int32_t& needed)
    {
        const std::uint64_t word = state[picture];
        const auto copies = static_cast<std::uint32_t>(word);
        // No stamp is newer than the packet being bought.
        const std::uint32_t fresh = word < stamp;
        const std::uint32_t need = fresh & static_cast<std::uint32_t>(copies < limit);
        state[picture] = stamp | (copies + need);
        needed += static_cast<std::int32_t>(need);
        return static_cast<std::int32_t>(fresh);
    }

    // FollowStamped for several collectors, odds not thinned and packets
    // of up to DistinctDrawsUpTo pictures. Most packets' draws are then
    // distinct pictures (DistinctDraws), which need no stamp to tell a
    // repeat: they go in a loop with little to keep in registers, and only
    // the others are stamped, one at a time (StampedPacket). A picture's
    // stamp thus stays older than that of any packet stamped later.
    template <std::int32_t Count>
    SAMMELBILDER_PLAN_NOINLINE void FollowDistinct(TPlanRandom& random, std::int64_t missing)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        const auto limit = static_cast<std::uint32_t>(Input_.Friends);
        const std::uint32_t album = Album_;
        const std::int64_t tailFrom = TailFrom_;
        std::uint64_t* const state = State_.data();
        std::uint32_t* const block = Block_.data();
        // The block's pictures still to use; kept in members only around
        // a stamped packet, so that the loop keeps them in registers.
        Next_ = End_ = 0;
        Mark_ = 0;  // Begin cleared every stamp
        std::int64_t packets = 0;
        std::int32_t pending = Record(packets, missing, Cap_);
        FirstPacketNew_ = 0;
        if (pending < Floor_)
            return;
        missing -= StampedPacket<Count>();
        packets = 1;
        FirstPacketNew_ = StartMissing_ - missing;
        pending = Record(packets, missing, pending);
        std::size_t next = Next_, end = End_;
        while (pending >= Floor_) {
            if (missing <= tailFrom) [[unlikely]] {
                FollowTail(random, missing, packets, pending);
                return;
            }
            const std::int64_t until = std::max(friends * pending, tailFrom);
            while (missing > until) {
                // A block nearly used up goes to the front of the next.
                if (end - next < static_cast<std::size_t>(Count)) [[unlikely]] {
                    const std::size_t left = end - next;
                    std::copy(block + next, block + end, block);
                    end = left + Odds_.Fill(Lanes_, block + left);
                    next = 0;
                }
                std::int32_t needed = 0;
                if (DistinctDraws<Count>(block + next, album)) [[likely]] {
                    SAMMELBILDER_PLAN_UNROLL
                    for (std::int32_t k = 0; k < Count; ++k) {
                        std::uint64_t& word = state[block[next + static_cast<std::size_t>(k)]];
                        const std::uint32_t need = static_cast<std::uint32_t>(word) < limit;
                        word += need;
                        needed += static_cast<std::int32_t>(need);
                    }
                    next += static_cast<std::size_t>(Count);
                } else {
                    Next_ = next;
                    End_ = end;
                    needed = StampedPacket<Count>();
                    next = Next_;
                    end = End_;
                }
                missing -= needed;
                ++packets;
            }
            pending = Record(packets, missing, pending);
        }
    }

    // One packet of `Count` for several collectors, drawn from the block
    // and stamped; returns the copies it brought that were still needed.
    // As in FollowStamped, the packet's first draws go without a branch.
    template <std::int32_t Count>
    SAMMELBILDER_PLAN_NOINLINE std::int32_t StampedPacket()
    {
        if (++Mark_ == 0) [[unlikely]]
            Mark_ = StartStampsOver(false);
        const std::uint64_t stamp = std::uint64_t{Mark_} << 32;
        std::uint64_t* const state = State_.data();
        std::uint32_t* const block = Block_.data();
        const auto limit = static_cast<std::uint32_t>(Input_.Friends);
        // The draw that the column rejected (no picture) always repeats.
        state[Album_] = stamp;
        std::int32_t needed = 0;
        std::int32_t open = Count;
        if (End_ - Next_ >= static_cast<std::size_t>(Count)) [[likely]] {
            SAMMELBILDER_PLAN_UNROLL
            for (std::int32_t k = 0; k < Count; ++k)
                open -= TakeStamped(state, block[Next_ + static_cast<std::size_t>(k)], stamp, limit, needed);
            Next_ += static_cast<std::size_t>(Count);
        }
        while (open > 0) {
            if (Next_ == End_) {
                End_ = Odds_.Fill(Lanes_, block);
                Next_ = 0;
            }
            open -= TakeStamped(state, block[Next_++], stamp, limit, needed);
        }
        return needed;
    }

    // The end of a run with equal odds, once few pictures lack copies: a
    // packet is then mostly pictures the group has K times, which change
    // nothing. With I pictures still incomplete, a packet holds none of
    // them with q (see TailLaw), so the packets before the next one that
    // matters are a geometric number, skipped at once. How many of them
    // that packet holds has its law given that there is one; which they
    // are is a uniform choice among the I. The same law as buying every
    // packet, up to the rounding of the chances and of log q.
    void FollowTail(TPlanRandom& random, std::int64_t missing, std::int64_t packets,
                    std::int32_t pending)
    {
        const auto friends = static_cast<std::int64_t>(Input_.Friends);
        const std::uint64_t limit = static_cast<std::uint64_t>(Input_.Friends);
        const auto packetSize = static_cast<std::uint32_t>(Input_.PacketSize);
        std::uint32_t* const incomplete = Incomplete_.data();
        std::uint32_t left = 0;  // I
        for (std::uint32_t picture = 0; picture < Album_; ++picture) {
            State_[picture] &= 0xFFFFFFFFu;  // the stamps are done with
            // Without a branch: which pictures are incomplete is random.
            incomplete[left] = picture;
            left += State_[picture] < limit;
        }
        std::int64_t threshold = friends * pending;
        while (pending >= Floor_) {
            // At most as many pictures are incomplete as copies are missing.
            const double* const law = &TailLaw_[left * packetSize];
            // 1 - Unit() lies in (0, 1]; q lies in [1/2, 1).
            packets += static_cast<std::int64_t>(std::floor(std::log(1 - random.Unit()) / law[0]));
            const double u = random.Unit();
            std::uint32_t held = 1;
            while (held < packetSize && u >= law[held])
                ++held;
            // A partial shuffle picks them; those now complete leave the
            // list, the last first, so that the others keep their places.
            for (std::uint32_t k = 0; k < held; ++k) {
                std::swap(incomplete[k], incomplete[k + random.Below(left - k)]);
                ++State_[incomplete[k]];
            }
            for (std::uint32_t k = held; k-- > 0;) {
                if (State_[incomplete[k]] == limit)
                    incomplete[k] = incomplete[--left];
            }
            missing -= held;
            if (++packets == 1)
                FirstPacketNew_ = held;
            if (missing <= threshold) {
                pending = Record(packets, missing, pending);
                threshold = friends * pending;
            }
        }
    }

    // The chance q that a packet holds none of `incomplete` pictures:
    // Π_j (N - I - j) / (N - j) over its slots j.
    static double MissesAll(double album, double incomplete, std::int32_t packet)
    {
        double none = 1;
        for (std::int32_t j = 0; j < packet; ++j)
            none *= (album - incomplete - j) / (album - j);
        return none;
    }

    // For every count I of incomplete pictures up to `tailFrom`, a row of
    // `packet` numbers: log q (MissesAll), then for h = 1 .. packet - 1 the
    // chance that a packet holds at most h of them given that it holds
    // one. The chances of h come one from the other (hypergeometric),
    // without a division by zero, as q > 0. Row I = 0 is never read.
    static std::vector<double> TailLaw(const TPlanInput& input, std::int64_t tailFrom)
    {
        const auto album = static_cast<double>(input.AlbumSize);
        const std::int32_t packet = input.PacketSize;
        const auto stride = static_cast<std::size_t>(packet);
        std::vector<double> law(static_cast<std::size_t>(tailFrom + 1) * stride, 1.0);
        std::vector<double> chance(static_cast<std::size_t>(packet) + 1);
        for (std::int64_t left = 1; left <= tailFrom; ++left) {
            const auto incomplete = static_cast<double>(left);
            const double none = MissesAll(album, incomplete, packet);
            chance[0] = none;
            double held = 0;  // the chance of holding one at least
            for (std::int32_t h = 0; h < packet; ++h) {
                chance[static_cast<std::size_t>(h) + 1] =
                    incomplete > h ? chance[static_cast<std::size_t>(h)] * (incomplete - h) * (packet - h)
                                         / ((h + 1) * (album - incomplete - packet + h + 1))
                                   : 0.0;
                held += chance[static_cast<std::size_t>(h) + 1];
            }
            double* const row = &law[static_cast<std::size_t>(left) * stride];
            row[0] = std::log(none);
            double atMost = 0;
            for (std::int32_t h = 1; h < packet; ++h) {
                atMost += chance[static_cast<std::size_t>(h)];
                // Never more than I: rounding must not let a draw pass them.
                row[h] = h >= left ? 1.0 : atMost / held;
            }
        }
        return law;
    }

    // The most copies missing at which a run finishes in the tail: at most
    // as many pictures are then incomplete, and a packet holds none of
    // them at least half the time; -1 where that never pays.
    static std::int64_t TailFrom(const TPlanInput& input, const TPictureOdds& odds)
    {
        if (!odds.Equal() || input.Friends < 2)
            return -1;
        const auto album = static_cast<double>(input.AlbumSize);
        std::int64_t from = -1;
        for (std::int64_t left = 1; left < input.AlbumSize; ++left) {
            if (MissesAll(album, static_cast<double>(left), input.PacketSize) < 0.5)
                break;
            from = left;
        }
        return from;
    }

    // After 2^32 packets of a run the stamps start over, keeping what the
    // run holds; returns the packet's new mark.
    std::uint32_t StartStampsOver(bool single)
    {
        for (std::uint64_t& word : State_)
            word = single ? std::min<std::uint64_t>(word, 1) : word & 0xFFFFFFFFu;
        return single ? 2 : 1;
    }

    template <std::int32_t FixedPacket>
    void FollowStamped(TPlanRandom& random, std::int64_t missing, bool single)
    {
        const bool thinning = Odds_.Thinned() > 0;
        if (single && thinning)
            FollowStamped<FixedPacket, true, true>(random, missing);
        else if (single)
            FollowStamped<FixedPacket, true, false>(random, missing);
        else if (thinning)
            FollowStamped<FixedPacket, false, true>(random, missing);
        else if constexpr (DistinctDrawsInVectors && FixedPacket >= 2 && FixedPacket <= DistinctDrawsUpTo)
            FollowDistinct<FixedPacket>(random, missing);
        else
            FollowStamped<FixedPacket, false, false>(random, missing);
    }

    // Small packets get a loop of their own with the packet's draws laid
    // out one after the other.
    void FollowStamped(TPlanRandom& random, std::int64_t missing)
    {
        const bool single = Input_.Friends == 1;
        switch (Input_.PacketSize) {
        case 1: return FollowStamped<1>(random, missing, single);
        case 2: return FollowStamped<2>(random, missing, single);
        case 3: return FollowStamped<3>(random, missing, single);
        case 4: return FollowStamped<4>(random, missing, single);
        case 5: return FollowStamped<5>(random, missing, single);
        case 6: return FollowStamped<6>(random, missing, single);
        case 7: return FollowStamped<7>(random, missing, single);
        case 8: return FollowStamped<8>(random, missing, single);
        case 9: return FollowStamped<9>(random, missing, single);
        case 10: return FollowStamped<10>(random, missing, single);
        case 12: return FollowStamped<12>(random, missing, single);
        default: return FollowStamped<0>(random, missing, single);
        }
    }

    // One packet by a partial shuffle (equal odds) or by the weights left;
    // returns the copies it brought that were still needed.
    std::int64_t FillByWeights(TPlanRandom& random)
    {
        const auto packetSize = static_cast<std::uint32_t>(Input_.PacketSize);
        const auto limit = static_cast<std::uint64_t>(Input_.Friends);
        std::int64_t needed = 0;
        if (Groups_.size() == 1) {
            // Equal odds: a partial shuffle of the album, in integers only.
            for (std::uint32_t slot = 0; slot < packetSize; ++slot) {
                const std::uint32_t last = Album_ - 1 - slot;
                const std::uint32_t r = random.Below(last + 1);
                const std::uint32_t picture = Order_[r];
                Order_[r] = Order_[last];
                Order_[last] = picture;
                const bool need = State_[picture] < limit;
                State_[picture] += need;
                needed += need;
            }
            return needed;
        }
        for (std::uint32_t slot = 0; slot < packetSize; ++slot) {
            const std::uint32_t picture = DrawByWeights(random);
            if (State_[picture] < limit) {
                ++State_[picture];
                ++needed;
            }
        }
        std::fill(Drawn_.begin(), Drawn_.end(), std::uint32_t{0});
        return needed;
    }

    // A picture not yet in this packet, with odds proportional to its
    // factor: the same law as drawing again whenever a picture repeats.
    // Order_ holds each group's pictures, those of this packet at its end.
    std::uint32_t DrawByWeights(TPlanRandom& random)
    {
        std::size_t g = 0;
        {
            double left = 0;
            for (std::size_t i = 0; i < Groups_.size(); ++i)
                left += static_cast<double>(Groups_[i].Count - Drawn_[i]) * Groups_[i].Factor;
            double u = random.Unit() * left;
            g = Groups_.size();
            for (std::size_t i = 0; i < Groups_.size(); ++i) {
                const double weight = static_cast<double>(Groups_[i].Count - Drawn_[i]) * Groups_[i].Factor;
                if (weight <= 0)
                    continue;
                g = i;  // the last group with pictures left takes a rounding overshoot
                if (u < weight)
                    break;
                u -= weight;
            }
        }
        TGroup& group = Groups_[g];
        const std::uint32_t available = group.Count - Drawn_[g];
        const std::uint32_t r = group.Start + random.Below(available);
        const std::uint32_t last = group.Start + available - 1;
        const std::uint32_t picture = Order_[r];
        std::swap(Order_[r], Order_[last]);
        ++Drawn_[g];
        return picture;
    }

    const TPlanInput& Input_;
    TPictureOdds Odds_;
    // The packets for which the stamps would not pay shuffle the album
    // partially or draw by the weights left.
    bool Shuffles_ = !Odds_.StampedPacketsPay();
    std::vector<TGroup> Groups_;
    std::int32_t Floor_;
    std::int32_t Cap_;
    std::uint32_t Album_;
    std::vector<std::uint16_t> Start_;  // StartCopies, at most K each
    // Per picture its copies (lower half) and, when packets are stamped,
    // the packet of the run that last took it (upper half); at the start
    // of a run no packet has. One more for the rejected draw.
    std::vector<std::uint64_t> State_;
    std::vector<std::uint32_t> Order_;
    std::vector<std::uint32_t> Owned_;
    // The end of a run: the incomplete pictures, the copies missing from
    // which it starts and the law of its packets (TailLaw).
    std::vector<std::uint32_t> Incomplete_;
    std::vector<double> TailLaw_;
    std::int64_t TailFrom_;
    // The run's lanes, and a block of pictures drawn from them.
    TPlanLanes Lanes_;
    // The block keeps room for the few pictures a block leaves over, moved
    // to the front of the next, and for the words that DistinctDraws reads.
    std::vector<std::uint32_t> Block_ =
        std::vector<std::uint32_t>(TPictureOdds::BlockPictures + 2 * DistinctDrawsUpTo);
    // FollowDistinct's last stamped packet, and the block's pictures still
    // to use while it stamps one.
    std::uint32_t Mark_ = 0;
    std::size_t Next_ = 0, End_ = 0;
    std::vector<std::uint32_t> Drawn_;
    std::vector<std::int64_t> Packets_;
    std::vector<std::int64_t> Missing_;
    std::int64_t StartMissing_ = 0;
    std::int64_t FirstPacketNew_ = 0;
};

int ThreadCount(const TPlanControl& control, std::int64_t chunks)
{
    std::int64_t threads = control.Threads;
    if (threads <= 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(chunks, 1)));
}

// The threads whose storage fits into the exact law's budget, at most
// `wanted` (the result is the same for any number); EOutOfMemory when not
// even one fits. Each worker has a runner's arrays and the tallies of a
// chunk in work and of one waiting to be merged; the calling thread also
// holds the merged tallies and the stop points of the result. A runner
// has per picture its copies and packet stamp, its place in the album's
// order and in the list of incomplete ones, with owned pictures their
// order, and with rare pictures the alias table (and, while it is built,
// its two halves apart and three doubles); and the law of a run's last
// packets, a row for every count of incomplete pictures at which a packet
// misses them all at least half the time, at most N log 2 / packet.
int ThreadsWithinBudget(const TPlanInput& input, std::size_t points, int wanted)
{
    const double album = input.AlbumSize;
    const double pointBytes = static_cast<double>(points);
    const double perWorker =
        album * (sizeof(std::uint64_t) + sizeof(std::uint32_t) * (input.Owned > 0 ? 3 : 2)
                 + (input.RareClasses.empty() ? 0 : 4 * sizeof(std::uint32_t) + 3 * sizeof(double)))
        + static_cast<double>(input.StartCopies.size()) * sizeof(std::uint16_t)
        + (std::floor(album * std::log(2.0) / input.PacketSize) + 1) * input.PacketSize * sizeof(double)
        + pointBytes * (2 * sizeof(std::int64_t) + 6 * sizeof(double) + 2 * sizeof(TMoments) * 3);
    const double shared = pointBytes * (sizeof(TMoments) * 3 + 2 * sizeof(TPlanStopPoint));
    const double budget = static_cast<double>(DefaultExactMemoryBudget);
    const double fitting = std::floor((budget - shared) / perWorker);
    if (fitting < 1)
        throw EOutOfMemory();
    return static_cast<int>(std::min<double>(wanted, fitting));
}

bool OutOfStorage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool Cancelled(const TPlanControl& control)
{
    return control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed);
}

// Simulates all runs for the stop points floor .. cap; with `lawAt`, also
// counts the (packets, missing) pairs at that stop point. Progress goes
// from `progressFrom` to `progressTo`.
TTally Pass(const TPlanInput& input, const TPlanControl& control, std::int32_t floor,
            std::int32_t cap, std::optional<std::int32_t> lawAt, double progressFrom,
            double progressTo, std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>& law)
{
    const std::int64_t runs = input.Runs;
    const std::int64_t chunks = (runs + ChunkRuns - 1) / ChunkRuns;
    const auto points = static_cast<std::size_t>(cap - floor) + 1;
    std::mutex lock;
    std::map<std::int64_t, TTally> finished;  // chunks waiting for their turn to merge
    TTally total(points);
    std::int64_t nextMerge = 0;
    std::int64_t done = 0;
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;

    const auto work = [&](bool reports) {
        try {
            TRunner runner(input, floor, cap);
            while (!failed.load() && !Cancelled(control)) {
                const std::int64_t chunk = nextChunk.fetch_add(1);
                if (chunk >= chunks)
                    break;
                const std::int64_t first = chunk * ChunkRuns;
                const std::int64_t last = std::min(runs, first + ChunkRuns);
                TChunkSums sums(points, input);
                TTally tally(points);
                for (std::int64_t run = first; run < last; ++run) {
                    runner.Run(static_cast<std::uint64_t>(run));
                    tally.StartMissing += runner.StartMissing();
                    tally.FirstPacketNew += runner.FirstPacketNew();
                    for (std::int32_t s = floor; s <= cap; ++s)
                        sums.Add(static_cast<std::size_t>(s - floor), runner.Packets(s), runner.Missing(s));
                    if (lawAt)
                        tally.Law.emplace_back(runner.Packets(*lawAt), runner.Missing(*lawAt));
                }
                sums.Into(tally, last - first);
                std::int64_t doneNow = 0;
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    for (const auto& pair : tally.Law)
                        ++law[pair];
                    tally.Law.clear();
                    finished.emplace(chunk, std::move(tally));
                    for (auto it = finished.find(nextMerge); it != finished.end();
                         it = finished.find(nextMerge)) {
                        total.Merge(it->second);
                        finished.erase(it);
                        ++nextMerge;
                    }
                    doneNow = ++done;
                }
                if (reports && control.Progress)
                    control.Progress(progressFrom + (progressTo - progressFrom)
                                                        * static_cast<double>(doneNow)
                                                        / static_cast<double>(chunks));
            }
        } catch (...) {
            const std::lock_guard<std::mutex> guard(lock);
            if (!failure)
                failure = std::current_exception();
            failed.store(true);
        }
    };

    const int threads = ThreadsWithinBudget(input, points, ThreadCount(control, chunks));
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work, false);
        } catch (const std::exception&) {
            break;  // no more threads to be had: fewer do the same work
        }
    }
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
    if (failure && helpers.size() > 0 && OutOfStorage(failure)) {
        // Every thread has a stack and arrays of its own: what several
        // could not have, one may. The runs are the same on one thread.
        TPlanControl alone = control;
        alone.Threads = 1;
        law.clear();
        return Pass(input, alone, floor, cap, lawAt, progressFrom, progressTo, law);
    }
    if (failure)
        std::rethrow_exception(failure);
    if (Cancelled(control))
        throw EPlanCancelled();
    return total;
}

}  // namespace

TEngineOutput SimulatePlan(const TPlanInput& input, const TPlanControl& control)
{
    const std::int32_t cap = EffectiveCap(input);
    ThreadsWithinBudget(input, static_cast<std::size_t>(cap) + 1, 1);
    CheckSimulationEffort(input);
    const double friends = input.Friends;
    const double runs = static_cast<double>(input.Runs);
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> law;

    std::optional<std::int32_t> knownStop;
    if (input.OrderMode == TOrderMode::None)
        knownStop = 0;
    else if (input.OrderMode == TOrderMode::StopAt)
        knownStop = input.StopAtMissing;

    const double firstShare = knownStop ? 1.0 : 0.75;
    const TTally tally = Pass(input, control, 0, cap, knownStop, 0, firstShare, law);

    TEngineOutput output;
    output.Method = TPlanMethod::Simulation;
    output.Runs = input.Runs;
    const auto mean = [&](const TMoments& moments, double scale) {
        TPlanMean result;
        result.Mean = moments.Mean / scale;
        if (input.Runs > 1) {
            const double variance = moments.Squares / (runs - 1);
            result.StandardError = std::sqrt(std::max(0.0, variance) / runs) / scale;
        }
        return result;
    };
    for (std::int32_t s = 0; s <= cap; ++s) {
        const auto i = static_cast<std::size_t>(s);
        TPlanStopPoint point;
        point.StopAtMissing = s;
        point.Packets = mean(tally.Packets[i], friends);
        point.Ordered = mean(tally.Missing[i], friends);
        if (HasPrices(input))
            point.Cost = mean(tally.Cost[i], 1);
        output.StopPoints.push_back(point);
    }
    if (!input.StartCopies.empty()) {
        output.StartMissing = static_cast<double>(tally.StartMissing) / runs / friends;
        output.NextPacketNew = static_cast<double>(tally.FirstPacketNew) / runs;
    }
    output.StopAtMissing = ChooseStop(input, output.StopPoints);
    if (!knownStop) {
        const std::int32_t stop = output.StopAtMissing;
        Pass(input, control, stop, stop, stop, firstShare, 1.0, law);
    }
    for (const auto& [pair, count] : law)
        output.Law.push_back({pair.first, pair.second, static_cast<double>(count)});
    return output;
}
