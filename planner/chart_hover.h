// TChartHover: the value under the mouse on a chart.
//
// Installed on a chart view, it follows the mouse over the plot and shows,
// as a tool tip, the point of any line or marker series nearest to the
// pointer (within `HoverReach` pixels): the series' name and the point's
// values with the titles of its axes, in German number form. Away from
// every point the tip goes. `Text` is what was shown last (empty when
// nothing), so the behaviour can be checked without a screen.
#pragma once

#include <QObject>
#include <QString>

class QChartView;

inline constexpr double HoverReach = 24;

class TChartHover : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `view` and watches its viewport.
    explicit TChartHover(QChartView& view);

    QString Text() const { return Text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(const QPointF& viewportPosition, const QPoint& globalPosition);

    QChartView& View_;
    QString Text_;
};
