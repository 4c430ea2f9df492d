/*
 * Chooses round tick intervals for an axis, formats their labels and lists their positions.
 * RoundTicks gives the first choice from the span alone; FittingTickSteps then measures labels and
 * calls CoarserTicks until they have room. The zoom functions keep a range wide enough for such
 * ticks.
 */
#include "presentation/tick_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double MaxIntervals = 5;

// Relative to the values' size: keeps ticks many thousands of rounding
// steps apart.
constexpr double SmallestRelativeSpan = 1e-9;

int DecimalsFor(double interval)
{
    if (interval >= 1)
        return 0;
    // 0.02 gives 1.7, rounded up to 2 decimals. The small deduction keeps a rounding error at 0.1
    // from turning 1 into 2.
    return static_cast<int>(std::ceil(-std::log10(interval) - 1e-9));
}

TAxisTicks TicksOf(double interval)
{
    return {interval, DecimalsFor(interval)};
}

} // namespace

TAxisTicks RoundTicks(double span)
{
    // The negated comparison also catches NaN.
    if (!(span > 0) || !std::isfinite(span))
        return {};
    const double raw = span / MaxIntervals;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // Holds when none of the steps is large enough: a span of 37 gives raw 7.4 and decade 1, so 1,
    // 2 and 5 fail and the interval is 10.
    double interval = 10 * decade;
    for (const double step : {1.0, 2.0, 5.0}) {
        if (raw <= step * decade * (1 + 1e-12)) {
            interval = step * decade;
            break;
        }
    }
    if (span >= 2 && interval < 1)
        interval = 1;
    return TicksOf(interval);
}

TAxisTicks CoarserTicks(const TAxisTicks& ticks)
{
    // The addition keeps a logarithm that falls just short of a whole number from landing in the
    // decade below.
    const double decade = std::pow(10.0, std::floor(std::log10(ticks.Interval) + 1e-9));
    const double step = ticks.Interval / decade;
    // The limits lie between 1, 2 and 5, so a step slightly off through rounding still finds its
    // successor.
    const double next = step < 1.5 ? 2 : step < 3.5 ? 5 : 10;
    return TicksOf(next * decade);
}

TAxisTicks WholeTicks(const TAxisTicks& ticks)
{
    return ticks.Interval < 1 ? TAxisTicks{1, 0} : ticks;
}

std::string TickText(double value, int decimals)
{
    // Room for the longest double: a sign, 309 digits, the point and 60 decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 60), value);
    return text;
}

TAxisTicks FittingTickSteps(double min, double max, double length, double gap,
                            const std::function<double(const std::string&)>& extent)
{
    const double span = max - min;
    TAxisTicks ticks = RoundTicks(span);
    if (!(length > 0) || !(span > 0))
        return ticks;
    // Each step at least doubles the interval; past the span at most one
    // tick is left, whose label has no neighbour.
    while (ticks.Interval <= span) {
        // The outermost ticks inside the range; the wider of their two labels stands for all.
        const double first = std::ceil(min / ticks.Interval) * ticks.Interval;
        const double last = std::floor(max / ticks.Interval) * ticks.Interval;
        const double widest = std::max(extent(TickText(first, ticks.Decimals)),
                                       extent(TickText(last, ticks.Decimals)));
        // The left side is the distance between neighbouring ticks in pixels.
        if (ticks.Interval / span * length >= widest + gap)
            break;
        ticks = CoarserTicks(ticks);
    }
    return ticks;
}

std::vector<double> TickValues(double min, double max, const TAxisTicks& ticks)
{
    std::vector<double> values;
    if (!(ticks.Interval > 0) || !(max >= min) || !std::isfinite(max - min))
        return values;
    // A tiny tolerance keeps an end that lies on a tick despite rounding.
    const double slack = ticks.Interval * 1e-9;
    const double first = std::ceil((min - slack) / ticks.Interval);
    const double last = std::floor((max + slack) / ticks.Interval);
    // Multiplying a counter instead of adding the interval repeatedly keeps rounding errors from
    // piling up. The size limit bounds the list when the interval is tiny against the range.
    for (double k = first; k <= last && values.size() < 1000; ++k)
        values.push_back(k * ticks.Interval);
    return values;
}

double SmallestSpan(double min, double max)
{
    return SmallestRelativeSpan * std::max({1.0, std::abs(min), std::abs(max)});
}

std::pair<double, double> ZoomedSpan(double a, double b)
{
    const double min = std::min(a, b), max = std::max(a, b);
    const double smallest = SmallestSpan(a, b);
    if (max - min >= smallest)
        return {min, max};
    // Halving before adding avoids an overflow with huge values. For 5 and 5 the result is 5 minus
    // and plus 2.5e-9.
    const double middle = min / 2 + max / 2;
    return {middle - smallest / 2, middle + smallest / 2};
}
