#include "presentation/axis_ticks.h"

#include <QChart>
#include <QFontMetricsF>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MaxIntervals = 5;

// Relative to the values' size: keeps ticks many thousands of rounding
// steps apart.
constexpr double SmallestRelativeSpan = 1e-9;

int DecimalsFor(double interval)
{
    if (interval >= 1)
        return 0;
    return static_cast<int>(std::ceil(-std::log10(interval) - 1e-9));
}

TAxisTicks TicksOf(double interval)
{
    return {interval, DecimalsFor(interval)};
}

// The axis' label font and the room each label needs along the axis.
struct TLabelRoom {
    std::function<double(const QString&)> Extent;
    double Gap;
};

TLabelRoom LabelRoomOf(const QValueAxis& axis)
{
    const QFontMetricsF metrics(axis.labelsFont());
    if (axis.orientation() == Qt::Horizontal) {
        return {[metrics](const QString& label) { return metrics.horizontalAdvance(label); },
                2 * metrics.horizontalAdvance(u'0')};
    }
    return {[metrics](const QString&) { return metrics.height(); }, metrics.height() / 2};
}

void FitTicks(const QChart& chart, QValueAxis& axis, double min, double max)
{
    const QRectF plot = chart.plotArea();
    const double length = axis.orientation() == Qt::Horizontal ? plot.width() : plot.height();
    const TLabelRoom room = LabelRoomOf(axis);
    const TAxisTicks ticks = FittingTicks(min, max, length, room.Gap, room.Extent);
    axis.setTickAnchor(0);
    axis.setTickInterval(ticks.Interval);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(ticks.Decimals));
    axis.setTickType(QValueAxis::TicksDynamic);
}

} // namespace

TAxisTicks RoundTicks(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return {};
    const double raw = span / MaxIntervals;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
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
    const double decade = std::pow(10.0, std::floor(std::log10(ticks.Interval) + 1e-9));
    const double step = ticks.Interval / decade;
    const double next = step < 1.5 ? 2 : step < 3.5 ? 5 : 10;
    return TicksOf(next * decade);
}

QString TickLabel(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

TAxisTicks FittingTicks(double min, double max, double length, double gap,
                        const std::function<double(const QString&)>& extent)
{
    const double span = max - min;
    TAxisTicks ticks = RoundTicks(span);
    if (!(length > 0) || !(span > 0))
        return ticks;
    // Each step at least doubles the interval; past the span at most one
    // tick is left, whose label has no neighbour.
    while (ticks.Interval <= span) {
        const double first = std::ceil(min / ticks.Interval) * ticks.Interval;
        const double last = std::floor(max / ticks.Interval) * ticks.Interval;
        const double widest = std::max(extent(TickLabel(first, ticks.Decimals)),
                                       extent(TickLabel(last, ticks.Decimals)));
        if (ticks.Interval / span * length >= widest + gap)
            break;
        ticks = CoarserTicks(ticks);
    }
    return ticks;
}

double SmallestSpan(double min, double max)
{
    return SmallestRelativeSpan * std::max({1.0, std::abs(min), std::abs(max)});
}

void SetAxisRange(QChart& chart, QValueAxis& axis, double min, double max)
{
    // A fixed handful of ticks while the range changes.
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setRange(min, max);
    FitTicks(chart, axis, min, max);
}

void RefitTicks(QChart& chart)
{
    for (QAbstractAxis* abstractAxis : chart.axes()) {
        if (auto* axis = qobject_cast<QValueAxis*>(abstractAxis))
            FitTicks(chart, *axis, axis->min(), axis->max());
    }
}
