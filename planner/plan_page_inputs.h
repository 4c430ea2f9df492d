// The inputs of a plan as German text lines, for the printed page.
//
// One line per group of the planner's form (album, swapping, rare
// pictures, money, ordering, and the simulation's runs and seed when the
// plan is simulated), written with the same number forms as the results
// text, so a page read on its own says what it was computed for.
#pragma once

#include "core/planning/plan.h"

#include <string>
#include <vector>

std::vector<std::string> PlanPageInputLines(const TPlanInput& input, bool simulated);
