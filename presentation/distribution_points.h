// The points of the distribution chart and the ranges its axes show, free
// of any toolkit, so that every window draws the same picture.
//
// One point (packets, runs) for every histogram slot whose count is above
// 0, in ascending order of packets; each point also stands for its black
// drop line, straight down to the lower edge of the plot area. Each axis
// runs exactly from the smallest to the largest plotted value, from
// value - 1 to value + 1 when the two are equal, and from -1 to 1 without
// any point.
#pragma once

#include <cstdint>
#include <vector>

struct TChartPoint {
    double X = 0; // packets
    double Y = 0; // runs that needed that many

    bool operator==(const TChartPoint&) const = default;
};

struct TChartRanges {
    double MinX = -1, MaxX = 1, MinY = -1, MaxY = 1;

    bool operator==(const TChartRanges&) const = default;
};

std::vector<TChartPoint> DistributionPoints(const std::vector<std::int32_t>& histogram);

TChartRanges DataRanges(const std::vector<TChartPoint>& points);

// The fill colour of the distribution: navy, red 0, green 0, blue 128.
inline constexpr std::uint8_t DistributionRed = 0, DistributionGreen = 0, DistributionBlue = 128;
