/*
 * Produces the answer to a plan input in stages, so that something can be shown before the
 * finished result exists. Where the exact law applies, one ComputePlan call does it and its means
 * go out on the way. Otherwise ComputeRefined sizes the first step with FirstRunsFor, lets
 * RefinementSteps list the run counts and computes them in order. The job control carries progress
 * and early answers out and the wish to stop in.
 */
#include "planner/plan_refinement.h"

#include "core/planning/plan_effort.h"
#include "planner/plan_outcome.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <utility>

namespace {

// The steps before the last add less than four thirds of the target in extra runs: for 1025 they
// are 256 and 1024, together 1280.
constexpr std::int64_t Growth = 4;

TPlanRunner::TOutcome Outcome(const TPlanInput& input, TPlanResult result)
{
    return std::make_shared<const TPlanOutcome>(TPlanOutcome{input, std::move(result)});
}

} // namespace

std::int64_t FirstRunsFor(const TPlanInput& input)
{
    if (!ValidatePlanInput(input).empty())
        return FirstRefinementRuns;
    const double draws = EstimatedGroupPackets(input) * input.PacketSize;
    // Written as a negation so that NaN is caught along with zero, before the division.
    if (!(draws > 0))
        return FirstRefinementRuns;
    // At 100000 draws per run this gives 200 runs. At 1e8 the quotient 0.2 floors to 0 and is
    // raised to 1.
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(FirstAnswerDraws / draws)),
                                    1, FirstRefinementRuns);
}

std::vector<std::int64_t> RefinementSteps(std::int64_t target, std::int64_t first)
{
    std::vector<std::int64_t> steps;
    // Starting from at least 1 matters, as zero times Growth would loop forever. The strict
    // comparison keeps the target from appearing twice: 256 towards 1024 gives 256, 1024.
    for (std::int64_t runs = std::max<std::int64_t>(1, first); runs < target; runs *= Growth)
        steps.push_back(runs);
    steps.push_back(target);
    return steps;
}

TPlanRunner::TOutcome ComputeRefined(const TPlanInput& input, TJobControl& control)
{
    TPlanControl plan;
    plan.Threads = 0;
    plan.Cancel = &control.CancelFlag();
    try {
        if (ExactApplies(input)) {
            plan.Progress = [&control](double fraction) { control.SetProgress(fraction); };
            plan.MeansReady = [&](const TPlanResult& means) {
                control.DeliverPartial(Outcome(input, means));
            };
            return Outcome(input, ComputePlan(input, plan));
        }
        // Progress counts the runs of all steps together.
        const std::vector<std::int64_t> steps = RefinementSteps(input.Runs, FirstRunsFor(input));
        double total = 0;
        for (const std::int64_t runs : steps)
            total += static_cast<double>(runs);
        double done = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            TPlanInput step = input;
            step.Runs = steps[i];
            const double weight = static_cast<double>(steps[i]);
            // `done` and `weight` are captured by value, so each step keeps its own offset. With
            // steps 256 and 1000, half of the second reports (256 + 500) / 1256, about 0.6.
            plan.Progress = [&control, done, weight, total](double fraction) {
                control.SetProgress((done + fraction * weight) / total);
            };
            TPlanResult result = ComputePlan(step, plan);
            done += weight;
            if (i + 1 == steps.size())
                return Outcome(input, std::move(result));
            // Carries `step`, not `input`, so the outcome names the runs really made.
            control.DeliverPartial(Outcome(step, std::move(result)));
        }
    } catch (const EPlanCancelled&) {
    }
    // Reached only after a cancellation; other exceptions pass on to the runner, which reports
    // them as Failed.
    return nullptr;
}
