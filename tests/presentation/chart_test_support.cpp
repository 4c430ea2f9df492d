#include "tests/presentation/chart_test_support.h"

#include "presentation/distribution_chart.h"

#include <QTest>

#include <gtest/gtest.h>

TShownChart::TShownChart() : View(std::make_unique<TChartView>())
{
    ConfigureDistributionChart(Chart());
    View->resize(540, 370);
    View->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(View.get()));
}

QPoint TShownChart::PixelOf(QPointF value) const
{
    const QPointF inChart = Chart().mapToPosition(value, Chart().series().value(0));
    return View->mapFromScene(Chart().mapToScene(inChart));
}

QRect TShownChart::PlotArea() const
{
    return View->mapFromScene(Chart().mapRectToScene(Chart().plotArea())).boundingRect();
}
