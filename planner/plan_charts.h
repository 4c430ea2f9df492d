// The planner's two charts, drawn from a plan result.
//
// The done charts, two of them so that packets and euros never share a
// picture with two different ranges along one side: the chance (in %) of
// being done against the packets bought per collector (navy), and with
// prices, in a chart of its own, against the money spent per collector
// (orange), both at the stop point used; without prices the second one
// stays empty. The cost
// chart: the expected cost per collector against the stop point (the
// number of pictures still missing when buying stops), with the cheapest
// stop marked in red and the stop point used in green; without prices it
// shows the expected packets instead. Each show replaces whatever the chart
// held; `ClearPlanChart` leaves an empty chart.
#pragma once

#include "core/planning/plan.h"
class QChart;

void ShowDoneChart(QChart& chart, const TPlanResult& result);
void ShowDoneCostChart(QChart& chart, const TPlanResult& result);
void ShowCostChart(QChart& chart, const TPlanResult& result);
void ClearPlanChart(QChart& chart);
