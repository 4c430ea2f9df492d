// RunCli: the command-line companion as a function of its arguments and
// streams, so that tests run it in-process.
//
//   sammelbilder-cli [simulate] [--album N] [--packet N] [--runs N]
//                    [--seed S] [--threads T] [--format text|csv|json]
//   sammelbilder-cli exact [--album N] [--packet N] [--owned M]
//                    [--order-last N] [--within T]... [--only-mean]
//                    [--format text|csv|json]
//   sammelbilder-cli plan [...]   the collector's questions (plan_command.h)
//   sammelbilder-cli album [...]  the collector's own albums (album_command.h)
//
// Without a subcommand, simulate runs. Exit status:
// - 0: the results are on standard output (also for --help and --version);
// - 1: an error of the computation (conversion, range, memory, packet size,
//   zero runs): its message with a final period on standard error, nothing
//   on standard output;
// - 2: a wrong option or a missing value: what is wrong and the usage on
//   standard error, nothing on standard output.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

struct TCliContext {
    std::ostream& Out;
    std::ostream& Err;
    // Show the run number on standard error while simulating, and the
    // progress of an exact computation that runs for more than a second.
    bool ErrIsTerminal = false;
    // The tick reading that seeds a simulation without --seed.
    std::function<std::uint32_t()> TickSource;
    // The time that the exact command's progress goes by; empty: the
    // steady clock.
    std::function<std::chrono::steady_clock::time_point()> Clock = {};
    // Standard input, for the lists an album command reads with "-";
    // null: the process's own.
    std::istream* In = nullptr;
};

// `args` without the program name.
int RunCli(std::vector<std::string> args, const TCliContext& context);
