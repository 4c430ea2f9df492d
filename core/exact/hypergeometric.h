// The transition of the collector's chain: a packet of `packet` different
// pictures out of an album of `album` brings j pictures not yet collected,
// when k are collected, with the hypergeometric probability
//   P(j | k) = C(album - k, j) * C(k, packet - j) / C(album, packet).
//
// A row is built outward from its mode by the ratio of neighbouring terms,
// so every term is a product of positive factors (no factorials, no
// cancellation), and its negligible ends are left out.
#pragma once

#include <cstdint>
#include <vector>

// A state or a transition whose probability is below this carries nothing
// that any printed figure could show.
inline constexpr double NegligibleMass = 1e-24;

// Terms proportional to P(j | k) for j = jLo, jLo + 1, ... into `row`, the
// mode's term 1; returns jLo, and their sum in `sum`.
std::int64_t HypergeometricTerms(std::int64_t album, std::int64_t packet, std::int64_t k,
                                 std::vector<double>& row, double& sum);

// The same, normalised: P(j | k) for j = jLo, jLo + 1, ...
std::int64_t HypergeometricRow(std::int64_t album, std::int64_t packet, std::int64_t k,
                               std::vector<double>& row);
