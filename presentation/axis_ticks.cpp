#include "presentation/axis_ticks.h"

#include <QChart>
#include <QValueAxis>

#include <cmath>

namespace {

constexpr double TicksPerAxis = 5;

double TickInterval(double span)
{
    if (!(span > 0))
        return 1;
    const double raw = span / TicksPerAxis;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double interval = 10 * decade;
    for (const double step : {1.0, 2.0, 5.0}) {
        if (raw <= step * decade) {
            interval = step * decade;
            break;
        }
    }
    if (span >= 2 && interval < 1)
        interval = 1;
    return interval;
}

QString LabelFormat(double interval)
{
    const int decimals =
        interval >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(interval) - 1e-9));
    return QStringLiteral("%.%1f").arg(decimals);
}

void FitTicks(QValueAxis& axis, double min, double max)
{
    const double interval = TickInterval(max - min);
    axis.setTickAnchor(0);
    axis.setTickInterval(interval);
    axis.setLabelFormat(LabelFormat(interval));
    axis.setTickType(QValueAxis::TicksDynamic);
}

} // namespace

void SetAxisRange(QValueAxis& axis, double min, double max)
{
    FitTicks(axis, min, max);
    axis.setRange(min, max);
}

void ChangeAxisRanges(QChart& chart, const std::function<void()>& change)
{
    QList<QValueAxis*> axes;
    for (QAbstractAxis* axis : chart.axes()) {
        if (auto* valueAxis = qobject_cast<QValueAxis*>(axis))
            axes.append(valueAxis);
    }
    // A fixed handful of ticks, whatever the range does meanwhile.
    for (QValueAxis* axis : axes)
        axis->setTickType(QValueAxis::TicksFixed);
    change();
    for (QValueAxis* axis : axes)
        FitTicks(*axis, axis->min(), axis->max());
}
