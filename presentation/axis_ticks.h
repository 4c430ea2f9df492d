// Round tick marks for value axes.
//
// The ticks lie on whole multiples of 1, 2 or 5 times a power of ten, about
// five of them across the range, and are whole numbers as soon as the range
// is 2 wide or wider (the chart counts packets and runs); the labels show
// as many decimals as the interval needs and no more.
//
// Qt lays an axis out at once for every change of its range, with the tick
// interval it has at that moment; an interval meant for a narrow range
// turns a wide one into thousands of ticks. So a new range gets its ticks
// first (`SetAxisRange`), and a change of range that Qt makes itself, as in
// zooming, runs inside `ChangeAxisRanges`, which keeps the ticks few while
// the range changes and fits them to the new range afterwards.
#pragma once

#include <functional>

class QChart;
class QValueAxis;

void SetAxisRange(QValueAxis& axis, double min, double max);

// Runs `change`, which changes the ranges of the chart's value axes.
void ChangeAxisRanges(QChart& chart, const std::function<void()>& change);
