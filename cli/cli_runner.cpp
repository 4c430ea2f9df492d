#include "cli/cli_runner.h"

#include "cli/command_options.h"
#include "core/errors.h"
#include "cli/exact_command.h"
#include "core/exact/exact_law.h"
#include "cli/plan_command.h"
#include "cli/simulate_command.h"
#ifdef SAMMELBILDER_HAS_STORE
#include "cli/album_command.h"
#include "cli/swapmeet_command.h"
#endif
#include "core/text/excerpt.h"
#include "core/text/utf8.h"
#include "cli/german_usage.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <new>
#include <ostream>

#ifndef SAMMELBILDER_VERSION
#define SAMMELBILDER_VERSION "unknown"
#endif

namespace {

constexpr const char* ProgramName = "sammelbilder-cli";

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
        return "\"" + Excerpt(text) + "\" is not a decimal number from 0 to 4294967295";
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

    void Show(std::int32_t runNumber) { ShowText("Durchlauf Nr. " + std::to_string(runNumber)); }

    void ShowText(const std::string& text)
    {
        Err_ << '\r' << text;
        if (text.size() < Shown_)
            Err_ << std::string(Shown_ - text.size(), ' ');
        Err_ << std::flush;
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

// The exact computation's progress on the terminal line, once it has run
// for a second (a quick one shows nothing), then every tenth of a second.
class TExactProgressLine {
public:
    explicit TExactProgressLine(const TCliContext& context)
        : Progress_(context.Err), Clock_(context.Clock)
    {
        if (!Clock_)
            Clock_ = [] { return std::chrono::steady_clock::now(); };
        Next_ = Clock_() + std::chrono::seconds(1);
    }

    void Show(const TExactProgress& progress)
    {
        const auto now = Clock_();
        if (now < Next_)
            return;
        Next_ = now + std::chrono::milliseconds(100);
        if (progress.Phase == TExactProgress::TPhase::Law) {
            Progress_.ShowText("Tüte " + std::to_string(progress.Done) + " von etwa "
                               + std::to_string(progress.Total));
        } else {
            Progress_.ShowText("Mittelwert: "
                               + std::to_string(progress.Done * 100 / progress.Total) + " %");
        }
    }

    void Clear() { Progress_.Clear(); }

private:
    TTerminalProgress Progress_;
    std::function<std::chrono::steady_clock::time_point()> Clock_;
    std::chrono::steady_clock::time_point Next_;
};

int Fail(const TCliContext& context, const std::string& message)
{
    // A message that ends in a question ("Meintest du „WM 2026“?") keeps it.
    const bool question = !message.empty() && message.back() == '?';
    context.Err << ValidUtf8(question ? message : WithFinalPeriod(message)) << '\n' << std::flush;
    return ExitFailure;
}

// Everything that reaches standard output has to get there: a full disk is
// an error, also for --help and --version.
int Flushed(const TCliContext& context)
{
    context.Out << std::flush;
    if (!context.Out)
        return Fail(context, "Die Ausgabe konnte nicht geschrieben werden");
    return ExitSuccess;
}

// What is wrong, then the usage of `command`.
int UsageError(const TCliContext& context, const CLI::App& app, const CLI::App& command,
               const std::string& message)
{
    if (SpeaksGerman(command)) {
        std::string path = command.get_name();
        for (const CLI::App* up = command.get_parent(); up != nullptr && up != &app; up = up->get_parent())
            path = up->get_name() + " " + path;
        const std::string name = std::string(ProgramName) + " " + path;
        context.Err << ProgramName << ": " << message << '\n'
                    << GermanFormatter()->make_usage(&command, name)
                    << "Mehr dazu: " << name << " --help\n"
                    << std::flush;
        return ExitUsage;
    }
    const std::string name = &command == &app
                                 ? std::string(ProgramName)
                                 : std::string(ProgramName) + " " + command.get_name();
    context.Err << ProgramName << ": " << message << '\n'
                << CLI::Formatter().make_usage(&command, name)
                << "Run with --help for more information.\n"
                << std::flush;
    return ExitUsage;
}

std::string NotExpected(const std::vector<std::string>& arguments)
{
    return WithArgumentExcerpts(arguments.size() > 1 ? "The following arguments were not expected:"
                                                     : "The following argument was not expected:",
                                arguments);
}

// `message` with every argument that it repeats and that is long or spans
// lines shortened to its excerpt.
std::string WithExcerpts(std::string message, const std::vector<std::string>& given)
{
    // Longest first: an argument that is part of a longer one would
    // otherwise be escaped inside it, and the longer one then no longer
    // found, with its control characters left in the message.
    std::vector<std::string> args = given;
    std::stable_sort(args.begin(), args.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    for (const std::string& arg : args) {
        const std::string shown = Excerpt(arg);
        if (shown == arg)
            continue;
        std::string shortened;
        std::size_t from = 0;
        for (std::size_t at = message.find(arg); at != std::string::npos;
             at = message.find(arg, from)) {
            shortened.append(message, from, at - from).append(shown);
            from = at + arg.size();
        }
        message = shortened.append(message, from);
    }
    return message;
}

// The arguments with every value of an option as the argument right after
// its name, so that the parser never takes one for the other.
struct TPairedArguments {
    std::vector<std::string> Args;
    std::string Error;  // not empty: a usage error
};

// "--album=TEXT" becomes "--album" "TEXT", also when TEXT is empty (the
// empty text, which the conversion then refuses) or looks like an option.
// "--album" takes the next argument as its value unless there is none or it
// is a long option or "--" (a negative number such as "-5" is a value);
// then the option lacks its value, which is a usage error naming it.
// Arguments after "--" are stray: no command takes positional arguments.
TPairedArguments PairOptionValues(const CLI::App& command, std::vector<std::string> args)
{
    const bool german = SpeaksGerman(command);
    TPairedArguments paired;
    // args[0] names the command itself (or is --help / --version).
    std::size_t i = 0;
    if (!args.empty() && command.check_name(args.front()))
        paired.Args.push_back(args[i++]);
    const auto isLongOption = [](const std::string& text) { return text.rfind("--", 0) == 0; };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            const std::vector<std::string> stray(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                                 args.end());
            if (!stray.empty())
                paired.Error = german ? GermanNotExpected(stray) : NotExpected(stray);
            return paired;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = isLongOption(arg) ? arg.substr(0, equals) : std::string();
        const CLI::Option* option = name.empty() ? nullptr : command.get_option_no_throw(name);
        if (option == nullptr || option->get_items_expected_min() == 0) {
            paired.Args.push_back(arg);
            continue;
        }
        paired.Args.push_back(name);
        if (equals != std::string::npos) {
            paired.Args.push_back(arg.substr(equals + 1));
        } else if (i + 1 < args.size() && !isLongOption(args[i + 1])) {
            paired.Args.push_back(args[++i]);
        } else {
            paired.Error = german ? GermanNeedsValue(name) : name + " needs a value";
            return paired;
        }
    }
    return paired;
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
    // What the companion writes is UTF-8, also where an older database
    // holds a name that is not.
    context.Out << (IsValidUtf8(output) ? output : ValidUtf8(output));
    return Flushed(context);
}

// Clears a progress line when the command's computation ends, before its
// output (or its error) is written.
template <typename TProgressLine>
struct TClearOnExit {
    TProgressLine& Line;
    ~TClearOnExit() { Line.Clear(); }
};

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
    AddThreadsOption(*simulateCommand, simulate.Threads, 1,
                     "Simulate on N threads (default: the cores available); the output is the "
                     "same for every N");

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
    CLI::Option* within =
        exactCommand
            ->add_option("--within", exact.Within,
                         "Also print the probability that T packets or fewer suffice "
                         "(repeatable)")
            ->type_name("T")
            ->allow_extra_args(false);
    exactCommand
        ->add_flag("--only-mean", exact.OnlyMean,
                   "Only the mean and the standard deviation: quick even for an album of "
                   "millions of pictures")
        ->excludes(within);
    AddFormatOption(*exactCommand, exactFormat);

    TPlanOptions plan;
    CLI::App* planCommand = AddPlanCommand(app, plan);
#ifdef SAMMELBILDER_HAS_STORE
    TAlbumOptions album;
    const TAlbumCommand albumCommand = AddAlbumCommand(app, album);
    TSwapMeetOptions swapMeet;
    const TSwapMeetCommand swapMeetCommand = AddSwapMeetCommand(app, swapMeet);
    MakeGerman(*albumCommand.Command);
    MakeGerman(*swapMeetCommand.Command);
#endif
    MakeGerman(*planCommand);

    // Without a subcommand the arguments belong to simulate.
    const auto commandNamed = [&app](const std::string& name) {
        const auto named = app.get_subcommands(
            [&name](const CLI::App* command) { return command->check_name(name); });
        return named.empty() ? nullptr : named.front();
    };
    const bool topLevel = !args.empty()
                          && (commandNamed(args.front()) != nullptr || args.front() == "-h"
                              || args.front() == "--help" || args.front() == "--version");
    if (!topLevel)
        args.insert(args.begin(), "simulate");

    const CLI::App* const named = commandNamed(args.front());
    const CLI::App& requested = named == nullptr ? app : *named;
    TPairedArguments paired = PairOptionValues(requested, std::move(args));
    if (!paired.Error.empty())
        return UsageError(context, app, requested, paired.Error);
    args = std::move(paired.Args);
    // The parser consumes its arguments; its messages may repeat them.
    const std::vector<std::string> given = args;

    try {
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            app.exit(error, context.Out, context.Err);
            return Flushed(context);
        }
        const auto selected = app.get_subcommands();
        const CLI::App* command = selected.empty() ? &app : selected.front();
        std::string message = error.what();
        if (SpeaksGerman(*command)) {
            // The innermost command chosen, and the arguments no command
            // took, in the order given.
            const std::vector<std::string> remaining = app.remaining(true);
            const CLI::App* deepest = command;
            for (const CLI::App* at = command; at != nullptr;) {
                deepest = at;
                const auto below = at->get_subcommands();
                at = below.empty() ? nullptr : below.front();
            }
            return UsageError(context, app, *deepest, GermanUsageMessage(error, *deepest, remaining));
        }
        if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
            // Name the unexpected arguments in the order they were given.
            message = NotExpected(command->remaining());
        }
        return UsageError(context, app, *command, WithExcerpts(message, given));
    }

    if (planCommand->parsed())
        return Deliver(context, [&] { return PlanCommand(plan, context.TickSource); });
