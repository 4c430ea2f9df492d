// Ticks that fit the plot: a chart that shrinks shows fewer ticks along
// its value axes instead of labels shortened to "…".
//
// `FitTicksToPlot` gives every QValueAxis of a chart dynamic ticks at a
// round distance (1, 2 or 5 times a power of ten) chosen so that a label
// has about `HorizontalTickSpace` pixels across the plot's width or
// `VerticalTickSpace` up its height, with at least one interval.
// A chart lower than `TitledChartHeight` pixels hides its axes' titles, so
// that the tick labels keep their room. `KeepTicksFitted` refits whenever
// the plot area changes size.
#pragma once

class QChart;

inline constexpr double HorizontalTickSpace = 70;
inline constexpr double VerticalTickSpace = 32;
inline constexpr double TitledChartHeight = 200;

// A round distance between ticks that gives at most about `ticks` intervals over `span`.
double NiceTickStep(double span, int ticks);

void FitTicksToPlot(QChart& chart);
void KeepTicksFitted(QChart& chart);
