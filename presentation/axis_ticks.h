// Round tick marks for Qt's value axes, with labels that never overlap.
//
// The steps themselves are those of tick_steps.h, shared with every other
// window that draws the chart; this file puts them on Qt's axes.
//
// Qt lays an axis out at once for every change of its range, with the tick
// interval it has at that moment; an interval meant for a narrow range
// turns a wide one into thousands of ticks. So `SetAxisRange` changes the
// range with a fixed handful of ticks and fits them afterwards. A change of the plot area's size refits the
// ticks of the chart's axes (`RefitTicks`).
#pragma once

#include "presentation/tick_steps.h"

#include <QString>

#include <functional>

class QChart;
class QValueAxis;

// The label of a tick at `value`, as the axis shows it.
QString TickLabel(double value, int decimals);

// Along an axis `length` pixels long showing `min` to `max`: the round
// ticks, made coarser until the labels of neighbouring ticks, each
// `extent(label)` pixels long along the axis, keep `gap` pixels apart.
// Without a length (an axis not laid out yet) the round ticks.
TAxisTicks FittingTicks(double min, double max, double length, double gap,
                        const std::function<double(const QString&)>& extent);

// Sets the axis' range, with its ticks fitted to the range and the plot
// area of `chart`.
void SetAxisRange(QChart& chart, QValueAxis& axis, double min, double max);

// As SetAxisRange, for an axis that counts (packets, pictures): its ticks
// lie on whole numbers only, now and whenever they are fitted again.
void SetCountingAxisRange(QChart& chart, QValueAxis& axis, double min, double max);

// Fits the ticks of the chart's value axes to their ranges and the current
// plot area.
void RefitTicks(QChart& chart);