#ifdef SAMMELBILDER_HAS_STORE
    if (albumCommand.Command->parsed()) {
        std::istream& in = context.In != nullptr ? *context.In : std::cin;
        return Deliver(context, [&] { return albumCommand.Run(in, context.TickSource); });
    }
    if (swapMeetCommand.Command->parsed()) {
        if (const std::string problem = swapMeetCommand.Check(); !problem.empty())
            return UsageError(context, app, *swapMeetCommand.Command, problem);
        std::istream& in = context.In != nullptr ? *context.In : std::cin;
        return Deliver(context, [&] { return swapMeetCommand.Run(in); });
    }
#endif
    if (!exactCommand->parsed()) {
        simulate.Format = FormatNamed(simulateFormat);
        simulate.Seed = seed.empty() ? context.TickSource() : SeedValue(seed);
        TTerminalProgress progress(context.Err);
        TProgressStep step;
        if (context.ErrIsTerminal)
            step = [&progress](std::int32_t runNumber) { progress.Show(runNumber); };
        return Deliver(context, [&] {
            const TClearOnExit<TTerminalProgress> clear{progress};
            return SimulateCommand(simulate, step);
        });
    }
    exact.Format = FormatNamed(exactFormat);
    TExactProgressLine progress(context);
    TExactControl control;
    if (context.ErrIsTerminal)
        control.Progress = [&progress](const TExactProgress& step) { progress.Show(step); };
    return Deliver(context, [&] {
        const TClearOnExit<TExactProgressLine> clear{progress};
        return ExactCommand(exact, control);
    });
}
