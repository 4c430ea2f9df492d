// The companion's standard streams and arguments on POSIX systems (Linux,
// and Emscripten under Node), used as they are.
#include "cli/console_streams.h"

#include <cstdio>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void PrepareStandardStreams() {}

bool StandardErrorIsTerminal()
{
#ifdef __EMSCRIPTEN__
    // Emscripten's standard streams are terminals whatever they are
    // connected to; under Node, Node knows.
    return EM_ASM_INT({
        return typeof process !== 'undefined' && process.stderr && process.stderr.isTTY ? 1 : 0;
    }) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}
