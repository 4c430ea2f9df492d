// sammelbilder-cli: the command-line companion of the window program.
#include "cli/cli_runner.h"
#include "core/simulation/tick_counter.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define SAMMELBILDER_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define SAMMELBILDER_ISATTY(fd) isatty(fd)
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TCliContext context{std::cout, std::cerr, SAMMELBILDER_ISATTY(fileno(stderr)) != 0,
                              PlatformTickCount};
    return RunCli(std::move(args), context);
}
