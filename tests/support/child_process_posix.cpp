// The child process on POSIX systems: started with posix_spawn, killed with
// SIGKILL, reaped with waitpid.
#include "tests/support/child_process.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

struct TChildProcess::TImpl {
    // Above 0 only while there is a child not yet reaped; `Kill`, `Wait` and the destructor all go
    // by this.
    pid_t Pid = 0;
    int Status = -1;  // once reaped
};

TChildProcess::TChildProcess(const std::string& program, std::vector<std::string> arguments, TChildOutput output)
    : Impl_(std::make_unique<TImpl>())
{
    int pipeEnds[2] = {-1, -1};
    if (output == TChildOutput::Piped && ::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == TChildOutput::Piped) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        // If the child kept its copy of the read end, its writes would not fail once the test had
        // closed the stream.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // By convention a program finds its own name as the first argument. This comes before the
    // pointers are collected, because inserting may move the strings.
    arguments.insert(arguments.begin(), program);
    // The pointers lead into the strings of `arguments`, which must stay unchanged until the child
    // is started; the list ends with a null pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error number directly, and takes the program as a path without
    // searching PATH.
    const int rc = ::posix_spawn(&Impl_->Pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The test's copy of the write end must go in either case: while it is open, reading the pipe
    // never meets the end of the output.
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

TChildProcess::~TChildProcess()
{
    if (Impl_->Pid > 0) {
        Kill();
        Wait();
    }
    if (Output_ != nullptr)
        std::fclose(Output_);
}

void TChildProcess::Kill()
{
    // Once reaped, the number may belong to another process.
    if (Impl_->Pid > 0)
        ::kill(Impl_->Pid, SIGKILL);
}

int TChildProcess::Wait()
{
    // Waiting again gives the same status (waitpid(0) would wait for any child).
    if (Impl_->Pid > 0) {
        int status = 0;
        ::waitpid(Impl_->Pid, &status, 0);
        // Makes later calls of `Kill` and `Wait` leave the number alone.
        Impl_->Pid = 0;
        // Any death by signal gives -1, not only one from `Kill`. A child that had already exited
        // when the signal was sent keeps its exit status.
        Impl_->Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return Impl_->Status;
}
