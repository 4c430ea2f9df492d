/*
 * Paints a vertical line from each point of the visible area series to the bottom of the plot
 * area, as an overlay item on the chart. The item stores no points: paint asks the chart for them,
 * while boundingRect follows the plot area.
 */
#include "presentation/drop_lines.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QPen>

namespace {

// Above the series and the axes; the clip keeps the lines inside the plot.
constexpr qreal DropLinesZValue = 100;

} // namespace

TDropLines::TDropLines(QChart& chart) : QGraphicsObject(&chart), Chart_(chart)
{
    setZValue(DropLinesZValue);
    // Without accepted buttons, mouse presses go on to the items beneath this overlay.
    setAcceptedMouseButtons(Qt::NoButton);
    // The bounding rectangle is the plot area, so the scene must be told when that changes.
    connect(&chart, &QChart::plotAreaChanged, this, [this] { prepareGeometryChange(); });
}

QRectF TDropLines::boundingRect() const
{
    return Chart_.plotArea();
}

void TDropLines::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF plot = Chart_.plotArea();
    painter->save();
    painter->setClipRect(plot);
    painter->setPen(QPen(Qt::black, 1));
    for (QAbstractSeries* series : Chart_.series()) {
        const auto* area = qobject_cast<QAreaSeries*>(series);
        if (area == nullptr || !area->isVisible() || area->upperSeries() == nullptr)
            continue;
        for (const QPointF& point : area->upperSeries()->points()) {
            const QPointF top = Chart_.mapToPosition(point, series);
            painter->drawLine(top, QPointF(top.x(), plot.bottom()));
        }
    }
    painter->restore();
}
