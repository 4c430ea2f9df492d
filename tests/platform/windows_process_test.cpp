// The companion as a Windows child process: what it writes into files is
// the same UTF-8 with "\n" line ends as on every other platform, byte for
// byte the text that the commands produce in-process; arguments that are not
// ASCII come back intact in its messages.
#ifdef _WIN32

#include "cli/cli_runner.h"
#include "tests/support/cli_in_process.h"
#include "tests/support/windows_command_line.h"

#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include "core/windows_api.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct TProcessOutcome {
    DWORD Status = 0xFFFFFFFF;
    std::string Out;
    std::string Err;
};

// A file name of its own for each call, also with tests in parallel.
std::wstring UniqueTempPath(const wchar_t* role)
{
    static std::atomic<unsigned> counter{0};
    wchar_t directory[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, directory);
    return std::wstring(directory) + L"sammelbilder_" + std::to_wstring(GetCurrentProcessId())
           + L"_" + std::to_wstring(counter++) + L"_" + role + L".txt";
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string TakeFile(const std::wstring& path)
{
    std::string text;
    {
        std::ifstream file(path.c_str(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    DeleteFileW(path.c_str());
    return text;
}

// Runs the program with `arguments` (UTF-8, each arriving as given);
// standard output and standard error go to files, read as bytes, so that a
// "\r" written by the program is seen; standard input is NUL.
TProcessOutcome RunProgram(const std::vector<std::string>& arguments)
{
    std::wstring commandLine = WindowsCommandLine(SAMMELBILDER_CLI_PATH, arguments);

    const std::wstring outPath = UniqueTempPath(L"out");
    const std::wstring errPath = UniqueTempPath(L"err");
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_NE(err, INVALID_HANDLE_VALUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    TProcessOutcome outcome;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &outcome.Status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << SAMMELBILDER_CLI_PATH << ": error " << GetLastError();
    }
    for (const HANDLE handle : {in, out, err})
        CloseHandle(handle);
    outcome.Out = TakeFile(outPath);
    outcome.Err = TakeFile(errPath);
    return outcome;
}

TEST(WindowsProcess, WorkedExampleIsUtf8WithNewlines)
{
    const TProcessOutcome outcome = RunProgram({"simulate", "--seed", std::to_string(WorkedExampleSeed),
                                         "--album", "5", "--packet", "2", "--runs", "12"});
    std::string expected;
    for (const std::string& line : WorkedExampleReport)
        expected += line + "\n";
    EXPECT_EQ(outcome.Status, 0u);
    EXPECT_EQ(outcome.Err, "") << "no progress when standard error is not a console";
    EXPECT_EQ(outcome.Out, expected);
}

TEST(WindowsProcess, FilesGetTheBytesOfTheInProcessRun)
{
    const std::vector<std::vector<std::string>> cases = {
        {"simulate", "--seed", "5489", "--album", "5", "--packet", "2", "--runs", "12"},
        {"simulate", "--seed", "5489", "--runs", "300", "--format", "csv"},
        {"exact", "--album", "10", "--packet", "3", "--within", "12"},
        {"exact", "--album", "10", "--packet", "3", "--format", "json"},
        {"--help"},
        {"exact", "--help"},
        {"--version"},
        {"exact", "--album", ""},
        {"exact", "--album", "say \"5\" in C:\\"},
        {"--seed"},
    };
    for (const auto& arguments : cases) {
        std::string name;
        for (const std::string& argument : arguments)
            name += " " + argument;
        SCOPED_TRACE("sammelbilder-cli" + name);
        const TOutcome expected = RunCliWith(arguments);
        const TProcessOutcome outcome = RunProgram(arguments);
        EXPECT_EQ(outcome.Status, static_cast<DWORD>(expected.Status));
        EXPECT_EQ(outcome.Out, expected.Out);
        EXPECT_EQ(outcome.Err, expected.Err);
    }
}

TEST(WindowsProcess, ArgumentsBeyondAsciiComeBackIntact)
{
    // Taken from the ANSI code page instead of the wide command line, the
    // umlaut would come back as "?" or as a single byte that is no UTF-8.
    const TProcessOutcome outcome = RunProgram({"exact", "--album", "T\xC3\xBCte"});
    EXPECT_EQ(outcome.Status, 1u);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "\"T\xC3\xBCte\" is an invalid integer.\n");
}

} // namespace

#endif
