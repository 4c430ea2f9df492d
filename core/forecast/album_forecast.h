// Forecasts from where a collector actually stands: the plan's questions
// asked of the real album, and how the collector compares with others
// after as many packets.
//
// With pictures of equal odds only the number missing matters, so one
// collector gets the exact law (the same figures as a plan with Owned =
// album - missing). With rarity factors, or friends who swap, the
// simulation starts every run from the actual copies of the collector, so
// a rare picture still missing weighs as it should.
#pragma once

#include "core/errors.h"
#include "core/planning/plan.h"

#include <cstdint>
#include <vector>

// A state or a question that cannot be answered: the message says why.
class EForecastError : public Exception {
public:
    using Exception::Exception;
};

// The album as it stands, in album order.
struct TAlbumStanding {
    std::vector<double> Factors;       // rarity factor of every picture (1: ordinary)
    std::vector<std::int32_t> Copies;  // copies held of every picture, >= 0
};

// The plan input for the rest of the album. `settings` gives the packet
// size, friends, ordering, money (the budget and what was already spent of it),
// runs and seed; the album size, owned pictures, rare classes and starting
// copies come from `state`. Friends other than the collector are taken to
// stand where the collector stands: each owns as many different pictures,
// a random set drawn anew for every run.
//
// Pictures of one factor form one rare class, classes by rising factor,
// the pictures of a class in album order; a factor shared by the whole
// album is equal odds. StartCopies is set only where it matters (rare
// classes or friends), with at most Friends copies per picture. A complete
// album is a valid state: its plan needs no packet. Throws EForecastError
// for an empty album, copies and factors of different lengths, negative
// copies or a factor outside (0, 100].
TPlanInput ForecastInput(const TAlbumStanding& state, TPlanInput settings);

// The collector against the exact law of pictures of equal odds: after
// `Packets` packets of `packetSize`, opened into an empty album, how many
// collectors have fewer different pictures than `Distinct`. The law is
// followed until less than 1e-20 is short of a full album, so a long
// history costs no more than the album takes to fill. Throws
// EForecastError unless 1 <= packetSize <= album, packets >= 0 and
// 0 <= distinct <= album.
struct TOnTrack {
    std::int64_t Packets = 0;
    std::int32_t Distinct = 0;
    double ShareBehind = 0;  // P(different pictures after Packets packets < Distinct), 0 .. 1
    double ExpectedDistinct = 0;  // the mean of that law
};
TOnTrack OnTrack(std::int32_t album, std::int32_t packetSize, std::int64_t packets, std::int32_t distinct);
// The same against collectors who drew as many pictures: one packet of
// each size in `packetSizes` (a torn packet holds fewer), so that a short
// packet counts as what it brought, not as a full one. Throws unless every
// size is 1 .. album.
TOnTrack OnTrack(std::int32_t album, const std::vector<std::int32_t>& packetSizes, std::int32_t distinct);
