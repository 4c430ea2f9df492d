/*
 * Shows a chart in a real window and translates between axis values and viewport pixels, so that
 * tests can aim the mouse and read painted pixels. Positions pass through three coordinate
 * systems: chart, scene and viewport. The results hold for the layout and axis ranges at the
 * moment of the call, so a test has to ask again after a zoom or resize.
 */
#include "tests/presentation/chart_test_support.h"

#include "presentation/distribution_chart.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QValueAxis>

#include <algorithm>

#include <gtest/gtest.h>

TShownChart::TShownChart() : View(std::make_unique<TChartView>())
{
    ConfigureDistributionChart(Chart());
    View->resize(540, 370);
    View->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(View.get()));
}

// Needs a series in the chart, since the mapping goes through the axes attached to the first one.
QPoint TShownChart::PixelOf(QPointF value) const
{
    const QPointF inChart = Chart().mapToPosition(value, Chart().series().value(0));
    return View->mapFromScene(Chart().mapToScene(inChart));
}

QRect TShownChart::PlotArea() const
{
    return View->mapFromScene(Chart().mapRectToScene(Chart().plotArea())).boundingRect();
}

// Interpolates linearly between the axis limits; y is measured up from the plot's bottom because
// pixels count downwards.
QPointF TShownChart::ValueAt(QPoint pixel) const
{
    const auto* x = qobject_cast<QValueAxis*>(Chart().axes(Qt::Horizontal).value(0));
    const auto* y = qobject_cast<QValueAxis*>(Chart().axes(Qt::Vertical).value(0));
    const QRectF plot = Chart().plotArea();
    const QPointF at = Chart().mapFromScene(View->mapToScene(pixel));
    return {x->min() + (at.x() - plot.left()) / plot.width() * (x->max() - x->min()),
            y->min() + (plot.bottom() - at.y()) / plot.height() * (y->max() - y->min())};
}

// Labels are recognised among the scene's text items by position alone: below the plot or left of
// it, with one pixel of tolerance.
QList<QRectF> TShownChart::AxisLabels(Qt::Orientation orientation) const
{
    const QRectF plot = Chart().mapRectToScene(Chart().plotArea());
    QList<QRectF> labels;
    for (const QGraphicsItem* item : View->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF rect = text->sceneBoundingRect();
        const bool below = rect.top() >= plot.bottom() - 1;
        const bool left = rect.right() <= plot.left() + 1;
        if ((orientation == Qt::Horizontal && below) || (orientation == Qt::Vertical && left))
            labels.append(rect);
    }
    std::sort(labels.begin(), labels.end(), [orientation](const QRectF& a, const QRectF& b) {
        return orientation == Qt::Horizontal ? a.left() < b.left() : a.bottom() > b.bottom();
    });
    return labels;
}
