// Round tick steps for value axes, free of any toolkit.
//
// The ticks lie on whole multiples of 1, 2 or 5 times a power of ten, at
// most five intervals across the range, and are whole numbers as soon as
// the range is 2 wide or wider (the chart counts packets and runs); the
// labels show as many decimals as the interval needs and no more, with a
// decimal point whatever the locale. Where the labels of neighbouring
// ticks would come closer than a gap, the interval grows to the next round
// one until they keep apart; at worst a single tick remains. Every window
// that draws the distribution chart takes its ticks from here, so they are
// the same on every platform.
//
// A zoom never goes below `SmallestSpan`: far below it the ticks would come
// closer than the floating-point numbers can tell apart.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TAxisTicks {
    double Interval = 1;
    int Decimals = 0;
};

// The round ticks for a range `span` wide.
TAxisTicks RoundTicks(double span);

// The next round interval above `ticks`: 1, 2, 5, 10 times a power of ten.
TAxisTicks CoarserTicks(const TAxisTicks& ticks);

// `ticks` for an axis that counts (packets, pictures): an interval below 1
// becomes 1, so that every tick is a whole number with a whole label.
TAxisTicks WholeTicks(const TAxisTicks& ticks);

// The label of a tick at `value` with `decimals` decimals: a decimal
// point, no thousands separator.
std::string TickText(double value, int decimals);

// Along an axis `length` pixels long showing `min` to `max`: the round
// ticks, made coarser until the labels of neighbouring ticks, each
// `extent(label)` pixels long along the axis, keep `gap` pixels apart.
// Without a length (an axis not laid out yet) the round ticks.
TAxisTicks FittingTickSteps(double min, double max, double length, double gap,
                            const std::function<double(const std::string&)>& extent);

// The values of the ticks from `min` to `max`, ascending: the multiples of
// the interval within the range.
std::vector<double> TickValues(double min, double max, const TAxisTicks& ticks);

// The narrowest range a zoom may show around `min` to `max`.
double SmallestSpan(double min, double max);

// The range a zoom shows between the values `a` and `b` (in either order):
// from the smaller to the larger, widened evenly around its middle to at
// least `SmallestSpan`.
std::pair<double, double> ZoomedSpan(double a, double b);
