#include "core/forecast/album_forecast.h"

#include "core/exact/hypergeometric.h"
#include "core/forecast/distinct_law.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <string>

namespace {

std::string Text(std::int64_t value) { return std::to_string(value); }

void CheckState(const TAlbumStanding& state)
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

TPlanInput ForecastInput(const TAlbumStanding& state, TPlanInput settings)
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

namespace {

void CheckAlbum(std::int32_t album)
{
    if (album < 1)
        throw EForecastError("Ein Album braucht mindestens 1 Bild");
}

void CheckDistinct(std::int32_t album, std::int32_t distinct)
{
    if (distinct < 0 || distinct > album)
        throw EForecastError("Verschiedene Bilder: 0 bis " + Text(album));
}

void CheckPacketSize(std::int32_t album, std::int32_t packetSize)
{
    if (packetSize < 1 || packetSize > album)
        throw EForecastError("Eine Tüte enthält 1 bis " + Text(album) + " verschiedene Bilder");
}

// The law after `packets` packets, the t-th of `sizeOf(t)` pictures; every
// picture is in a packet of s with probability s / album, packet after
// packet independently, so the mean needs no chain.
template <typename TSizeOf>
TOnTrack Track(std::int32_t album, std::int64_t packets, std::int32_t distinct, TSizeOf sizeOf, double logMissed)
{
    TOnTrack track;
    track.Packets = packets;
    track.Distinct = distinct;
    if (packets > 0)
        track.ExpectedDistinct = -album * std::expm1(logMissed);

    // Once less than this is short of the full album, nothing printed changes.
    constexpr double Unfinished = 1e-20;
    TDistinctLaw law(album, sizeOf(0));
    for (std::int64_t t = 0; t < packets && law.Unfinished() >= Unfinished; ++t)
        law.Step(sizeOf(t));
    double behind = 0;
    for (std::int64_t k = law.Low(); k < distinct && k <= law.High(); ++k)
        behind += law.At(k);
    track.ShareBehind = std::clamp(behind, 0.0, 1.0);
    return track;
}

}  // namespace

TOnTrack OnTrack(std::int32_t album, std::int32_t packetSize, std::int64_t packets, std::int32_t distinct)
{
    CheckAlbum(album);
    CheckPacketSize(album, packetSize);
    if (packets < 0)
        throw EForecastError("Die Zahl der Tüten darf nicht negativ sein");
    CheckDistinct(album, distinct);
    const double logMissed = static_cast<double>(packets) * std::log1p(-static_cast<double>(packetSize) / album);
    return Track(album, packets, distinct, [packetSize](std::int64_t) { return packetSize; }, logMissed);
}

TOnTrack OnTrack(std::int32_t album, const std::vector<std::int32_t>& packetSizes, std::int32_t distinct)
{
    CheckAlbum(album);
    double logMissed = 0;
    for (const std::int32_t size : packetSizes) {
        CheckPacketSize(album, size);
        logMissed += std::log1p(-static_cast<double>(size) / album);
    }
    CheckDistinct(album, distinct);
    const auto sizeOf = [&packetSizes](std::int64_t t) {
        return packetSizes.empty() ? 1 : packetSizes[static_cast<std::size_t>(t)];
    };
    return Track(album, static_cast<std::int64_t>(packetSizes.size()), distinct, sizeOf, logMissed);
}
