// Round tick marks for value axes, with labels that never overlap.
//
// The ticks lie on whole multiples of 1, 2 or 5 times a power of ten, at
// most five intervals across the range, and are whole numbers as soon as
// the range is 2 wide or wider (the chart counts packets and runs); the
// labels show as many decimals as the interval needs and no more. Where the
// labels of neighbouring ticks would come closer than a gap (long labels of
// a deep zoom, a narrow window), the interval grows to the next round one
// until they keep apart; at worst a single tick remains.
//
// Qt lays an axis out at once for every change of its range, with the tick
// interval it has at that moment; an interval meant for a narrow range
// turns a wide one into thousands of ticks. So `SetAxisRange` changes the
// range with a fixed handful of ticks and fits them afterwards. A change of the plot area's size refits the
// ticks of the chart's axes (`RefitTicks`).
//
// A zoom never goes below `SmallestSpan`: far below it the ticks would come
// closer than the floating-point numbers can tell apart.
#pragma once

#include <QString>

#include <functional>

class QChart;
class QValueAxis;

struct TAxisTicks {
    double Interval = 1;
    int Decimals = 0;
};

// The round ticks for a range `span` wide.
TAxisTicks RoundTicks(double span);

// The next round interval above `ticks`: 1, 2, 5, 10 times a power of ten.
TAxisTicks CoarserTicks(const TAxisTicks& ticks);

// The label of a tick at `value`, as the axis shows it.
QString TickLabel(double value, int decimals);

// Along an axis `length` pixels long showing `min` to `max`: the round
// ticks, made coarser until the labels of neighbouring ticks, each
// `extent(label)` pixels long along the axis, keep `gap` pixels apart.
// Without a length (an axis not laid out yet) the round ticks.
TAxisTicks FittingTicks(double min, double max, double length, double gap,
                        const std::function<double(const QString&)>& extent);

// The narrowest range a zoom may show around `min` to `max`.
double SmallestSpan(double min, double max);

// Sets the axis' range, with its ticks fitted to the range and the plot
// area of `chart`.
void SetAxisRange(QChart& chart, QValueAxis& axis, double min, double max);

// Fits the ticks of the chart's value axes to their ranges and the current
// plot area.
void RefitTicks(QChart& chart);
