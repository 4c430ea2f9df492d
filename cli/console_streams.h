// The companion's standard streams and arguments as each platform needs them.
//
// Everything the companion writes is UTF-8 with "\n" line ends, so the same
// command prints the same bytes into a file or a pipe on every platform. On
// Windows that takes three things:
// - standard output and standard error in binary mode, or the C runtime
//   turns each "\n" into "\r\n";
// - where a stream is a console, the text goes to the console as UTF-16
//   (WriteConsoleW), which shows umlauts and ß whatever the console's code
//   page is; the code page itself stays as the user set it;
// - the arguments are read as UTF-16 from the command line, not in the
//   ANSI code page, so that a text echoed in an error message stays intact.
// Elsewhere the streams and arguments are used as they are.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

// Sets up std::cout and std::cerr; call once at the start of main.
void PrepareStandardStreams();

// Whether standard error is a terminal (a console on Windows; the NUL
// device is a character device but no console).
bool StandardErrorIsTerminal();

// The arguments after the program name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

#ifdef _WIN32
// A stream buffer that hands UTF-8 text to a Windows console as UTF-16. A
// character whose bytes arrive in two parts is held back until it is whole;
// a sync that the console refuses fails, so the stream reports the error.
class TConsoleStreamBuf : public std::streambuf {
public:
    // `console` is a console output handle (a HANDLE).
    explicit TConsoleStreamBuf(void* console);
    ~TConsoleStreamBuf() override;
    TConsoleStreamBuf(const TConsoleStreamBuf&) = delete;
    TConsoleStreamBuf& operator=(const TConsoleStreamBuf&) = delete;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    // Writes every whole character of the buffer; keeps a trailing partial one.
    bool WriteWholeCharacters();

    void* Console_;
    char Buffer_[4096];
};
#endif
