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

#include "core/planning/plan.h"

#include <cstdint>
#include <vector>

// The album as it stands, in album order.
struct TCollectionState {
    std::vector<double> Factors;       // rarity factor of every picture (1: ordinary)
    std::vector<std::int32_t> Copies;  // copies held of every picture, >= 0
};

// The plan input for the rest of the album. `settings` gives the packet
// size, friends, ordering, money (its Budget is what is left to spend),
// runs and seed; the album size, owned pictures, rare classes and starting
// copies come from `state`. Friends other than the collector are taken to
// stand where the collector stands: each owns as many different pictures,
// a random set drawn anew for every run.
TPlanInput ForecastInput(const TCollectionState& state, TPlanInput settings);

// The collector against the exact law of pictures of equal odds: after
// `Packets` packets of `packetSize`, how many collectors have fewer
// different pictures than `Distinct`.
struct TOnTrack {
    std::int64_t Packets = 0;
    std::int32_t Distinct = 0;
    double ShareBehind = 0;  // P(different pictures after Packets packets < Distinct), 0 .. 1
    double ExpectedDistinct = 0;  // the mean of that law
};
TOnTrack OnTrack(std::int32_t album, std::int32_t packetSize, std::int64_t packets, std::int32_t distinct);
