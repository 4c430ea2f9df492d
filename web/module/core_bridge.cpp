// The page's way into the core: the companion's commands as a function of
// their arguments and standard input, in this process, with what they print
// and their exit status handed back to JavaScript. The page calls exactly
// the code the companion runs, so each figure is the companion's figure.
#include "cli/cli_runner.h"
#include "core/simulation/tick_counter.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// args: the companion's arguments without its name; input: its standard
// input. Returns { status, out, err } as the companion's exit status,
// standard output and standard error.
emscripten::val Run(const emscripten::val& args, const std::string& input)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    int status = ExitFailure;
    try {
        TCliContext context{out, err, false, PlatformTickCount};
        context.In = &in;
        status = RunCli(emscripten::vecFromJSArray<std::string>(args), context);
    } catch (const std::exception& error) {
        // RunCli reports its own errors; this is only what escaped it.
        err << error.what() << '\n';
    }
    emscripten::val result = emscripten::val::object();
    result.set("status", status);
    result.set("out", out.str());
    result.set("err", err.str());
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(sammelbilder_core)
{
    emscripten::function("run", &Run);
}
