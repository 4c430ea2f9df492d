#include "core/exact/hypergeometric.h"

#include <algorithm>

namespace {

// Ratios of neighbouring terms computed at once: their divisions are
// independent, so they overlap instead of waiting for each other.
constexpr std::int64_t RatioBatch = 8;

} // namespace

std::int64_t HypergeometricTerms(std::int64_t album, std::int64_t packet, std::int64_t k,
                                 std::vector<double>& row, double& sum)
{
    const std::int64_t missing = album - k;
    const std::int64_t jMin = std::max<std::int64_t>(0, packet - k);
    const std::int64_t jMax = std::min(packet, missing);
    const std::int64_t mode =
        std::clamp((packet + 1) * (missing + 1) / (album + 2), jMin, jMax);
    const auto d = [](std::int64_t value) { return static_cast<double>(value); };
    double ratio[RatioBatch];

    // Terms below the mode, from the mode down, then the terms above it.
    row.clear();
    double w = 1;
    for (std::int64_t j = mode; j > jMin; j -= RatioBatch) {
        const std::int64_t n = std::min(RatioBatch, j - jMin);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t t = j - i;  // the ratio of term t - 1 to term t
            ratio[i] = d(t) * d(k - packet + t) / (d(missing - t + 1) * d(packet - t + 1));
        }
        std::int64_t i = 0;
        for (; i < n && (w *= ratio[i]) >= NegligibleMass; ++i)
            row.push_back(w);
        if (i < n)
            break;
    }
    std::reverse(row.begin(), row.end());
    const std::int64_t jLo = mode - static_cast<std::int64_t>(row.size());
    row.push_back(1);
    w = 1;
    for (std::int64_t j = mode; j < jMax; j += RatioBatch) {
        const std::int64_t n = std::min(RatioBatch, jMax - j);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t t = j + i;  // the ratio of term t + 1 to term t
            ratio[i] = d(missing - t) * d(packet - t) / (d(t + 1) * d(k - packet + t + 1));
        }
        std::int64_t i = 0;
        for (; i < n && (w *= ratio[i]) >= NegligibleMass; ++i)
            row.push_back(w);
        if (i < n)
            break;
    }

    sum = 0;
    for (const double p : row)
        sum += p;
    return jLo;
}

std::int64_t HypergeometricRow(std::int64_t album, std::int64_t packet, std::int64_t k,
                               std::vector<double>& row)
{
    double sum = 0;
    const std::int64_t jLo = HypergeometricTerms(album, packet, k, row, sum);
    for (double& p : row)
        p /= sum;
    return jLo;
}
