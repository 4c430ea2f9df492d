#include "core/exact/exact_law.h"

#include "core/simulation/simulation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A state or a transition whose probability is below this carries nothing
// that any printed figure could show.
constexpr double NegligibleMass = 1e-24;
// The computation ends once less than this is still on its way.
constexpr double RemainingMassLimit = 1e-15;
// Row entries kept at once (1 GiB). A huge packet out of a huge album has
// rows as wide as the range of live states, and their square would exhaust
// the machine; beyond this the computation ends with "Out of memory".
constexpr std::size_t MaxRowEntries = std::size_t{1} << 27;

// From one state: the probabilities of JLo, JLo + 1, ... new pictures in the
// next packet, split into the entries that stay below the goal and those that
// reach it.
struct TRow {
    std::int64_t JLo = 0;
    std::int64_t Keep = 0;    // P[0 .. Keep) stay below the goal
    double Reached = 0;       // sum of P[Keep ..]
    std::vector<double> P;
};

// The hypergeometric row of state k: j new pictures out of `packet` drawn from
// `album` pictures of which album - k are missing. Built outward from the
// mode by the ratio of neighbouring terms, so every term is a product of
// positive factors, then normalised.
TRow MakeRow(std::int64_t album, std::int64_t packet, std::int64_t k, std::int64_t goal)
{
    const std::int64_t missing = album - k;
    const std::int64_t jMin = std::max<std::int64_t>(0, packet - k);
    const std::int64_t jMax = std::min(packet, missing);
    const std::int64_t mode =
        std::clamp((packet + 1) * (missing + 1) / (album + 2), jMin, jMax);

    // Terms below the mode, from the mode down, then the terms above it.
    std::vector<double> down;
    double w = 1;
    for (std::int64_t j = mode; j > jMin;) {
        w *= static_cast<double>(j) * static_cast<double>(k - packet + j)
             / (static_cast<double>(missing - j + 1) * static_cast<double>(packet - j + 1));
        if (w < NegligibleMass)
            break;
        down.push_back(w);
        --j;
    }
    TRow row;
    row.JLo = mode - static_cast<std::int64_t>(down.size());
    row.P.assign(down.rbegin(), down.rend());
    row.P.push_back(1);
    w = 1;
    for (std::int64_t j = mode; j < jMax; ++j) {
        w *= static_cast<double>(missing - j) * static_cast<double>(packet - j)
             / (static_cast<double>(j + 1) * static_cast<double>(k - packet + j + 1));
        if (w < NegligibleMass)
            break;
        row.P.push_back(w);
    }

    double sum = 0;
    for (const double p : row.P)
        sum += p;
    for (double& p : row.P)
        p /= sum;

    row.Keep = std::clamp<std::int64_t>(goal - (k + row.JLo), 0,
                                        static_cast<std::int64_t>(row.P.size()));
    for (std::size_t i = static_cast<std::size_t>(row.Keep); i < row.P.size(); ++i)
        row.Reached += row.P[i];
    return row;
}

// The rows of the states from `Base` on, built when first needed and
// released once no state below can carry mass any more.
class TRowCache {
public:
    TRowCache(std::int64_t album, std::int64_t packet, std::int64_t goal)
        : Album_(album), Packet_(packet), Goal_(goal)
    {
    }

    // Makes the rows of [lo, hi) available; rows below lo are given up.
    void Cover(std::int64_t lo, std::int64_t hi)
    {
        const std::int64_t end = Base_ + static_cast<std::int64_t>(Rows_.size());
        if (lo >= end) {
            Rows_.clear();
            Entries_ = 0;
            Base_ = lo;
        } else if (lo - Base_ > static_cast<std::int64_t>(Rows_.size()) / 2) {
            const auto released = Rows_.begin() + (lo - Base_);
            for (auto row = Rows_.begin(); row != released; ++row)
                Entries_ -= row->P.size();
            Rows_.erase(Rows_.begin(), released);
            Base_ = lo;
        }
        for (std::int64_t k = Base_ + static_cast<std::int64_t>(Rows_.size()); k < hi; ++k) {
            Rows_.push_back(MakeRow(Album_, Packet_, k, Goal_));
            Entries_ += Rows_.back().P.size();
            if (Entries_ > MaxRowEntries)
                throw EOutOfMemory();
        }
    }

