// TChartView: the window's chart control with its mouse tools.
//
// Dragging with the left mouse button zooms: the axes then show exactly the
// values between the corners of the rectangle dragged open from left to
// right, clipped to the plot area (never less
// than the smallest span the ticks can label, see axis_ticks.h); a drag
// from right to left restores the full view, the ranges the chart had when
// its series arrived. Dragging with the right mouse button pans the visible
// ranges with the mouse. Both act only on the chart's own axis ranges,
// never on the data, and do nothing while the chart holds no series. The
// ticks stay round and their labels apart at every step. The view itself
// takes no keyboard focus, so the Tab key passes it by.
#pragma once

#include <QChartView>
#include <QPoint>
#include <QPointer>

class QAbstractSeries;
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
    struct TRanges {
        double MinX, MaxX, MinY, MaxY;
    };

    // The plot area in view coordinates.
    QRect PlotAreaInView() const;
    TRanges Ranges() const;
    void SetRanges(const TRanges& ranges);
    // Remembers the ranges as the full view, unless they are those of the
    // series already shown.
    void RememberFullView();
    // Shows the values between the two view positions.
    void ZoomTo(QPoint from, QPoint to);
    void PanBy(QPoint delta);

    QRubberBand* ZoomBand_ = nullptr;
    QPoint ZoomStart_;
    bool Zooming_ = false;
    QPoint PanLast_;
    bool Panning_ = false;
    TRanges FullView_{};
    QPointer<QAbstractSeries> FullViewOf_;
};
