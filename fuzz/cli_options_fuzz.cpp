// The companion's options: any arguments after a command and a small,
// fixed workload. Whatever they are, the companion ends with 0, 1 or 2,
// writes nothing to standard output on an error, and its error line is
// one short line that repeats no more than an excerpt of what was typed.
//
// The input is the command's arguments separated by NUL bytes; its first
// byte picks the command. Arguments that would set the workload (or make
// a run slow by design, such as a rare class) are left to the readers'
// own harnesses: such an input is skipped.
#include "cli/cli_runner.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const Workload[] = {"--album", "--packet", "--runs", "--within", "--rare", "--threads", "--seed"};

bool SetsTheWorkload(const std::string& arg)
{
    return std::any_of(std::begin(Workload), std::end(Workload),
                       [&arg](const char* name) { return arg.rfind(name, 0) == 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::vector<std::vector<std::string>> commands = {
        {"simulate", "--album", "12", "--packet", "3", "--runs", "20", "--threads", "1", "--seed", "1"},
        {"exact", "--album", "12", "--packet", "3", "--within", "4"},
        {"plan", "--album", "12", "--packet", "3", "--runs", "20", "--threads", "1", "--seed", "1"},
    };
    std::vector<std::string> args = commands[data[0] % commands.size()];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> given;
    std::size_t from = 0;
    for (std::size_t at = rest.find('\0'); ; at = rest.find('\0', from)) {
        given.push_back(rest.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    for (const std::string& arg : given) {
        if (SetsTheWorkload(arg) || arg == "--" || arg.rfind("--friends", 0) == 0)
            return 0;
    }
    args.insert(args.end(), given.begin(), given.end());

    std::ostringstream out, err;
    const TCliContext context{out, err, false, [] { return 4711u; }};
    const int status = RunCli(args, context);
    FuzzCheck(status == ExitSuccess || status == ExitFailure || status == ExitUsage,
              "the exit status is 0, 1 or 2");
    if (status == ExitSuccess)
        return 0;
    FuzzCheck(out.str().empty(), "nothing on standard output after an error");
    const std::string text = err.str();
    const std::string line = text.substr(0, text.find('\n'));
    FuzzCheck(!line.empty(), "an error says what is wrong");
    FuzzCheck(line.size() <= 400, "the error line is short");
    FuzzCheck(std::none_of(line.begin(), line.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
              "the error line is one line without control characters");
    return 0;
}
