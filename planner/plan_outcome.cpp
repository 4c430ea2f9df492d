/*
 * Connects a job's cancel flag and progress to ComputePlan; a cancelled plan comes back as a null
 * outcome, while other exceptions pass through to the caller.
 */
#include "planner/plan_outcome.h"

#include <memory>

TPlanRunner::TOutcome ComputeOutcome(const TPlanInput& input, TJobControl& control)
{
    TPlanControl plan;
    plan.Threads = 0;
    // The plan keeps a pointer to this flag, so `control` must outlive the computation.
    plan.Cancel = &control.CancelFlag();
    plan.Progress = [&control](double fraction) { control.SetProgress(fraction); };
    try {
        return std::make_shared<const TPlanOutcome>(TPlanOutcome{input, ComputePlan(input, plan)});
    } catch (const EPlanCancelled&) {
        return nullptr;
    }
}

bool NeedsSimulation(const TPlanInput& input)
{
    return input.Friends > 1 || !input.RareClasses.empty();
}
