// The planner's way through a computation: a first answer early, the
// finished one later.
//
// A simulation is refined: it first runs as many runs as take a moment
// (FirstRefinementRuns, fewer on a huge album, judged from the expected
// pictures drawn, never from a clock), then four times as many each step,
// up to the runs asked for. Every step is a
// whole computation of ComputePlan with that many runs and the same seed,
// so each answer on the way is exactly what `plan --runs R --seed S`
// prints, and the last one is the answer for the runs asked for. The steps
// before the last are handed over as first answers.
//
// The exact law hands over its means (and the cheapest stop) as a first
// answer before it carries the law of the packets, which takes far longer
// on a large album.
#pragma once

#include "core/planning/plan.h"
#include "planner/plan_runner.h"

#include <cstdint>
#include <vector>

// One chunk of the simulation's runs: a fraction of a second on an
// ordinary album.
inline constexpr std::int64_t FirstRefinementRuns = 256;

// Pictures drawn for a first answer: a few tenths of a second.
inline constexpr double FirstAnswerDraws = 2e7;

// The runs of the first step for `input`: 1 .. FirstRefinementRuns.
std::int64_t FirstRunsFor(const TPlanInput& input);

// The run counts of the steps towards `target`, rising from `first`, the
// last `target`.
std::vector<std::int64_t> RefinementSteps(std::int64_t target,
                                          std::int64_t first = FirstRefinementRuns);

// The computation of `input` with first answers delivered to `control`;
// nothing when `control` asks it to stop.
TPlanRunner::TOutcome ComputeRefined(const TPlanInput& input, TJobControl& control);
