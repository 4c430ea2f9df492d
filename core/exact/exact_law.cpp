#include "core/exact/exact_law.h"

#include "core/exact/hypergeometric.h"
#include "core/exact/mass_transfer.h"
#include "core/simulation/simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The computation ends once less than this is still on its way.
constexpr double RemainingMassLimit = 1e-15;
// A cumulative probability this close below a level reaches it.
constexpr double TieTolerance = 1e-12;
// Multiply-adds between two progress reports: about a millisecond.
constexpr std::int64_t ProgressWork = std::int64_t{1} << 21;

void CheckInput(const TExactInput& input)
{
    if (input.AlbumSize < 0)
        throw ERangeError();
    CheckPacketSize({input.AlbumSize, input.PacketSize, 0});
    if (input.Owned < 0 || input.Owned > input.AlbumSize)
        throw ECountError("Es können nur 0 bis " + std::to_string(input.AlbumSize)
                          + " Bilder vorhanden sein");
    if (input.OrderLast < 0 || input.OrderLast > input.AlbumSize)
        throw ECountError("Es können nur 0 bis " + std::to_string(input.AlbumSize)
                          + " Bilder nachbestellt werden");
}

// Counts work and reports progress after every `ProgressWork` of it.
class TProgressMeter {
public:
    TProgressMeter(const TExactControl& control, TExactProgress::TPhase phase,
                   std::int64_t total)
        : Report_(control.Progress)
    {
        Progress_.Phase = phase;
        Progress_.Total = total;
    }

    void Add(std::int64_t work, std::int64_t done)
    {
        Work_ += work;
        if (Work_ < ProgressWork || !Report_)
            return;
        Work_ = 0;
        Progress_.Done = done;
        Progress_.Total = std::max(Progress_.Total, done);
        Report_(Progress_);
    }

private:
    const std::function<void(const TExactProgress&)>& Report_;
    TExactProgress Progress_;
    std::int64_t Work_ = 0;
};

// ---------------------------------------------------------------------------
// The moments, backward over the states. With M and V the mean and variance
// of the packets still needed from a state, P_j = P(j | k) and the states at
// or past the goal at M = V = 0, the first packet gives
//   M_k (1 - P_0) = 1 + sum_{j >= 1} P_j M_{k+j}
//   V_k (1 - P_0) = P_0 + sum_{j >= 1} P_j (V_{k+j} + (1 + M_{k+j} - M_k)^2)
// (the law of total variance over the first packet's j). 1 - P_0 is summed
// from the terms j >= 1, so it stays exact when P_0 is close to 1.

TExactMoments Moments(const TExactInput& input, const TExactControl& control)
{
    const std::int64_t album = input.AlbumSize;
    const std::int64_t packet = input.PacketSize;
    const std::int64_t goal = album - input.OrderLast;
    const std::int64_t start = input.Owned;
    if (start >= goal)
        return {};

    // From state k only the states up to k + packet and below the goal are
    // looked up: a ring of `span` states holds them.
    const std::int64_t span = std::min(packet, goal - start - 1) + 1;
    if (static_cast<std::size_t>(span) > control.MemoryBudget / (2 * sizeof(double)))
        throw EOutOfMemory();
    std::vector<double> mean(static_cast<std::size_t>(span));
    std::vector<double> variance(static_cast<std::size_t>(span));
    std::vector<double> row;
    TProgressMeter meter(control, TExactProgress::TPhase::Moments, goal - start);

    std::int64_t at = (goal - 1) % span;  // the ring slot of state k
    for (std::int64_t k = goal - 1;; --k) {
        // Unnormalised terms: every sum below is over `total` instead of 1.
        double total = 0;
        const std::int64_t jLo = HypergeometricTerms(album, packet, k, row, total);
        const std::size_t size = row.size();
        // Terms j >= 1; of them, those that stay below the goal come first.
        const std::size_t first = jLo == 0 ? 1 : 0;
        const std::size_t inside = static_cast<std::size_t>(
            std::clamp<std::int64_t>(goal - k - jLo, static_cast<std::int64_t>(first),
                                     static_cast<std::int64_t>(size)));
        const double stay = first == 1 ? row[0] : 0;
        double moving = 0;
        for (std::size_t i = first; i < size; ++i)
            moving += row[i];

        // The farthest state first and state k + 1 last: the sum of the
        // others does not wait for the state computed just before.
        const std::size_t ring = static_cast<std::size_t>(span);
        std::size_t last = static_cast<std::size_t>(at + jLo) + inside;
        if (last > ring)
            last -= ring;  // one past the slot of the last term inside
        double sumMean = total;
        for (std::size_t i = inside, s = last; i > first; --i) {
            s = s == 0 ? ring - 1 : s - 1;
            sumMean += row[i - 1] * mean[s];
        }
        const double m = sumMean / moving;
        double sumVariance = stay;
        for (std::size_t i = size; i > inside; --i)
            sumVariance += row[i - 1] * ((1 - m) * (1 - m));
        for (std::size_t i = inside, s = last; i > first; --i) {
            s = s == 0 ? ring - 1 : s - 1;
            const double d = 1 + mean[s] - m;
            sumVariance += row[i - 1] * (variance[s] + d * d);
        }

        mean[static_cast<std::size_t>(at)] = m;
        variance[static_cast<std::size_t>(at)] = sumVariance / moving;
        if (k == start)
            return {m, std::sqrt(variance[static_cast<std::size_t>(at)])};
        at = at == 0 ? span - 1 : at - 1;
        meter.Add(static_cast<std::int64_t>(size) * 4, goal - k);
    }
}

