// sammelbilder-cli: the command-line companion of the window program.
#include "cli/cli_runner.h"
#include "cli/console_streams.h"
#include "core/simulation/tick_counter.h"

#include <iostream>

int main(int argc, char** argv)
{
    PrepareStandardStreams();
    const TCliContext context{std::cout, std::cerr, StandardErrorIsTerminal(), PlatformTickCount};
    return RunCli(CommandLineArguments(argc, argv), context);
}
