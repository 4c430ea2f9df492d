// One finished plan computation: the input it was computed for and its
// result, and the work that the planner window hands its runner.
#pragma once

#include "core/planning/plan.h"
#include "planner/plan_runner.h"

struct TPlanOutcome {
    TPlanInput Input;
    TPlanResult Result;
};

// The computation of `input` on the calling (worker) thread with every
// core of the machine: reports progress to `control` and stops, returning
// nothing, once `control` asks it to. Errors of the computation are thrown.
TPlanRunner::TOutcome ComputeOutcome(const TPlanInput& input, TJobControl& control);

// Whether `input` takes a simulation (friends or rare pictures) rather
// than the exact law.
bool NeedsSimulation(const TPlanInput& input);