// ---------------------------------------------------------------------------
// The law, forward over the packets.

// The transition probabilities of the states from `Base_` on, built when
// first needed and released once no live state is below them. They are kept
// by the number j of new pictures, one array over the states per j (a
// diagonal of the transition matrix), so that one packet is a few long
// multiply-adds over contiguous memory. Transitions that reach the goal are
// 0 in the diagonals; their sum is `Reached`. Every diagonal has the padding
// of `TransferMass` on both sides.
class TTransitions {
public:
    TTransitions(std::int64_t album, std::int64_t packet, std::int64_t goal, std::size_t budget)
        : Album_(album), Packet_(packet), Goal_(goal), Budget_(budget)
    {
    }

    // Makes the states [lo, hi) available; states below lo are given up.
    void Cover(std::int64_t lo, std::int64_t hi)
    {
        if (lo - Base_ > Count() / 2)
            Release(lo);
        for (std::int64_t k = Base_ + Count(); k < hi; ++k)
            Append(k);
    }

    // The smallest j kept and the number of diagonals from it on.
    std::int64_t FirstNew() const { return FirstNew_; }
    std::size_t Diagonals() const { return Diagonal_.size(); }
    // P(FirstNew() + d new pictures | k), from state k on.
    const double* Diagonal(std::size_t d, std::int64_t k) const
    {
        return Diagonal_[d].data() + Pad + (k - Base_);
    }
    // P(reach the goal | k), from state k on.
    const double* Reached(std::int64_t k) const { return Reached_.data() + (k - Base_); }

private:
    static constexpr std::size_t Pad = MassTransferPadding;

    std::int64_t Count() const { return static_cast<std::int64_t>(Reached_.size()); }

    void Append(std::int64_t k)
    {
        const std::int64_t jLo = HypergeometricRow(Album_, Packet_, k, Row_);
        const std::int64_t size = static_cast<std::int64_t>(Row_.size());
        const std::int64_t keep = std::clamp<std::int64_t>(Goal_ - (k + jLo), 0, size);
        double reached = 0;
        for (std::int64_t i = keep; i < size; ++i)
            reached += Row_[static_cast<std::size_t>(i)];

        const std::size_t count = Reached_.size();
        if (keep > 0) {
            // Checked before the storage is taken: a row can be millions wide.
            const std::int64_t first = Diagonal_.empty() ? jLo : std::min(FirstNew_, jLo);
            const std::int64_t last =
                Diagonal_.empty()
                    ? jLo + keep
                    : std::max(FirstNew_ + static_cast<std::int64_t>(Diagonal_.size()), jLo + keep);
            CheckBudget(static_cast<std::size_t>(last - first), count + 1);
            if (Diagonal_.empty())
                FirstNew_ = jLo;
            if (jLo < FirstNew_) {
                Diagonal_.insert(Diagonal_.begin(), static_cast<std::size_t>(FirstNew_ - jLo),
                                 std::vector<double>(Pad + count + Pad, 0.0));
                FirstNew_ = jLo;
            }
            const std::int64_t end = jLo + keep;
            while (FirstNew_ + static_cast<std::int64_t>(Diagonal_.size()) < end)
                Diagonal_.emplace_back(Pad + count + Pad, 0.0);
        }
        for (std::size_t d = 0; d < Diagonal_.size(); ++d) {
            const std::int64_t i = FirstNew_ + static_cast<std::int64_t>(d) - jLo;
            Diagonal_[d][Pad + count] =
                i >= 0 && i < keep ? Row_[static_cast<std::size_t>(i)] : 0.0;
            Diagonal_[d].push_back(0.0);
        }
        Reached_.push_back(reached);
        Kept_.push_back({jLo, jLo + keep});
        CheckBudget(Diagonal_.size(), Reached_.size());
    }

