// A shown chart control with the distribution chart's configuration, and
// the pixel positions of chart values in it.
#pragma once

#include "presentation/chart_view.h"

#include <QChart>
#include <QRect>

#include <memory>

class TShownChart {
public:
    TShownChart();

    QChart& Chart() const { return *View->chart(); }
    // Viewport pixel of a value of the chart's only series.
    QPoint PixelOf(QPointF value) const;
    QRect PlotArea() const;
    // The value shown at a viewport pixel, from the axes' ranges and the
    // plot area alone.
    QPointF ValueAt(QPoint pixel) const;
    // The scene rectangles of the axis labels that are shown, left to right
    // or bottom to top.
    QList<QRectF> AxisLabels(Qt::Orientation orientation) const;

    std::unique_ptr<TChartView> View;
};
