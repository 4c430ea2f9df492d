/*
 * Advances the law of the number of different pictures by one packet at a time, in place. Each
 * step spreads the mass of every occupied k over the counts it can reach, then drops tiny masses
 * and narrows the range Low_ to High_ to match. Rows are cached for the usual packet size alone.
 */
#include "core/forecast/distinct_law.h"

#include "core/exact/hypergeometric.h"

#include <algorithm>

TDistinctLaw::TDistinctLaw(std::int32_t album, std::int32_t packetSize)
    : Album_(album), PacketSize_(packetSize), Mass_(static_cast<std::size_t>(album) + 1, 0.0),
      RowFirst_(Mass_.size(), 0), Rows_(Mass_.size())
{
    Mass_[0] = 1;
    Unfinished_ = album > 0 ? 1 : 0;
}

void TDistinctLaw::Step()
{
    Step(static_cast<std::int32_t>(PacketSize_));
}

void TDistinctLaw::Step(std::int32_t packetSize)
{
    const bool usual = packetSize == PacketSize_;
    std::vector<double> other;
    const std::int64_t top = std::min<std::int64_t>(High_, Album_ - 1);
    for (std::int64_t k = top; k >= Low_; --k) {
        const auto at = static_cast<std::size_t>(k);
        const double x = Mass_[at];
        if (x == 0)
            continue;
        std::vector<double>& row = usual ? Rows_[at] : other;
        std::int64_t first = RowFirst_[at];
        // An unusual size computes its row into `other` for each k, leaving the cached rows intact
        // for later usual steps.
        if (!usual)
            first = HypergeometricRow(Album_, packetSize, k, row);
        else if (row.empty())
            first = RowFirst_[at] = HypergeometricRow(Album_, PacketSize_, k, row);
        Mass_[at] = 0;
        for (std::size_t i = 0; i < row.size(); ++i)
            Mass_[at + static_cast<std::size_t>(first) + i] += x * row[i];
    }
    High_ = std::min<std::int64_t>(Album_, High_ + packetSize);
    while (High_ > Low_ && Mass_[static_cast<std::size_t>(High_)] == 0)
        --High_;
    // Summed from the small masses rather than taken as 1 minus the full album's, which could not
    // resolve values near 1e-20.
    Unfinished_ = 0;
    for (std::int64_t k = Low_; k < Album_ && k <= High_; ++k) {
        double& x = Mass_[static_cast<std::size_t>(k)];
        if (x < NegligibleMass * NegligibleMass)
            x = 0;
        Unfinished_ += x;
    }
    while (Low_ < High_ && Mass_[static_cast<std::size_t>(Low_)] == 0) {
        // Swapping with an empty vector frees the memory, which clear() would keep.
        std::vector<double>().swap(Rows_[static_cast<std::size_t>(Low_)]);
        ++Low_;
    }
}
