// A program started as a child process that a test can kill at any moment
// with SIGKILL, for the tests that check what a killed writer leaves
// behind (POSIX only).
//
// The child's standard output is either thrown away together with its
// standard error, or read by the test through a pipe (standard error then
// stays the test's own). Destroying the object kills and reaps a child
// still running, so that no test leaves a process behind.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

enum class TChildOutput {
    Discarded,  // standard output and standard error to /dev/null
    Piped,      // standard output readable through Output()
};

class TChildProcess {
public:
    // Runs `program` with `arguments`, without a shell.
    TChildProcess(const std::string& program, std::vector<std::string> arguments, TChildOutput output)
    {
        int pipeEnds[2] = {-1, -1};
        if (output == TChildOutput::Piped && ::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output == TChildOutput::Piped) {
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&Pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (output == TChildOutput::Piped) {
            ::close(pipeEnds[1]);
            if (rc != 0)
                ::close(pipeEnds[0]);
        }
        if (rc != 0)
            throw std::runtime_error("posix_spawn");
        if (output == TChildOutput::Piped)
            Output_ = ::fdopen(pipeEnds[0], "r");
    }
    ~TChildProcess()
    {
        if (Pid_ > 0) {
            Kill();
            Wait();
        }
        if (Output_ != nullptr)
            std::fclose(Output_);
    }
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    void Kill() { ::kill(Pid_, SIGKILL); }

    // The exit status, or -1 after a signal.
    int Wait()
    {
        int status = 0;
        ::waitpid(Pid_, &status, 0);
        Pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The child's standard output when piped; nullptr otherwise.
    std::FILE* Output() const { return Output_; }

private:
    pid_t Pid_ = 0;
    std::FILE* Output_ = nullptr;
};
