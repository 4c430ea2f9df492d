// The companion's commands run in-process, with standard output and
// standard error caught as text: what a test needs to compare the companion's
// output byte for byte without starting a process.
#pragma once

#include "cli/cli_runner.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Args = std::vector<std::string>;

struct TOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// `terminal`: standard error counts as a terminal (progress lines);
// `tick`: the tick reading that seeds a simulation without --seed;
// `clock`: the time an exact computation's progress goes by; by default it
// stands still, so that no progress line depends on the machine's speed.
inline TOutcome RunCliWith(Args args, bool terminal = false, std::uint32_t tick = 4711,
                           std::function<std::chrono::steady_clock::time_point()> clock =
                               [] { return std::chrono::steady_clock::time_point(); })
{
    std::ostringstream out;
    std::ostringstream err;
    const TCliContext context{out, err, terminal, [tick] { return tick; }, std::move(clock)};
    TOutcome outcome;
    outcome.Status = RunCli(std::move(args), context);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

// The same with `input` as standard input.
inline TOutcome RunCliWithInput(Args args, const std::string& input)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    TCliContext context{out, err, false, [] { return std::uint32_t{4711}; }};
    context.In = &in;
    TOutcome outcome;
    outcome.Status = RunCli(std::move(args), context);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}
