#include "presentation/distribution_chart.h"

#include "presentation/axis_ticks.h"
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

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace {

QValueAxis* MakeAxis(QChart& chart, Qt::Alignment alignment)
{
    auto* axis = new QValueAxis(&chart);
    axis->setMinorTickCount(0);
    axis->setLabelsVisible(true);
    axis->setTitleVisible(false);
    chart.addAxis(axis, alignment);
    SetAxisRange(chart, *axis, -1, 1);
    return axis;
}

// From the smallest to the largest value, widened by 1 on each side when
// the two are equal.
void SetDataRange(QChart& chart, QValueAxis& axis, double min, double max)
{
    if (min == max) {
        min -= 1;
        max += 1;
    }
    SetAxisRange(chart, axis, min, max);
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

    QValueAxis* const horizontal = MakeAxis(chart, Qt::AlignBottom);
    QValueAxis* const vertical = MakeAxis(chart, Qt::AlignLeft);

    // Zooming and panning move the points; the lines follow.
    auto* dropLines = new TDropLines(chart);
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
    chart.removeAllSeries();

    try {
        QList<QPointF> points;
        // Without points both ranges come out as -1 .. 1.
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        ForEachPacketCount(result.Histogram, [&](std::size_t packets, std::int32_t runs) {
            const QPointF point(static_cast<double>(packets), runs);
            if (points.isEmpty()) {
                minX = maxX = point.x();
                minY = maxY = point.y();
            }
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
            points.append(point);
        });

        auto upper = std::make_unique<QLineSeries>();
        upper->append(points);
        auto area = std::make_unique<QAreaSeries>(upper.get());
        // The area series does not own its line; making it a child does.
        upper.release()->setParent(area.get());
        area->setBrush(QBrush(DistributionColor, Qt::SolidPattern));
        area->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        area->setPointLabelsVisible(false);
        area->setPointsVisible(false);

        QAreaSeries* const series = area.get();
        chart.addSeries(area.release());
        if (QValueAxis* const horizontal = AxisOf(chart, Qt::Horizontal)) {
            series->attachAxis(horizontal);
            SetDataRange(chart, *horizontal, minX, maxX);
        }
        if (QValueAxis* const vertical = AxisOf(chart, Qt::Vertical)) {
            series->attachAxis(vertical);
            SetDataRange(chart, *vertical, minY, maxY);
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
