// A child program for the child-process tests: prints each of its
// arguments on a line of its own, as UTF-8, then ends with status 3, or,
// when the first argument is "--wait", waits until it is killed.
//
// On Windows the arguments are split from the wide command line by
// CommandLineToArgvW, the rules a command line is written for.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "core/windows_api.h"

#include <shellapi.h>
#endif

namespace {

std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), length, nullptr, nullptr);
        text.resize(text.size() - 1);  // the terminating zero
        arguments.push_back(text);
    }
    ::LocalFree(wide);
#else
    arguments.assign(argv + 1, argv + argc);
#endif
    return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = Arguments(argc, argv);
    for (const std::string& argument : arguments)
        std::printf("%s\n", argument.c_str());
    std::fflush(stdout);
    if (!arguments.empty() && arguments.front() == "--wait") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return 3;
}