    // `diagonals` padded arrays over `states` states, and `Reached`.
    void CheckBudget(std::size_t diagonals, std::size_t states) const
    {
        const std::size_t limit = Budget_ / sizeof(double);
        const std::size_t column = states + 2 * Pad;
        if (states > limit || diagonals > (limit - states) / column)
            throw EOutOfMemory();
    }

    // Gives up the states below lo, and the diagonals that only they used.
    void Release(std::int64_t lo)
    {
        const std::int64_t released = std::min(lo - Base_, Count());
        const auto erase = [released](auto& values, std::size_t from) {
            const auto begin = values.begin() + static_cast<std::ptrdiff_t>(from);
            values.erase(begin, begin + released);
        };
        for (auto& diagonal : Diagonal_)
            erase(diagonal, Pad);
        erase(Reached_, 0);
        erase(Kept_, 0);
        Base_ = Count() == 0 ? lo : Base_ + released;

        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        std::int64_t end = std::numeric_limits<std::int64_t>::min();
        for (const auto& [jLo, jEnd] : Kept_) {
            if (jEnd > jLo) {
                first = std::min(first, jLo);
                end = std::max(end, jEnd);
            }
        }
        if (first > end) {
            Diagonal_.clear();
            return;
        }
        Diagonal_.erase(Diagonal_.begin() + (end - FirstNew_), Diagonal_.end());
        Diagonal_.erase(Diagonal_.begin(), Diagonal_.begin() + (first - FirstNew_));
        FirstNew_ = first;
    }

    std::int64_t Album_;
    std::int64_t Packet_;
    std::int64_t Goal_;
    std::size_t Budget_;
    std::int64_t Base_ = 0;
    std::int64_t FirstNew_ = 0;
    std::vector<std::vector<double>> Diagonal_;
    std::vector<double> Reached_;
    std::vector<std::pair<std::int64_t, std::int64_t>> Kept_;  // j range kept per state
    std::vector<double> Row_;
};

// An upper estimate of the last packet count the law computes: after t
// packets, any r + 1 given pictures are all still missing with probability
// at most q^(t (r + 1)), q = 1 - packet / album, and there are
// C(missing, r + 1) such sets.
std::int64_t EstimatedHorizon(const TExactInput& input)
{
    const double album = input.AlbumSize;
    const double missing = input.AlbumSize - input.Owned;
    const double sets = input.OrderLast + 1.0;
    if (input.PacketSize >= input.AlbumSize)
        return 1;
    const double logCount = std::lgamma(missing + 1) - std::lgamma(sets + 1)
                            - std::lgamma(missing - sets + 1);
    const double perPacket = -std::log1p(-input.PacketSize / album) * sets;
    const double packets = (logCount - std::log(RemainingMassLimit)) / perPacket;
    return static_cast<std::int64_t>(std::min(std::ceil(std::max(packets, 1.0)), 1e18));
}

struct TPacketLaw {
    std::vector<double> Reached;    // P(T = t)
    std::vector<double> Remaining;  // P(T > t)
};

