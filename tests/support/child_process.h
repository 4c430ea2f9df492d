// A program started as a child process that a test can kill at any moment,
// as abruptly as a crash or a pulled plug (SIGKILL on POSIX systems,
// TerminateProcess on Windows), for the tests that check what a killed
// writer leaves behind. One implementation per platform:
// child_process_posix.cpp and child_process_windows.cpp.
//
// The child's standard output is either thrown away together with its
// standard error, or read by the test through a pipe (standard error then
// stays the test's own). Destroying the object kills and reaps a child
// still running, so that no test leaves a process behind.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

enum class TChildOutput {
    Discarded,  // standard output and standard error to the null device
    Piped,      // standard output readable through Output()
};

class TChildProcess {
public:
    // Runs `program` with `arguments` (UTF-8), without a shell: each
    // argument reaches the child as it is, with spaces, quotes or empty.
    TChildProcess(const std::string& program, std::vector<std::string> arguments, TChildOutput output);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Ends the child at once, without letting it clean up.
    void Kill();

    // Waits for the child to end: its exit status, or -1 after a kill.
    int Wait();

    // The child's standard output when piped; nullptr otherwise.
    std::FILE* Output() const { return Output_; }

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl_;
    std::FILE* Output_ = nullptr;
};
