// The real program as a child process: its streams and exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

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

// Runs the program through the shell with `arguments` (already quoted for
// the shell) after `prefix` (shell commands such as a ulimit); standard
// output goes to `stdoutPath` unless that is empty.
TOutcome RunProgram(const std::string& arguments, const std::string& prefix = "",
                    std::string stdoutPath = "")
{
    const std::string directory = testing::TempDir();
    const std::string errPath = directory + "sammelbilder_cli_err.txt";
    const bool captureOut = stdoutPath.empty();
    if (captureOut)
        stdoutPath = directory + "sammelbilder_cli_out.txt";
    const std::string command = prefix + "'" SAMMELBILDER_CLI_PATH "' " + arguments + " >'"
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
    const TOutcome outcome = RunProgram("--seed 5489 --album 5 --packet 2 --runs 12");
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Err, "") << "no progress when standard error is not a terminal";
    EXPECT_EQ(outcome.Out,
              "3 T\xC3\xBCten: 2 mal\n4 T\xC3\xBCten: 1 mal\n5 T\xC3\xBCten: 3 mal\n"
              "6 T\xC3\xBCten: 3 mal\n7 T\xC3\xBCten: 1 mal\n8 T\xC3\xBCten: 1 mal\n"
              "11 T\xC3\xBCten: 1 mal\n\n5 Bilder pro Album\n2 Bilder pro T\xC3\xBCte\n"
              "12 Simulationsdurchg\xC3\xA4nge\n\nIm Mittel 6 T\xC3\xBCten bis Album voll\n"
              "H\xC3\xA4ufigster Wert: 5 T\xC3\xBCten (3-mal)\n");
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
    const TOutcome outcome = RunProgram("exact --album 20 --packet 3", "", "/dev/full");
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "Die Ausgabe konnte nicht geschrieben werden.\n");
}

TEST(CliProcess, StorageThatCannotBeHadIsOutOfMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    // A histogram of 2^31 - 1 slots needs 8 GiB; the child may have 1 GiB.
    const TOutcome outcome = RunProgram("--runs 2147483647", "ulimit -v 1048576; ");
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "Out of memory.\n");
}

} // namespace
