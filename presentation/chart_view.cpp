/*
 * Turns mouse drags into new ranges of the chart's two axes. A press sets the zooming or panning
 * state, moves draw the band or shift the ranges, and the release ends the gesture; a zoom changes
 * the ranges only then. Each change first calls RememberFullView, so the ranges from before the
 * first gesture on a series can be restored. Ranges and SetRanges need a value axis in both
 * directions.
 */
#include "presentation/chart_view.h"

#include "presentation/axis_ticks.h"

#include <QChart>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Shorter drags count as clicks and change nothing.
constexpr int MinimumDrag = 4;

QValueAxis* AxisOf(const QChart& chart, Qt::Orientation orientation)
{
    const auto axes = chart.axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

} // namespace

TChartView::TChartView(QWidget* parent) : QChartView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setRubberBand(QChartView::NoRubberBand);
    // A child of the viewport, so it shares the coordinates of the mouse events and is deleted
    // with it.
    ZoomBand_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    ZoomBand_->hide();
}

QRect TChartView::PlotAreaInView() const
{
    const QRectF inScene = chart()->mapRectToScene(chart()->plotArea());
    return mapFromScene(inScene).boundingRect();
}

TChartView::TRanges TChartView::Ranges() const
{
    const QValueAxis* const x = AxisOf(*chart(), Qt::Horizontal);
    const QValueAxis* const y = AxisOf(*chart(), Qt::Vertical);
    return {x->min(), x->max(), y->min(), y->max()};
}

void TChartView::SetRanges(const TRanges& ranges)
{
    SetAxisRange(*chart(), *AxisOf(*chart(), Qt::Horizontal), ranges.MinX, ranges.MaxX);
    SetAxisRange(*chart(), *AxisOf(*chart(), Qt::Vertical), ranges.MinY, ranges.MaxY);
}

void TChartView::RememberFullView()
{
    QAbstractSeries* const shown = chart()->series().value(0);
    // FullViewOf_ turns null when its series is deleted, so a new series is noticed even at the
    // same address. For the same series the ranges may already be zoomed and must not replace the
    // full view.
    if (FullViewOf_ == shown)
        return;
    FullView_ = Ranges();
    FullViewOf_ = shown;
}

void TChartView::ZoomTo(QPoint from, QPoint to)
{
    RememberFullView();
    const QPointF a = chart()->mapToValue(chart()->mapFromScene(mapToScene(from)));
    const QPointF b = chart()->mapToValue(chart()->mapFromScene(mapToScene(to)));
    const auto [minX, maxX] = ZoomedSpan(a.x(), b.x());
    // The view's y grows downwards, so a downward drag passes the larger value first.
    const auto [minY, maxY] = ZoomedSpan(a.y(), b.y());
    SetRanges({minX, maxX, minY, maxY});
}

void TChartView::PanBy(QPoint delta)
{
    RememberFullView();
    // The content follows the mouse: moving right shows smaller values.
    const TRanges ranges = Ranges();
    const QRectF plot = chart()->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // With 0 to 100 across 500 pixels, a move of 50 pixels to the right gives dx = -10 and shows
    // -10 to 90. dy keeps its sign because values grow upwards while pixels count downwards.
    const double dx = -delta.x() * (ranges.MaxX - ranges.MinX) / plot.width();
    const double dy = delta.y() * (ranges.MaxY - ranges.MinY) / plot.height();
    SetRanges({ranges.MinX + dx, ranges.MaxX + dx, ranges.MinY + dy, ranges.MaxY + dy});
}

void TChartView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && PlotAreaInView().contains(position)) {
        Zooming_ = true;
        ZoomStart_ = position;
        ZoomBand_->setGeometry(QRect(position, QSize()));
        ZoomBand_->show();
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        Panning_ = true;
        PanLast_ = position;
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (Zooming_) {
        ZoomBand_->setGeometry(QRect(ZoomStart_, position).normalized() & PlotAreaInView());
        event->accept();
        return;
    }
    if (Panning_) {
        const QPoint delta = position - PanLast_;
        // Each move pans only by the step since the last one, as the ranges have already followed
        // the earlier steps.
        PanLast_ = position;
        if (!chart()->series().isEmpty() && !delta.isNull())
            PanBy(delta);
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (Zooming_ && event->button() == Qt::LeftButton) {
        Zooming_ = false;
        ZoomBand_->hide();
        const QRect plot = PlotAreaInView();
        // A button released outside the plot area counts as released at its edge.
        const QPoint end(std::clamp(event->position().toPoint().x(), plot.left(), plot.right()),
                         std::clamp(event->position().toPoint().y(), plot.top(), plot.bottom()));
        const QPoint drag = end - ZoomStart_;
        // A drag of (-30, 1) restores the full view, (30, 20) zooms and (30, 2) does nothing: the
        // height matters only for zooming.
        if (!chart()->series().isEmpty() && std::abs(drag.x()) >= MinimumDrag) {
            if (drag.x() < 0) {
                // Without an earlier gesture on this series, FullView_ does not belong to it yet.
                RememberFullView();
                SetRanges(FullView_);
            } else if (std::abs(drag.y()) >= MinimumDrag) {
                ZoomTo(ZoomStart_, end);
            }
        }
        event->accept();
        return;
    }
    if (Panning_ && event->button() == Qt::RightButton) {
        Panning_ = false;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}
