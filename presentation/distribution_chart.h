// The distribution chart: how many runs needed how many packets.
//
// `ConfigureDistributionChart` gives a chart the look the window wants: a
// value axis at the bottom (packets) and one at the left (runs), both from
// -1 to 1 until data arrives, tick labels without background and no minor
// ticks, no titles, no legend, the plot area in the window colour and the
// rest in the form colour, and black drop lines under every point of the
// area series.
//
// `ShowDistribution` replaces every series of the chart with one navy area
// series (RGB 0, 0, 128) of the non-zero histogram slots, ascending, with a
// black 1-pixel outline; the area reaches down to the bottom of the plot
// area. The series is complete, coloured and styled before it joins the
// chart. Each axis then runs exactly from the smallest to the largest
// plotted value, from value - 1 to value + 1 when the two are equal, and
// from -1 to 1 without any point. When memory runs out after the old series
// is gone, "Out of memory" is thrown and the chart holds no series.
#pragma once

#include "core/simulation/simulation_types.h"
#include "presentation/distribution_points.h"

#include <QColor>

class QChart;

// The fill colour of the distribution.
inline constexpr QColor DistributionColor{DistributionRed, DistributionGreen, DistributionBlue};

void ConfigureDistributionChart(QChart& chart);
void ShowDistribution(QChart& chart, const TSimulationResult& result);
