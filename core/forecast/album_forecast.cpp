#include "core/forecast/album_forecast.h"

#include "core/exact/hypergeometric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <string>

namespace {

std::string Text(std::int64_t value) { return std::to_string(value); }

void CheckState(const TCollectionState& state)
{
    if (state.Factors.empty())
        throw EForecastError("Ein Album braucht mindestens 1 Bild");
    if (state.Factors.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EForecastError("Das Album hat zu viele Bilder");
    if (state.Copies.size() != state.Factors.size())
        throw EForecastError("Der Bestand muss für jedes der " + Text(static_cast<std::int64_t>(state.Factors.size()))
                             + " Bilder angegeben sein, nicht für "
                             + Text(static_cast<std::int64_t>(state.Copies.size())));
    for (std::size_t i = 0; i < state.Factors.size(); ++i) {
        const double factor = state.Factors[i];
        if (!(std::isfinite(factor) && factor > 0 && factor <= 100))
            throw EForecastError("Der Faktor von Bild " + Text(static_cast<std::int64_t>(i) + 1)
                                 + " muss über 0 und höchstens 100 sein");
        if (state.Copies[i] < 0)
            throw EForecastError("Der Bestand von Bild " + Text(static_cast<std::int64_t>(i) + 1)
                                 + " darf nicht negativ sein");
    }
}

// The pictures of each odds in the simulation's order: one rare class per
// factor other than 1, smallest factor first, each in album order; then
// the ordinary pictures. One factor for the whole album is equal odds.
struct TClassOrder {
    std::vector<TRareClass> RareClasses;
    std::vector<std::size_t> Pictures;  // album indexes in the simulation's order
};

TClassOrder ClassOrder(const std::vector<double>& factors)
{
    std::map<double, std::vector<std::size_t>> byFactor;
    for (std::size_t i = 0; i < factors.size(); ++i)
        byFactor[factors[i]].push_back(i);
    TClassOrder order;
    if (byFactor.size() == 1) {
        order.Pictures = byFactor.begin()->second;
        return order;
    }
    for (const auto& [factor, pictures] : byFactor) {
        if (factor == 1)
            continue;
        order.RareClasses.push_back({static_cast<std::int32_t>(pictures.size()), factor});
        order.Pictures.insert(order.Pictures.end(), pictures.begin(), pictures.end());
    }
    if (const auto ordinary = byFactor.find(1.0); ordinary != byFactor.end())
        order.Pictures.insert(order.Pictures.end(), ordinary->second.begin(), ordinary->second.end());
    return order;
}

}  // namespace

TPlanInput ForecastInput(const TCollectionState& state, TPlanInput settings)
{
    CheckState(state);
    const auto album = static_cast<std::int32_t>(state.Factors.size());
    const std::int32_t owned = static_cast<std::int32_t>(
        std::count_if(state.Copies.begin(), state.Copies.end(), [](std::int32_t c) { return c > 0; }));
    TClassOrder order = ClassOrder(state.Factors);

    settings.AlbumSize = album;
    settings.Owned = owned;
    settings.RareClasses = std::move(order.RareClasses);
    settings.StartCopies.clear();
    // With equal odds a lone collector's future depends on the number
    // missing alone: the exact law answers. Otherwise which pictures are
    // missing, and (for swapping) how many copies of each are held, matter.
    if (!settings.RareClasses.empty() || settings.Friends > 1) {
        // No group needs more than K copies; K is at most MaxFriends.
        const std::int32_t needed = std::clamp<std::int32_t>(settings.Friends, 1, MaxFriends);
        settings.StartCopies.reserve(order.Pictures.size());
        for (const std::size_t picture : order.Pictures)
            settings.StartCopies.push_back(
                static_cast<std::uint16_t>(std::min(state.Copies[picture], needed)));
    }
    return settings;
}

TOnTrack OnTrack(std::int32_t album, std::int32_t packetSize, std::int64_t packets, std::int32_t distinct)
{
    if (album < 1)
        throw EForecastError("Ein Album braucht mindestens 1 Bild");
    if (packetSize < 1 || packetSize > album)
        throw EForecastError("Eine Tüte enthält 1 bis " + Text(album) + " verschiedene Bilder");
    if (packets < 0)
        throw EForecastError("Die Zahl der Tüten darf nicht negativ sein");
    if (distinct < 0 || distinct > album)
        throw EForecastError("Verschiedene Bilder: 0 bis " + Text(album));

    TOnTrack track;
    track.Packets = packets;
    track.Distinct = distinct;
    // Every picture is in a packet with probability packet / album, packet
    // after packet independently, so the mean needs no chain.
    if (packets > 0) {
        const double miss = std::log1p(-static_cast<double>(packetSize) / album);
        track.ExpectedDistinct = -album * std::expm1(static_cast<double>(packets) * miss);
    }

    // The law of the distinct pictures, packet by packet. A packet in
    // state k brings j new pictures with the hypergeometric P(j | k); the
    // chain only moves up, so one array updated from the top down carries
    // it. Rows are built as the occupied range reaches them and dropped
    // once it has passed them.
    const auto size = static_cast<std::size_t>(album) + 1;
    std::vector<double> mass(size, 0.0);
    std::vector<std::int64_t> rowFirst(size, 0);
    std::vector<std::vector<double>> rows(size);
    mass[0] = 1;
    std::int64_t low = 0, high = 0;
    // Once less than this is short of the full album, nothing printed changes.
    constexpr double Unfinished = 1e-20;
    double unfinished = album > 0 ? 1 : 0;
    for (std::int64_t t = 0; t < packets && unfinished >= Unfinished; ++t) {
        const std::int64_t top = std::min<std::int64_t>(high, album - 1);
        for (std::int64_t k = top; k >= low; --k) {
            const auto at = static_cast<std::size_t>(k);
            const double x = mass[at];
            if (x == 0)
                continue;
            std::vector<double>& row = rows[at];
            if (row.empty())
                rowFirst[at] = HypergeometricRow(album, packetSize, k, row);
            mass[at] = 0;
            for (std::size_t i = 0; i < row.size(); ++i)
                mass[at + static_cast<std::size_t>(rowFirst[at]) + i] += x * row[i];
        }
        high = std::min<std::int64_t>(album, high + packetSize);
        while (high > low && mass[static_cast<std::size_t>(high)] == 0)
            --high;
        unfinished = 0;
        for (std::int64_t k = low; k < album && k <= high; ++k) {
            double& x = mass[static_cast<std::size_t>(k)];
            if (x < NegligibleMass * NegligibleMass)
                x = 0;
            unfinished += x;
        }
        while (low < high && mass[static_cast<std::size_t>(low)] == 0) {
            std::vector<double>().swap(rows[static_cast<std::size_t>(low)]);
            ++low;
        }
    }
    double behind = 0;
    for (std::int64_t k = low; k < distinct && k <= high; ++k)
        behind += mass[static_cast<std::size_t>(k)];
    track.ShareBehind = std::clamp(behind, 0.0, 1.0);
    return track;
}
