// TDropLines: the black vertical lines from every point of the chart's area
// series down to the area's lower edge.
//
// Qt Charts draws an area's fill and outline but has no lines from the
// points to the baseline, so this item paints them over the series, 1 pixel
// wide, clipped to the plot area. It reads the points anew at every paint,
// so it follows series replaced, zoomed or panned without being told. It is
// a child item of the chart and dies with it.
#pragma once

#include <QGraphicsObject>

class QChart;

class TDropLines : public QGraphicsObject {
public:
    explicit TDropLines(QChart& chart);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

private:
    QChart& Chart_;
};
