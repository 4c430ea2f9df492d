// The planner's two charts, drawn from a plan result.
//
// The done chart: the chance (in %) of being done against the packets
// bought per collector (bottom axis, navy), and with prices also against
// the money spent (top axis, orange), at the stop point used. The cost
// chart: the expected cost per collector against the stop point (the
// number of pictures still missing when buying stops), with the cheapest
// stop marked in red and the stop point used in navy; without prices it
// shows the expected packets instead. Each show replaces whatever the chart
// held; `ClearPlanChart` leaves an empty chart.
#pragma once

#include "core/planning/plan.h"
class QChart;

void ShowDoneChart(QChart& chart, const TPlanResult& result);
void ShowCostChart(QChart& chart, const TPlanResult& result);
void ClearPlanChart(QChart& chart);
