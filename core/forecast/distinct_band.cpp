#include "core/forecast/distinct_band.h"

#include "core/forecast/distinct_law.h"
#include "core/forecast/album_forecast.h"

#include <algorithm>

namespace {

std::int32_t Quantile(const TDistinctLaw& law, double share)
{
    double sum = 0;
    for (std::int64_t k = law.Low(); k <= law.High(); ++k) {
        sum += law.At(k);
        if (sum >= share)
            return static_cast<std::int32_t>(k);
    }
    return static_cast<std::int32_t>(law.High());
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

    TDistinctLaw law(album, packetSize);
    std::vector<TDistinctBandPoint> band;
    band.reserve(static_cast<std::size_t>(packets) + 1);
    band.push_back({0, 0, 0, 0});
    constexpr double Unfinished = 1e-12;
    for (std::int64_t t = 1; t <= packets; ++t) {
        if (law.Unfinished() < Unfinished) {
            band.push_back({t, album, album, static_cast<double>(album)});
            continue;
        }
        law.Step();
        double mean = 0;
        for (std::int64_t k = law.Low(); k <= law.High(); ++k)
            mean += static_cast<double>(k) * law.At(k);
        band.push_back({t, Quantile(law, lowShare), Quantile(law, highShare), mean});
    }
    return band;
}
