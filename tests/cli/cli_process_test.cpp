// The real program as a child process: its streams and exit statuses.
#include "core/address_sanitizer.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A directory of its own for one child's streams, removed with its files, so
// that tests running at the same time never share a file.
class TScratchDirectory {
public:
    TScratchDirectory()
    {
        std::string pattern = testing::TempDir() + "sammelbilder_cli_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            Path_ = pattern + "/";
    }
    ~TScratchDirectory()
    {
        if (Path_.empty())
            return;
        for (const char* name : {"out", "err"})
            std::remove((Path_ + name).c_str());
        rmdir(Path_.c_str());
    }
    TScratchDirectory(const TScratchDirectory&) = delete;
    TScratchDirectory& operator=(const TScratchDirectory&) = delete;

    bool Made() const { return !Path_.empty(); }
    std::string File(const char* name) const { return Path_ + name; }

private:
    std::string Path_;
};

// Runs the program through the shell with `arguments` (already quoted for
// the shell) after `prefix` (shell commands such as a ulimit); standard
// output goes to `stdoutPath` unless that is empty.
TOutcome RunProgram(const std::string& arguments, const std::string& prefix = "",
                    std::string stdoutPath = "")
{
    const TScratchDirectory directory;
    EXPECT_TRUE(directory.Made()) << "no scratch directory in " << testing::TempDir();
    const std::string errPath = directory.File("err");
    const bool captureOut = stdoutPath.empty();
    if (captureOut)
        stdoutPath = directory.File("out");
    const std::string command = prefix + "exec '" SAMMELBILDER_CLI_PATH "' " + arguments + " >'"
                                + stdoutPath + "' 2>'" + errPath + "' </dev/null";
    const int raw = std::system(command.c_str());
    TOutcome outcome;
    outcome.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (captureOut)
        outcome.Out = ReadFile(stdoutPath);
    outcome.Err = ReadFile(errPath);
    return outcome;
}

TEST(CliProcess, WorkedExampleOnStandardOutput)
{
    const TOutcome outcome = RunProgram(
        "--seed " + std::to_string(WorkedExampleSeed) + " --album "
        + std::to_string(WorkedExampleInput.AlbumSize) + " --packet "
        + std::to_string(WorkedExampleInput.PacketSize) + " --runs "
        + std::to_string(WorkedExampleInput.RunCount));
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Err, "") << "no progress when standard error is not a terminal";
    std::string report;
    for (const auto& line : WorkedExampleReport)
        report += line + '\n';
    EXPECT_EQ(outcome.Out, report);
}

TEST(CliProcess, ExitStatusesAndStreams)
{
    const TOutcome conversion = RunProgram("exact --album ''");
    EXPECT_EQ(conversion.Status, 1);
    EXPECT_EQ(conversion.Out, "");
    EXPECT_EQ(conversion.Err, "\"\" is an invalid integer.\n");

    const TOutcome usage = RunProgram("--seed");
    EXPECT_EQ(usage.Status, 2);
    EXPECT_EQ(usage.Out, "");
    EXPECT_NE(usage.Err.find("Usage: sammelbilder-cli simulate [OPTIONS]"), std::string::npos);

    const TOutcome help = RunProgram("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("exact"), std::string::npos);
}

TEST(CliProcess, UnwritableOutputIsAnError)
{
    for (const std::string arguments :
         {"exact --album 20 --packet 3", "--seed 1 --runs 10", "--help", "exact --help",
          "--version"}) {
        const TOutcome outcome = RunProgram(arguments, "", "/dev/full");
        EXPECT_EQ(outcome.Status, 1) << arguments;
        EXPECT_EQ(outcome.Err, "Die Ausgabe konnte nicht geschrieben werden.\n") << arguments;
    }
}

TEST(CliProcess, StorageThatCannotBeHadIsOutOfMemory)
{
#if defined(SAMMELBILDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    // A histogram of 2^31 - 1 slots needs 8 GiB; the child may have 1 GiB.
    // Status 99: the shell could not set that limit, so nothing is shown.
    // The exact law of 2^31 - 1 pictures, one per packet, would need about
    // 10^11 probabilities: it says so at once instead of working for days.
    for (const std::string arguments :
         {"--runs 2147483647", "exact --album 2147483647 --packet 1",
          "--album 2147483647 --runs 1", "plan --album 2147483647 --friends 2 --runs 1",
          "plan --album 200000000 --rare 1:2 --order-cap 5 --runs 1 --threads 1"}) {
        const TOutcome outcome = RunProgram(
            arguments, "ulimit -v 1048576 && [ \"$(ulimit -v)\" = 1048576 ] || exit 99; ");
        if (outcome.Status == 99)
            GTEST_SKIP() << "the shell cannot limit the address space to 1 GiB";
        EXPECT_EQ(outcome.Status, 1) << arguments;
        EXPECT_EQ(outcome.Out, "") << arguments;
        EXPECT_EQ(outcome.Err, "Out of memory.\n") << arguments;
    }
}

// Threads that cannot be had (each one's stack and arrays take address
// space) leave their work to fewer threads: the same output.
TEST(CliProcess, FewerThreadsWhenNoMoreCanBeHad)
{
#if defined(SAMMELBILDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    const std::string plan = "plan --friends 2 --album 50 --runs 20000 --seed 1 --threads ";
    const TOutcome alone = RunProgram(plan + "1");
    const TOutcome many = RunProgram(
        plan + "64", "ulimit -v 204800 && [ \"$(ulimit -v)\" = 204800 ] || exit 99; ");
    if (many.Status == 99)
        GTEST_SKIP() << "the shell cannot limit the address space to 200 MiB";
    EXPECT_EQ(alone.Status, 0) << alone.Err;
    EXPECT_EQ(many.Status, 0) << many.Err;
    EXPECT_EQ(many.Err, "");
    EXPECT_EQ(many.Out, alone.Out);
}

} // namespace
