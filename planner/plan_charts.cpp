/*
 * Fills charts with a plan's results: the chance of being done by packets or by cost, and the
 * expected cost or packets for each stop. Each Show function starts with Reset, so a chart can be
 * filled again and again, and missing data leaves an empty chart with its title. Series and axes
 * are added to the chart first and then linked by Attach. FitTicksToPlot comes last, once the axes
 * and their ranges are there.
 */
#include "planner/plan_charts.h"

#include "planner/chart_ticks.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor Navy(0, 0, 128);
const QColor Orange(230, 120, 0);
const QColor Red(200, 0, 0);
const QColor Green(0, 140, 60);

void Reset(QChart& chart, const QString& title)
{
    chart.removeAllSeries();
    // The series are deleted by the chart, but removeAxis hands the axis to the caller, who must
    // delete it. The loop runs over a copy of the list, so removing axes does not disturb it.
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setTitle(title);
    // Thin margins: a small chart keeps its room for the plot and its labels.
    chart.setMargins(QMargins(4, 4, 4, 4));
    // Switched on again here, because the charts with a single curve hide the legend.
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

QValueAxis* AddAxis(QChart& chart, Qt::Alignment alignment, const QString& title, double min,
                    double max, const QColor& color = Qt::black)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // A range needs some width: if the only value is 20, the axis runs from 20 to 21.
    axis->setRange(min, max == min ? min + 1 : max);
    axis->setLabelFormat(QStringLiteral("%g"));
    // Widens the range to round tick values, so the axis may reach beyond the given ends.
    axis->applyNiceNumbers();
    axis->setTitleBrush(color);
    axis->setLabelsColor(color);
    chart.addAxis(axis, alignment);
    return axis;
}

// The chance of being done, 0 to 100 %: the unit in every label, no title
// to be shortened to "…" in a low chart.
QValueAxis* AddChanceAxis(QChart& chart)
{
    QValueAxis* chance = AddAxis(chart, Qt::AlignLeft, QString(), 0, 100);
    // Sets the exact range again, in case rounding in AddAxis has widened it; a chance above 100 %
    // would make no sense.
    chance->setRange(0, 100);
    chance->setLabelFormat(QStringLiteral("%g %%"));
    return chance;
}

QLineSeries* AddLine(QChart& chart, const QString& name, const QColor& color)
{
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(color);
    pen.setWidthF(2);
    series->setPen(pen);
    // The chart owns the series from here on. Callers use the returned pointer to fill it and to
    // attach its axes.
    chart.addSeries(series);
    return series;
}

// A step curve of P(X <= x) in percent, as the points come.
QList<QPointF> DonePoints(const std::vector<TPlanCumulativePoint>& points)
{
    // A probability of 0.5 at the value 30 becomes the point (30, 50), to match the axis from 0 to
    // 100.
    QList<QPointF> curve;
    curve.reserve(static_cast<qsizetype>(points.size()));
    for (const TPlanCumulativePoint& point : points)
        curve.append({point.Value, point.Probability * 100});
    return curve;
}

// An axis over `min` .. `max` with a margin, so that markers at the ends
// are drawn whole, and ticks at round numbers.
QValueAxis* AddPaddedAxis(QChart& chart, Qt::Alignment alignment, const QString& title,
                          double min, double max)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    const double span = max - min;
    // Values from 0 to 50 get a margin of 2, so the axis runs from -2 to 52. If all values are
    // equal, the margin is 4 % of the value but at least 0.5: a lone 100 gives 96 to 104, a lone 0
    // gives -0.5 to 0.5.
    const double margin = span > 0 ? span * 0.04 : std::max(std::abs(max) * 0.04, 0.5);
    axis->setRange(min - margin, max + margin);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0 and not from the padded lower end, so an axis that starts at -2
    // still has them at multiples of the step.
    axis->setTickAnchor(0);
    // Without a span, the width of the padded axis takes its place, so the step is worked out from
    // a positive number.
    axis->setTickInterval(NiceTickStep(span > 0 ? span : 2 * margin, 5));
    axis->setLabelFormat(QStringLiteral("%g"));
    chart.addAxis(axis, alignment);
    return axis;
}

