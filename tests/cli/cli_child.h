// The real companion as a child process, started without a shell so that
// any bytes can be passed as arguments: its exit status (or the signal that
// ended it), standard output and standard error. A watchdog alarm ends a
// child that would hang, so that a hang fails the test instead of stalling
// it; as root the child can run as the unprivileged user "nobody", for
// whom permissions hold.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct TChildOutcome {
    int Status = -1;  // the exit status; -N when signal N ended it
    std::string Out;
    std::string Err;
};

struct TChildOptions {
    std::string Input;            // standard input
    bool AsNobody = false;        // as root: run as uid/gid 65534
    unsigned WatchdogSeconds = 30;
};

inline std::string ChildFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Runs `sammelbilder-cli ARGS...`; the streams pass through files in a
// folder of the child's own.
inline TChildOutcome RunChild(const std::vector<std::string>& args, const TChildOptions& options = {})
{
    std::string folder = (std::filesystem::temp_directory_path() / "sammelbilder-child-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        ADD_FAILURE() << "no folder for the child's streams";
        return {};
    }
    const std::string in = folder + "/in";
    const std::string out = folder + "/out";
    const std::string err = folder + "/err";
    std::ofstream(in, std::ios::binary) << options.Input;
    std::string program = SAMMELBILDER_CLI_PATH;
    if (options.AsNobody && RunningAsRoot()) {
        // A copy that "nobody" can reach wherever the build tree lies.
        ::chmod(folder.c_str(), 0755);
        const std::string copy = folder + "/sammelbilder-cli";
        std::error_code error;
        std::filesystem::copy_file(program, copy, error);
        EXPECT_FALSE(error) << error.message();
        ::chmod(copy.c_str(), 0755);
        program = copy;
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
            ::_exit(126);
        if (options.AsNobody && RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::alarm(options.WatchdogSeconds);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    TChildOutcome outcome;
    outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    outcome.Out = ChildFileText(out);
    outcome.Err = ChildFileText(err);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return outcome;
}
