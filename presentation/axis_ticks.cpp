/*
 * Sets a value axis' range and then derives its tick interval and label decimals from the plot
 * area and the label font. Setting a range and refitting after a change of size both end in
 * FitTicks. Whether an axis counts is kept as a property on the axis itself, so later refits and
 * plain SetAxisRange calls keep its ticks whole.
 */
#include "presentation/axis_ticks.h"

#include <QChart>
#include <QFontMetricsF>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Marks an axis whose ticks stay on whole numbers.
const char* const CountingProperty = "sammelbilderCounting";

// The axis' label font and the room each label needs along the axis.
struct TLabelRoom {
    std::function<double(const QString&)> Extent;
    double Gap;
};

// Side by side, labels need the width of their text and a gap of two digits; stacked, they need
// one line's height and half of it as the gap, whatever the text.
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
    TAxisTicks ticks = FittingTicks(min, max, length, room.Gap, room.Extent);
    if (axis.property(CountingProperty).toBool())
        ticks = WholeTicks(ticks);
    axis.setTickAnchor(0);
    axis.setTickInterval(ticks.Interval);
    // Two decimals turn the pattern into "%.2f".
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(ticks.Decimals));
    // Switched on last, so that dynamic ticks start with the interval that fits the new range.
    axis.setTickType(QValueAxis::TicksDynamic);
}

} // namespace

QString TickLabel(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

TAxisTicks FittingTicks(double min, double max, double length, double gap,
                        const std::function<double(const QString&)>& extent)
{
    return FittingTickSteps(min, max, length, gap, [&extent](const std::string& label) {
        return extent(QString::fromStdString(label));
    });
}

void SetAxisRange(QChart& chart, QValueAxis& axis, double min, double max)
{
    // A fixed handful of ticks while the range changes.
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setRange(min, max);
    FitTicks(chart, axis, min, max);
}

void SetCountingAxisRange(QChart& chart, QValueAxis& axis, double min, double max)
{
    // Set first, because the fitting below reads it.
    axis.setProperty(CountingProperty, true);
    SetAxisRange(chart, axis, min, max);
}

void RefitTicks(QChart& chart)
{
    for (QAbstractAxis* abstractAxis : chart.axes()) {
        // Axes of other kinds give null here and are skipped.
        if (auto* axis = qobject_cast<QValueAxis*>(abstractAxis))
            FitTicks(chart, *axis, axis->min(), axis->max());
    }
}
