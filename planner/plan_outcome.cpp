#include "planner/plan_outcome.h"

#include "planner/plan_refinement.h"

TPlanRunner::TOutcome ComputeOutcome(const TPlanInput& input, TJobControl& control)
{
    return ComputeRefined(input, control);
}

bool NeedsSimulation(const TPlanInput& input)
{
    return input.Friends > 1 || !input.RareClasses.empty();
}