// The law for t = 0, 1, ... until less than RemainingMassLimit is left.
TPacketLaw PacketLaw(const TExactInput& input, const TExactControl& control)
{
    const std::int64_t album = input.AlbumSize;
    const std::int64_t goal = album - input.OrderLast;
    std::int64_t lo = input.Owned;
    if (lo >= goal)
        return {{1.0}, {0.0}};

    // Every packet count up to the horizon gets its probabilities: if their
    // storage cannot be had, better say so now than after hours.
    const std::int64_t horizon = EstimatedHorizon(input);
    TPacketLaw law;
    law.Reached.reserve(static_cast<std::size_t>(horizon) + 1);
    law.Remaining.reserve(static_cast<std::size_t>(horizon) + 1);
    law.Reached.push_back(0.0);
    law.Remaining.push_back(1.0);

    // The mass of the states lo .. hi - 1, all below the goal, from
    // mass[massAt] on; `next` receives the mass after the packet. Both have
    // the padding of `TransferMass`, zeros, on both sides.
    constexpr std::size_t Pad = MassTransferPadding;
    std::vector<double> mass(Pad + 1 + Pad, 0.0);
    mass[Pad] = 1;
    std::size_t massAt = Pad;
    std::vector<double> next;
    std::vector<const double*> diagonals;
    std::int64_t hi = lo + 1;
    TTransitions transitions(album, input.PacketSize, goal, control.MemoryBudget);
    TProgressMeter meter(control, TExactProgress::TPhase::Law, horizon);

    for (;;) {
        transitions.Cover(lo, hi);
        const std::size_t width = static_cast<std::size_t>(hi - lo);
        const std::size_t count = transitions.Diagonals();
        diagonals.clear();
        for (std::size_t d = 0; d < count; ++d)
            diagonals.push_back(transitions.Diagonal(d, lo));
        const double* const live = mass.data() + massAt;

        // out[o] receives the mass of state lo + FirstNew() + o.
        const std::size_t size = count == 0 ? 0 : width + count - 1;
        next.assign(Pad + size + Pad, 0.0);
        double* const out = next.data() + Pad;
        TransferMass(live, width, diagonals.data(), count, out);
        law.Reached.push_back(DotProduct(live, transitions.Reached(lo), width));

        // Drop the negligible states at both ends of the live range: they
        // become the padding, zeros.
        std::size_t first = 0;
        std::size_t last = size;
        while (first < last && out[first] < NegligibleMass)
            ++first;
        while (last > first && out[last - 1] < NegligibleMass)
            --last;
        std::fill(next.begin() + static_cast<std::ptrdiff_t>(first),
                  next.begin() + static_cast<std::ptrdiff_t>(Pad + first), 0.0);
        std::fill(next.begin() + static_cast<std::ptrdiff_t>(Pad + last),
                  next.begin() + static_cast<std::ptrdiff_t>(Pad + last + Pad), 0.0);
        const double remaining = Sum(out + first, last - first);
        law.Remaining.push_back(remaining);
        if (remaining < RemainingMassLimit)
            return law;

        const std::int64_t nextLo = lo + transitions.FirstNew();
        mass.swap(next);
        massAt = Pad + first;
        lo = nextLo + static_cast<std::int64_t>(first);
        hi = nextLo + static_cast<std::int64_t>(last);
        meter.Add(static_cast<std::int64_t>(width * (count + 1)),
                  static_cast<std::int64_t>(law.Reached.size()) - 1);
    }
}

} // namespace

TExactLaw::TExactLaw(std::vector<double> probability, std::vector<double> survival)
    : Probability_(std::move(probability)), Survival_(std::move(survival))
{
    // Running sums with compensation, so the cumulative column stays exact
    // to the last digits over hundreds of thousands of terms.
    Cumulative_.reserve(Probability_.size());
    double sum = 0;
    double compensation = 0;
    double mean = 0;
    for (std::size_t t = 0; t < Probability_.size(); ++t) {
        const double p = Probability_[t];
        const double y = p - compensation;
        const double s = sum + y;
        compensation = (s - sum) - y;
        sum = s;
        Cumulative_.push_back(sum);
        mean += static_cast<double>(t) * p;
        if (p > Probability_[static_cast<std::size_t>(ModePackets_)])
            ModePackets_ = static_cast<std::int64_t>(t);
    }
    Mean_ = mean;
    double variance = 0;
    for (std::size_t t = 0; t < Probability_.size(); ++t) {
        const double d = static_cast<double>(t) - mean;
        variance += d * d * Probability_[t];
    }
    StandardDeviation_ = std::sqrt(variance);
}

double TExactLaw::Probability(std::int64_t t) const
{
    if (t < 0 || t > Horizon())
        return 0;
    return Probability_[static_cast<std::size_t>(t)];
}

double TExactLaw::Cumulative(std::int64_t t) const
{
    if (t < 0)
        return 0;
    return std::min(Cumulative_[static_cast<std::size_t>(std::min(t, Horizon()))], 1.0);
}

double TExactLaw::Survival(std::int64_t t) const
{
    if (t < 0)
        return 1;
    return Survival_[static_cast<std::size_t>(std::min(t, Horizon()))];
}

std::int64_t TExactLaw::Quantile(double q) const
{
    const auto found =
        std::lower_bound(Cumulative_.begin(), Cumulative_.end(), q - TieTolerance);
    if (found == Cumulative_.end())
        return Horizon();
    return found - Cumulative_.begin();
}

TExactMoments ComputeExactMoments(const TExactInput& input, const TExactControl& control)
{
    CheckInput(input);
    return WithMemoryErrors([&] { return Moments(input, control); });
}

TExactLaw ComputeExactLaw(const TExactInput& input, const TExactControl& control)
{
    CheckInput(input);
    return WithMemoryErrors([&] {
        TPacketLaw law = PacketLaw(input, control);
        return TExactLaw(std::move(law.Reached), std::move(law.Remaining));
    });
}
