/*
 * Chooses tick distances from the pixels an axis has and the span it shows. `FitTicksToPlot` first
 * decides on the axis titles, then turns each value axis's length into a number of intervals and
 * lets `NiceTickStep` round the distance up. `KeepTicksFitted` only connects the refit to later
 * plot area changes, so a first fit needs its own call.
 */
#include "planner/chart_ticks.h"

#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

double NiceTickStep(double span, int ticks)
{
    // The lower bounds keep an empty span away from log10(0) and a tick count of 0 away from the
    // division.
    const double raw = std::max(span, 1e-9) / std::max(ticks, 1);
    // For a span of 980 and 7 ticks, raw is 140 and power 100; 100 is too small, so the step is
    // 200.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        // The small tolerance keeps a raw distance that is round except for floating-point error
        // from jumping to the next step.
        if (raw <= factor * power * (1 + 1e-9))
            return factor * power;
    }
    return 10 * power;
}

void FitTicksToPlot(QChart& chart)
{
    // A low chart has no room for the axes' titles and their labels; the
    // labels (the numbers) matter more, and the chart's own title already
    // says what the axis counts.
    const bool titles = chart.size().height() >= TitledChartHeight;
    // Titles are set only on a change, since this also runs from `plotAreaChanged` and showing or
    // hiding a title can itself move the plot area.
    for (QAbstractAxis* axis : chart.axes()) {
        if (!axis->titleText().isEmpty() && axis->isTitleVisible() != titles)
            axis->setTitleVisible(titles);
    }
    const QRectF plot = chart.plotArea();
    for (QAbstractAxis* abstract : chart.axes()) {
        auto* axis = qobject_cast<QValueAxis*>(abstract);
        if (axis == nullptr)
            continue;
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const double pixels = horizontal ? plot.width() : plot.height();
        const double space = horizontal ? HorizontalTickSpace : VerticalTickSpace;
        const int intervals = std::max(1, static_cast<int>(pixels / space));
        const double step = NiceTickStep(axis->max() - axis->min(), intervals);
        axis->setTickType(QValueAxis::TicksDynamic);
        // Anchored at 0, the ticks fall on multiples of the step even if the axis starts
        // elsewhere.
        axis->setTickAnchor(0);
        if (axis->tickInterval() != step)
            axis->setTickInterval(step);
        axis->setMinorTickCount(0);
    }
}

void KeepTicksFitted(QChart& chart)
{
    QObject::connect(&chart, &QChart::plotAreaChanged, &chart, [&chart] { FitTicksToPlot(chart); });
}