    const TRow& operator[](std::int64_t k) const
    {
        return Rows_[static_cast<std::size_t>(k - Base_)];
    }

private:
    std::int64_t Album_;
    std::int64_t Packet_;
    std::int64_t Goal_;
    std::int64_t Base_ = 0;
    std::vector<TRow> Rows_;
    std::size_t Entries_ = 0;
};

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

struct TPacketLaw {
    std::vector<double> Reached;    // P(T = t)
    std::vector<double> Remaining;  // P(T > t)
};

// The law for t = 0, 1, ... until less than RemainingMassLimit is left.
TPacketLaw PacketLaw(const TExactInput& input)
{
    const std::int64_t album = input.AlbumSize;
    const std::int64_t goal = album - input.OrderLast;
    std::int64_t lo = input.Owned;
    if (lo >= goal)
        return {{1.0}, {0.0}};

    TPacketLaw law{{0.0}, {1.0}};
    // The mass of the states lo .. hi - 1, all below the goal.
    std::vector<double> mass{1.0};
    std::vector<double> next;
    std::int64_t hi = lo + 1;
    TRowCache rows(album, input.PacketSize, goal);

    for (;;) {
        rows.Cover(lo, hi);

        // Where this packet can take the mass that stays below the goal.
        std::int64_t nextLo = goal;
        std::int64_t nextHi = lo;
        for (std::int64_t k = lo; k < hi; ++k) {
            const TRow& row = rows[k];
            if (mass[static_cast<std::size_t>(k - lo)] == 0 || row.Keep == 0)
                continue;
            nextLo = std::min(nextLo, k + row.JLo);
            nextHi = std::max(nextHi, k + row.JLo + row.Keep);
        }
        next.assign(static_cast<std::size_t>(std::max<std::int64_t>(nextHi - nextLo, 0)), 0.0);

        double reached = 0;
        for (std::int64_t k = lo; k < hi; ++k) {
            const double m = mass[static_cast<std::size_t>(k - lo)];
            if (m == 0)
                continue;
            const TRow& row = rows[k];
            reached += m * row.Reached;
            double* const target = next.data() + (k + row.JLo - nextLo);
            const double* const p = row.P.data();
            for (std::int64_t i = 0; i < row.Keep; ++i)
                target[i] += m * p[i];
        }
        law.Reached.push_back(reached);

        // Drop the negligible states at both ends of the live range.
        std::size_t first = 0;
        std::size_t last = next.size();
        while (first < last && next[first] < NegligibleMass)
            ++first;
        while (last > first && next[last - 1] < NegligibleMass)
            --last;
        double remaining = 0;
        for (std::size_t i = first; i < last; ++i)
            remaining += next[i];
        law.Remaining.push_back(remaining);
        if (remaining < RemainingMassLimit)
            return law;

        mass.assign(next.begin() + static_cast<std::ptrdiff_t>(first),
                    next.begin() + static_cast<std::ptrdiff_t>(last));
        lo = nextLo + static_cast<std::int64_t>(first);
        hi = nextLo + static_cast<std::int64_t>(last);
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
    const auto found = std::lower_bound(Cumulative_.begin(), Cumulative_.end(), q);
    if (found == Cumulative_.end())
        return Horizon();
    return found - Cumulative_.begin();
}

TExactLaw ComputeExactLaw(const TExactInput& input)
{
    CheckInput(input);
    try {
        TPacketLaw law = PacketLaw(input);
        return TExactLaw(std::move(law.Reached), std::move(law.Remaining));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}
