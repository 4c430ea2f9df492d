// The planner's answer as German text lines.
//
// Decimals with a comma and without thousands separators, rounded with
// halves away from zero; money with " €"; a simulated mean with its 95 %
// interval ("324,54 ± 0,95 Tüten"), an exact one without. The lines open
// with the plan itself (where buying stops, what is ordered, what it all
// costs on average) and mark with "► " the lines a collector wants most:
// that mean and the 90 % line. Every figure is per collector, except the
// group's totals ("für alle 4 zusammen") and the next packet of the group.
// The CSV export is in plan_csv.h.
#pragma once

#include "planner/plan_outcome.h"
#include "core/text/decimal_text.h"

#include <string>
#include <vector>

std::vector<std::string> ResultLines(const TPlanOutcome& outcome);
