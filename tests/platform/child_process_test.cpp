// The child process that the kill tests start: every argument reaches the
// child as it was given, whatever the platform makes of command lines; its
// output can be read to the end, after it ended or was killed; its status
// comes back, -1 after a kill.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ReadAll(std::FILE* stream)
{
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        text += static_cast<char>(c);
    return text;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(ChildProcess, EveryArgumentArrivesAsItWasGiven)
{
    // Each a trap for quoting on a command line: white space, quotes,
    // backslashes before a quote or at the end, nothing at all, UTF-8.
    const std::vector<std::string> arguments{
        "plain",
        "",
        "two words",
        "tab\there",
        "say \"hi\"",
        "\"",
        "C:\\Program Files\\",
        "back\\slash",
        "back\\\\\"quote",
        "ends\\",
        "ends in space\\\\",
        "Tüte Größe ✓",
        "a&b|c^d<e>f%PATH%",
        "",
    };
    TChildProcess child(SAMMELBILDER_ARGUMENTS_CHILD, arguments, TChildOutput::Piped);
    EXPECT_EQ(ReadAll(child.Output()), Lines(arguments));
    EXPECT_EQ(child.Wait(), 3);
}

TEST(ChildProcess, AKilledChildEndsWithoutStatusAndItsOutputEnds)
{
    TChildProcess child(SAMMELBILDER_ARGUMENTS_CHILD, {"--wait", "noch da"}, TChildOutput::Piped);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child.Output()), nullptr);
    EXPECT_STREQ(line, "--wait\n");
    child.Kill();
    EXPECT_EQ(child.Wait(), -1);
    // Nothing else holds the pipe's write end: it ends after the last line.
    EXPECT_EQ(ReadAll(child.Output()), "noch da\n");
}

TEST(ChildProcess, ADiscardedChildRunsToItsStatusAndOneStillRunningIsKilledWhenDestroyed)
{
    TChildProcess quick(SAMMELBILDER_ARGUMENTS_CHILD, {"x"}, TChildOutput::Discarded);
    EXPECT_EQ(quick.Output(), nullptr);
    EXPECT_EQ(quick.Wait(), 3);
    // A kill after the child ended leaves its status as it was.
    quick.Kill();
    EXPECT_EQ(quick.Wait(), 3);

    // Would hang the test if the destructor did not end it.
    TChildProcess waiting(SAMMELBILDER_ARGUMENTS_CHILD, {"--wait"}, TChildOutput::Discarded);
}

}  // namespace
