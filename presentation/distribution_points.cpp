/*
 * Turns a histogram into chart points and then into the range of each axis. ForEachPacketCount
 * picks the slots and their order, so DataRanges takes what DistributionPoints returns but
 * searches the whole list and relies on no order.
 */
#include "presentation/distribution_points.h"

#include "core/simulation/simulation_types.h"

#include <algorithm>
#include <cstddef>

std::vector<TChartPoint> DistributionPoints(const std::vector<std::int32_t>& histogram)
{
    std::vector<TChartPoint> points;
    ForEachPacketCount(histogram, [&points](std::size_t packets, std::int32_t runs) {
        points.push_back({static_cast<double>(packets), static_cast<double>(runs)});
    });
    return points;
}

namespace {

// Widened by 1 on each side when the two ends are equal.
void Widen(double& min, double& max)
{
    if (min == max) {
        min -= 1;
        max += 1;
    }
}

} // namespace

TChartRanges DataRanges(const std::vector<TChartPoint>& points)
{
    if (points.empty())
        return {};
    // The search starts from the first point, not from the default -1 to 1, which would otherwise
    // stay inside every range: points at 300 and 320 would give -1 to 320.
    TChartRanges ranges{points.front().X, points.front().X, points.front().Y, points.front().Y};
    for (const TChartPoint& point : points) {
        ranges.MinX = std::min(ranges.MinX, point.X);
        ranges.MaxX = std::max(ranges.MaxX, point.X);
        ranges.MinY = std::min(ranges.MinY, point.Y);
        ranges.MaxY = std::max(ranges.MaxY, point.Y);
    }
    Widen(ranges.MinX, ranges.MaxX);
    Widen(ranges.MinY, ranges.MaxY);
    return ranges;
}
