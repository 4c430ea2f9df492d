#include "presentation/chart_view.h"

#include "presentation/axis_ticks.h"

#include <QChart>
#include <QMouseEvent>
#include <QRubberBand>

namespace {

// Shorter drags count as clicks and change nothing.
constexpr int MinimumDrag = 4;

} // namespace

TChartView::TChartView(QWidget* parent) : QChartView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setRubberBand(QChartView::NoRubberBand);
    ZoomBand_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    ZoomBand_->hide();
}

QRect TChartView::PlotAreaInView() const
{
    const QRectF inScene = chart()->mapRectToScene(chart()->plotArea());
    return mapFromScene(inScene).boundingRect();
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
        // The content follows the mouse: moving right shows smaller values.
        const QPoint delta = position - PanLast_;
        PanLast_ = position;
        if (!chart()->series().isEmpty())
            chart()->scroll(-delta.x(), delta.y());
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
        const QPoint end = event->position().toPoint();
        const QRect dragged = QRect(ZoomStart_, end).normalized() & PlotAreaInView();
        if (!chart()->series().isEmpty() && dragged.width() >= MinimumDrag) {
            if (end.x() < ZoomStart_.x()) {
                ChangeAxisRanges(*chart(), [this] { chart()->zoomReset(); });
            } else if (dragged.height() >= MinimumDrag) {
                const QRectF area = chart()->mapRectFromScene(mapToScene(dragged).boundingRect());
                ChangeAxisRanges(*chart(), [this, area] { chart()->zoomIn(area); });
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
