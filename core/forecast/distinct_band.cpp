/*
 * Follows the probability of holding k different pictures from packet to packet and records two
 * quantiles and the mean after each one. One array holds the current law; the transition row of
 * each k is computed on first use and kept while k can still occur. Once the album is practically
 * full, the remaining points are constant and cost no more computing.
 */
#include "core/forecast/distinct_band.h"

#include "core/exact/hypergeometric.h"
#include "core/forecast/album_forecast.h"

#include <algorithm>

namespace {

// The smallest k whose running sum reaches `share`. Rounding and dropped masses can leave the sum
// just short of it, hence the fallback to `high`.
std::int32_t Quantile(const std::vector<double>& mass, std::int64_t low, std::int64_t high, double share)
{
    double sum = 0;
    for (std::int64_t k = low; k <= high; ++k) {
        sum += mass[static_cast<std::size_t>(k)];
        if (sum >= share)
            return static_cast<std::int32_t>(k);
    }
    return static_cast<std::int32_t>(high);
}

} // namespace

std::vector<TDistinctBandPoint> DistinctBand(std::int32_t album, std::int32_t packetSize, std::int64_t packets,
                                             double lowShare, double highShare)
{
    if (album < 1 || packetSize < 1 || packetSize > album)
        throw EForecastError("Eine Tüte enthält 1 bis " + std::to_string(album) + " verschiedene Bilder");
    if (packets < 0)
        throw EForecastError("Die Zahl der Tüten darf nicht negativ sein");
    if (!(lowShare > 0 && lowShare <= highShare && highShare < 1))
        throw EForecastError("Die Anteile des Bandes müssen zwischen 0 und 1 liegen");

    const auto size = static_cast<std::size_t>(album) + 1;
    std::vector<double> mass(size, 0.0);
    std::vector<std::int64_t> rowFirst(size, 0);
    std::vector<std::vector<double>> rows(size);
    mass[0] = 1;
    std::int64_t low = 0, high = 0;
    std::vector<TDistinctBandPoint> band;
    band.reserve(static_cast<std::size_t>(packets) + 1);
    band.push_back({0, 0, 0, 0});
    constexpr double Unfinished = 1e-12;
    bool full = false;
    for (std::int64_t t = 1; t <= packets; ++t) {
        if (full) {
            band.push_back({t, album, album, static_cast<double>(album)});
            continue;
        }
        // The chain only moves up: update from the top down in place.
        const std::int64_t top = std::min<std::int64_t>(high, album - 1);
        std::int64_t newHigh = high;
        for (std::int64_t k = top; k >= low; --k) {
            const auto at = static_cast<std::size_t>(k);
            const double x = mass[at];
            if (x == 0)
                continue;
            std::vector<double>& row = rows[at];
            if (row.empty())
                rowFirst[at] = HypergeometricRow(album, packetSize, k, row);
            // Emptied before spreading, because a packet may bring nothing new and return part of
            // x to k itself. Album 4, packets of 2: from k = 2 the shares 1/6, 4/6 and 1/6 go to
            // 2, 3 and 4, which makes the mean 3, the 5 % quantile 2 and the 95 % quantile 4.
            mass[at] = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::int64_t to = k + rowFirst[at] + static_cast<std::int64_t>(i);
                mass[static_cast<std::size_t>(to)] += x * row[i];
                newHigh = std::max(newHigh, to);
            }
        }
        high = newHigh;
        // No mass ever moves down, so a state passed here is not needed again and its row can be
        // freed.
        while (low < high && mass[static_cast<std::size_t>(low)] < NegligibleMass) {
            mass[static_cast<std::size_t>(low)] = 0;
            rows[static_cast<std::size_t>(low)].clear();
            rows[static_cast<std::size_t>(low)].shrink_to_fit();
            ++low;
        }
        double mean = 0;
        for (std::int64_t k = low; k <= high; ++k)
            mean += static_cast<double>(k) * mass[static_cast<std::size_t>(k)];
        band.push_back({t, Quantile(mass, low, high, lowShare), Quantile(mass, low, high, highShare), mean});
        // Measured from the full album's mass, so tails dropped above count as unfinished.
        full = 1 - mass[static_cast<std::size_t>(album)] < Unfinished;
    }
    return band;
}