void Attach(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y)
{
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

void ShowDoneChart(QChart& chart, const TPlanResult& result)
{
    Reset(chart, QStringLiteral("Fertig nach so vielen Tüten"));
    if (result.DoneByPackets.empty())
        return;
    QValueAxis* chance = AddChanceAxis(chart);

    const QList<QPointF> byPackets = DonePoints(result.DoneByPackets);
    QLineSeries* packets = AddLine(chart, QStringLiteral("Tüten pro Sammler"), Navy);
    packets->replace(byPackets);
    // The first and last points serve as the ends of the axis, so the points must come in
    // ascending order. The early return above makes sure that there is at least one.
    QValueAxis* packetAxis = AddAxis(chart, Qt::AlignBottom, QStringLiteral("Tüten pro Sammler"),
                                     byPackets.front().x(), byPackets.back().x(), Navy);
    Attach(packets, packetAxis, chance);
    // One curve, named by its axis: the legend would only take height.
    chart.legend()->setVisible(false);
    FitTicksToPlot(chart);
}

void ShowDoneCostChart(QChart& chart, const TPlanResult& result)
{
    Reset(chart, QStringLiteral("Fertig nach so vielen Euro"));
    // Without prices there is no cost curve, and the chart stays empty under its title.
    if (!result.HasCost || result.DoneByCost.empty())
        return;
    QValueAxis* chance = AddChanceAxis(chart);

    const QList<QPointF> byCost = DonePoints(result.DoneByCost);
    QLineSeries* cost = AddLine(chart, QStringLiteral("Euro pro Sammler"), Orange);
    cost->replace(byCost);
    QValueAxis* costAxis = AddAxis(chart, Qt::AlignBottom, QStringLiteral("Euro pro Sammler"),
                                   byCost.front().x(), byCost.back().x(), Orange);
    Attach(cost, costAxis, chance);
    chart.legend()->setVisible(false);
    FitTicksToPlot(chart);
}

void ShowCostChart(QChart& chart, const TPlanResult& result)
{
    const bool cost = result.HasCost;
    Reset(chart, cost ? QStringLiteral("Erwartete Kosten je Haltepunkt")
                      : QStringLiteral("Ohne Preise: erwartete Tüten je Haltepunkt"));
    if (result.StopPoints.empty())
        return;
    // The curve, the range of the axis and the markers all take their value from here, so they
    // agree on cost or packets.
    const auto value = [cost](const TPlanStopPoint& point) {
        return cost ? point.Cost.Mean : point.Packets.Mean;
    };

    QLineSeries* line = AddLine(chart, cost ? QStringLiteral("Kosten pro Sammler (€)")
                                            : QStringLiteral("Tüten pro Sammler"), Navy);
    QList<QPointF> points;
    // The search starts from the first stop, which exists because of the check above.
    double low = value(result.StopPoints.front());
    double high = low;
    for (const TPlanStopPoint& point : result.StopPoints) {
        points.append({static_cast<double>(point.StopAtMissing), value(point)});
        low = std::min(low, value(point));
        high = std::max(high, value(point));
    }
    line->replace(points);
    // The ends come from the first and last stop, so the stops must be in ascending order. The
    // values are searched for their smallest and largest instead, since they need not rise or fall
    // with the stop.
    QValueAxis* stopAxis = AddPaddedAxis(chart, Qt::AlignBottom,
                                         QStringLiteral("Halt bei so vielen fehlenden Bildern"),
                                         points.front().x(), points.back().x());
    QValueAxis* valueAxis = AddPaddedAxis(
        chart, Qt::AlignLeft, cost ? QStringLiteral("Euro") : QStringLiteral("Tüten"), low, high);
    Attach(line, stopAxis, valueAxis);

    const auto mark = [&](std::int32_t stop, const QString& name, const QColor& color,
                          double size) {
        // A marker sits on a point of the curve; a stop that is not among the points gets no
        // marker and no legend entry.
        const auto at = std::find_if(result.StopPoints.begin(), result.StopPoints.end(),
                                     [stop](const TPlanStopPoint& p) { return p.StopAtMissing == stop; });
        if (at == result.StopPoints.end())
            return;
        auto* marker = new QScatterSeries;
        marker->setName(name);
        marker->setColor(color);
        marker->setBorderColor(color);
        marker->setMarkerSize(size);
        marker->append(at->StopAtMissing, value(*at));
        chart.addSeries(marker);
        Attach(marker, stopAxis, valueAxis);
    };
    // Not navy: the legend would show the curve's colour twice.
    mark(result.StopAtMissing, QStringLiteral("gewählter Halt"), Green, 10);
    // Without prices the curve shows packets, where a cheapest stop would have no meaning.
    if (cost && result.HasCheapestStop)
        mark(result.CheapestStopAtMissing, QStringLiteral("günstigster Halt"), Red, 14);
    FitTicksToPlot(chart);
}

void ClearPlanChart(QChart& chart)
{
    // Leaves the chart without series, axes and title.
    Reset(chart, QString());
}
