#include "cli/cli_runner.h"

#include "core/errors.h"
#include "cli/exact_command.h"
#include "cli/plan_command.h"
#include "cli/simulate_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <new>
#include <ostream>

#ifndef SAMMELBILDER_VERSION
#define SAMMELBILDER_VERSION "unknown"
#endif

namespace {

constexpr const char* ProgramName = "sammelbilder-cli";

const std::map<std::string, TOutputFormat> Formats = {
    {"text", TOutputFormat::Text},
    {"csv", TOutputFormat::Csv},
    {"json", TOutputFormat::Json},
};

// A seed is a plain decimal number of 32 bits: no sign, no blanks, no base
// prefix, so that the same text always means the same seed.
std::string CheckSeed(const std::string& text)
{
    std::uint32_t value = 0;
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!digitsOnly || error != std::errc() || end != text.data() + text.size())
        return "\"" + text + "\" is not a decimal number from 0 to 4294967295";
    return {};
}

std::uint32_t SeedValue(const std::string& text)
{
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The run number on one line of the terminal that overwrites itself.
class TTerminalProgress {
public:
    explicit TTerminalProgress(std::ostream& err) : Err_(err) {}

    void Show(std::int32_t runNumber)
    {
        const std::string text = "Durchlauf Nr. " + std::to_string(runNumber);
        Err_ << '\r' << text << std::flush;
        Shown_ = std::max(Shown_, text.size());
    }

    void Clear()
    {
        if (Shown_ > 0)
            Err_ << '\r' << std::string(Shown_, ' ') << '\r' << std::flush;
        Shown_ = 0;
    }

private:
    std::ostream& Err_;
    std::size_t Shown_ = 0;
};

int Fail(const TCliContext& context, const std::string& message)
{
    context.Err << WithFinalPeriod(message) << '\n' << std::flush;
    return ExitFailure;
}

// Runs a command that yields the whole text for standard output, which is
// written only once the command has succeeded.
template <typename Command>
int Deliver(const TCliContext& context, Command&& command)
{
    std::string output;
    try {
        output = command();
    } catch (const Exception& error) {
        return Fail(context, error.what());
    } catch (const std::bad_alloc&) {
        return Fail(context, EOutOfMemory().what());
    }
    context.Out << output << std::flush;
    if (!context.Out)
        return Fail(context, "Die Ausgabe konnte nicht geschrieben werden");
    return ExitSuccess;
}

void AddFormatOption(CLI::App& command, std::string& format)
{
    command.add_option("--format", format, "text (German lines), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(Formats))
        ->capture_default_str();
}

// A number in any form that the window's fields accept; `ReadField` reads it
// when the command runs, so it gives the fields' errors too.
void AddFieldOption(CLI::App& command, const std::string& name, std::string& text,
                    const std::string& help, const std::string& typeName = "N")
{
    command.add_option(name, text, help)->type_name(typeName)->capture_default_str();
}

} // namespace

int RunCli(std::vector<std::string> args, const TCliContext& context)
{
    CLI::App app("How many packets of collectible pictures fill an album: a Monte Carlo "
                 "simulation, reproducible with a seed, and the exact law.\n"
                 "Without a subcommand, simulate runs.",
                 ProgramName);
    app.set_version_flag("--version", std::string(ProgramName) + " " + SAMMELBILDER_VERSION);
    app.require_subcommand(0, 1);

    TSimulateOptions simulate;
    std::string simulateFormat = "text";
    std::string seed;
    CLI::App* simulateCommand = app.add_subcommand(
        "simulate",
        "Simulate the collections and print the window's report (German lines; numbers in "
        "the forms the window's fields accept).");
    AddFieldOption(*simulateCommand, "--album", simulate.Album, "Pictures per album");
    AddFieldOption(*simulateCommand, "--packet", simulate.Packet, "Pictures per packet");
    AddFieldOption(*simulateCommand, "--runs", simulate.Runs, "Simulated collections");
    simulateCommand
        ->add_option("--seed", seed,
                     "Seed the generator with S (0 to 4294967295) instead of the millisecond "
                     "tick counter, for results that can be reproduced")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& text) { return CheckSeed(text); }, "", "decimal seed"));
    AddFormatOption(*simulateCommand, simulateFormat);
    simulateCommand
        ->add_option("--threads", simulate.Threads,
                     "Simulate on N threads (default: the cores available); the output is the "
                     "same for every N")
        ->type_name("N")
        ->check(CLI::Range(1, 1024));

    TExactOptions exact;
    std::string exactFormat = "text";
    CLI::App* exactCommand = app.add_subcommand(
        "exact",
        "The exact law of the number of packets needed, without random numbers. The text "
        "lines are German and write decimals with a comma (1042,36); csv and json use a "
        "point.");
    AddFieldOption(*exactCommand, "--album", exact.Album, "Pictures per album");
    AddFieldOption(*exactCommand, "--packet", exact.Packet, "Pictures per packet");
    AddFieldOption(*exactCommand, "--owned", exact.Owned, "Different pictures already owned",
                   "M");
    AddFieldOption(*exactCommand, "--order-last", exact.OrderLast,
                   "Stop buying once at most N pictures are missing (ordered directly)");
    exactCommand
        ->add_option("--within", exact.Within,
                     "Also print the probability that T packets or fewer suffice "
                     "(repeatable)")
        ->type_name("T")
        ->allow_extra_args(false);
    AddFormatOption(*exactCommand, exactFormat);

    TPlanOptions plan;
    CLI::App* planCommand = AddPlanCommand(app, plan);

    // Without a subcommand the arguments belong to simulate.
    const bool topLevel = !args.empty()
                          && (args.front() == "simulate" || args.front() == "exact"
                              || args.front() == "plan"
                              || args.front() == "-h" || args.front() == "--help"
                              || args.front() == "--version");
    if (!topLevel)
        args.insert(args.begin(), "simulate");

    try {
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error, context.Out, context.Err);
        const auto selected = app.get_subcommands();
        const CLI::App* command = selected.empty() ? &app : selected.front();
        const std::string name = command == &app
                                     ? std::string(ProgramName)
                                     : std::string(ProgramName) + " " + command->get_name();
        std::string message = error.what();
        if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
            // Name the unexpected arguments in the order they were given.
            const auto extras = command->remaining();
            message = extras.size() > 1 ? "The following arguments were not expected:"
                                        : "The following argument was not expected:";
            for (const auto& extra : extras)
                message += " " + extra;
        }
        context.Err << ProgramName << ": " << message << '\n'
                    << CLI::Formatter().make_usage(command, name)
                    << "Run with --help for more information.\n"
                    << std::flush;
        return ExitUsage;
    }

    if (planCommand->parsed())
        return Deliver(context, [&] { return PlanCommand(plan, context.TickSource); });
    if (!exactCommand->parsed()) {
        simulate.Format = Formats.at(simulateFormat);
        simulate.Seed = seed.empty() ? context.TickSource() : SeedValue(seed);
        TTerminalProgress progress(context.Err);
        TProgressStep step;
        if (context.ErrIsTerminal)
            step = [&progress](std::int32_t runNumber) { progress.Show(runNumber); };
        return Deliver(context, [&] {
            // The progress line is gone before anything else is written.
            struct TClearOnExit {
                TTerminalProgress& Progress;
                ~TClearOnExit() { Progress.Clear(); }
            } clear{progress};
            return SimulateCommand(simulate, step);
        });
    }
    exact.Format = Formats.at(exactFormat);
    return Deliver(context, [&] { return ExactCommand(exact); });
}
