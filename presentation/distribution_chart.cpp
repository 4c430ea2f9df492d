/*
 * Prepares a chart's look and axes and then shows a histogram in it as a filled area.
 * ConfigureDistributionChart comes first: it creates the axes that ShowDistribution looks up, and
 * it connects range changes to the drop lines and plot area changes to the tick fitting.
 * ShowDistribution replaces the series for each result and sets the axes to the ranges of its
 * points.
 */
#include "presentation/distribution_chart.h"

#include "presentation/axis_ticks.h"
#include "presentation/distribution_points.h"
#include "presentation/drop_lines.h"
#include "core/errors.h"

#include <QAreaSeries>
#include <QBrush>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPalette>
#include <QPen>
#include <QValueAxis>

#include <memory>
#include <new>
#include <vector>

namespace {

QValueAxis* MakeAxis(QChart& chart, Qt::Alignment alignment)
{
    auto* axis = new QValueAxis(&chart);
    axis->setMinorTickCount(0);
    axis->setLabelsVisible(true);
    axis->setTitleVisible(false);
    chart.addAxis(axis, alignment);
    // Gives the empty chart a valid range with fitted ticks until the first result arrives.
    SetAxisRange(chart, *axis, -1, 1);
    return axis;
}

QValueAxis* AxisOf(QChart& chart, Qt::Orientation orientation)
{
    const auto axes = chart.axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

} // namespace

void ConfigureDistributionChart(QChart& chart)
{
    const QPalette palette = chart.palette();
    chart.legend()->hide();
    chart.setTitle(QString());
    chart.setBackgroundRoundness(0);
    chart.setBackgroundBrush(palette.color(QPalette::Window));
    chart.setBackgroundPen(Qt::NoPen);
    chart.setPlotAreaBackgroundBrush(palette.color(QPalette::Base));
    chart.setPlotAreaBackgroundVisible(true);
    chart.setAnimationOptions(QChart::NoAnimation);

    // Each call adds a pair of axes and AxisOf finds only the first of each direction, so a chart
    // is configured once.
    QValueAxis* const horizontal = MakeAxis(chart, Qt::AlignBottom);
    QValueAxis* const vertical = MakeAxis(chart, Qt::AlignLeft);

    // Zooming and panning move the points; the lines follow.
    auto* dropLines = new TDropLines(chart);
    // dropLines is also the context of the connections, so they end when it is deleted.
    for (QValueAxis* axis : {horizontal, vertical}) {
        QObject::connect(axis, &QValueAxis::rangeChanged, dropLines,
                         [dropLines] { dropLines->update(); });
    }

    // A plot area of another size has room for other ticks. Fitting them
    // can change the labels and so the plot area once more; that second
    // change is handled when it arrives, not inside the first.
    QObject::connect(&chart, &QChart::plotAreaChanged, &chart, [&chart] { RefitTicks(chart); },
                     Qt::QueuedConnection);
}

void ShowDistribution(QChart& chart, const TSimulationResult& result)
{
    // The old series is deleted first, so a failure while the points are computed leaves no
    // outdated curve. Its deletion also lets TChartView notice the new series and remember its
    // full view.
    chart.removeAllSeries();

    try {
        const std::vector<TChartPoint> shared = DistributionPoints(result.Histogram);
        const TChartRanges ranges = DataRanges(shared);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(shared.size()));
        for (const TChartPoint& point : shared)
            points.append(QPointF(point.X, point.Y));

        // The unique pointers free the line and the area if a step before addSeries throws.
        auto upper = std::make_unique<QLineSeries>();
        upper->append(points);
        auto area = std::make_unique<QAreaSeries>(upper.get());
        // The area series does not own its line; making it a child does.
        upper.release()->setParent(area.get());
        area->setBrush(QBrush(DistributionColor, Qt::SolidPattern));
        area->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        area->setPointLabelsVisible(false);
        area->setPointsVisible(false);

        // The chart owns the series from addSeries on, and release() empties the unique pointer,
        // so the series needs a second name for the axes below.
        QAreaSeries* const series = area.get();
        chart.addSeries(area.release());
        if (QValueAxis* const horizontal = AxisOf(chart, Qt::Horizontal)) {
            // Attached only after addSeries, since Qt needs the series and the axis in the same
            // chart.
            series->attachAxis(horizontal);
            SetAxisRange(chart, *horizontal, ranges.MinX, ranges.MaxX);
        }
        if (QValueAxis* const vertical = AxisOf(chart, Qt::Vertical)) {
            series->attachAxis(vertical);
            SetAxisRange(chart, *vertical, ranges.MinY, ranges.MaxY);
        }
    } catch (const std::bad_alloc&) {
        // Only a lack of memory is translated; other exceptions pass unchanged.
        throw EOutOfMemory();
    }
}
