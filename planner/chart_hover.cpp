/*
 * Turns mouse moves over a chart view into a tool tip for the closest data point. The constructor
 * hooks into the viewport, the event filter passes each move to `Follow`, and `Follow` searches
 * the visible XY series in chart pixels and builds the text. `Text_` and the tool tip change
 * together: both are cleared when the mouse leaves or no point is within reach.
 */
#include "planner/chart_hover.h"

#include "core/text/decimal_text.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QXYSeries>

#include <cmath>

namespace {

QString Number(double value)
{
    const bool whole = std::nearbyint(value) == value;
    return QString::fromStdString(DecimalText(value, whole ? 0 : 2));
}

QString AxisTitle(QXYSeries& series, Qt::Orientation orientation)
{
    // The fallback letter serves only a series without an axis in this direction; an attached axis
    // with an empty title gives an empty text.
    for (const QAbstractAxis* axis : series.attachedAxes()) {
        if (axis->orientation() == orientation)
            return axis->titleText();
    }
    return orientation == Qt::Horizontal ? QStringLiteral("x") : QStringLiteral("y");
}

} // namespace

TChartHover::TChartHover(QChartView& view) : QObject(&view), View_(view)
{
    // A scroll area's mouse events arrive at its viewport, and without tracking they would come
    // only while a button is held.
    view.viewport()->setMouseTracking(true);
    view.viewport()->installEventFilter(this);
}

bool TChartHover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        Follow(move->position(), move->globalPosition().toPoint());
    } else if (event->type() == QEvent::Leave) {
        Text_.clear();
        QToolTip::hideText();
    }
    // The base filter returns false, so the view still gets the event for its own handling.
    return QObject::eventFilter(watched, event);
}

void TChartHover::Follow(const QPointF& viewportPosition, const QPoint& globalPosition)
{
    QChart* chart = View_.chart();
    // The pointer goes from viewport to scene to chart coordinates, the same ones `mapToPosition`
    // gives for the points, so the distances are in pixels and not in axis values.
    const QPointF at = chart->mapFromScene(View_.mapToScene(viewportPosition.toPoint()));
    QXYSeries* nearestSeries = nullptr;
    QPointF nearest;
    double best = HoverReach;
    for (QAbstractSeries* abstract : chart->series()) {
        auto* series = qobject_cast<QXYSeries*>(abstract);
        if (series == nullptr || !series->isVisible())
            continue;
        for (const QPointF& point : series->points()) {
            const QPointF position = chart->mapToPosition(point, abstract);
            const double distance = std::hypot(position.x() - at.x(), position.y() - at.y());
            // Since `best` starts at the reach, a point exactly 24 away still counts; of two
            // equally near points the later one wins.
            if (distance <= best) {
                best = distance;
                nearest = point;
                nearestSeries = series;
            }
        }
    }
    if (nearestSeries == nullptr) {
        Text_.clear();
        QToolTip::hideText();
        return;
    }
    // One `arg` call with all the texts fills the places in a single pass, so a "%2" inside a
    // series name stays as it is.
    Text_ = QStringLiteral("%1\n%2: %3\n%4: %5")
                .arg(nearestSeries->name(), AxisTitle(*nearestSeries, Qt::Horizontal),
                     Number(nearest.x()), AxisTitle(*nearestSeries, Qt::Vertical),
                     Number(nearest.y()));
    QToolTip::showText(globalPosition, Text_, View_.viewport());
}
