// TChartView: the window's chart control with its mouse tools.
//
// Dragging with the left mouse button zooms into the rectangle dragged open
// from left to right; a drag from right to left restores the full view.
// Dragging with the right mouse button pans the visible range. Both act only
// on the chart's own axis ranges, never on the data, and do nothing while
// the chart holds no series. Zooming keeps the round ticks of the value
// axes (axis_ticks.h); panning keeps their interval. The view itself takes
// no keyboard focus, so the Tab key passes it by.
#pragma once

#include <QChartView>
#include <QPoint>

class QRubberBand;

class TChartView : public QChartView {
    Q_OBJECT

public:
    explicit TChartView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The plot area in view coordinates.
    QRect PlotAreaInView() const;

    QRubberBand* ZoomBand_ = nullptr;
    QPoint ZoomStart_;
    bool Zooming_ = false;
    QPoint PanLast_;
    bool Panning_ = false;
};
