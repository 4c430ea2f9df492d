// The command line that starts a Windows program with a list of arguments,
// for the tests that start children: CreateProcessW takes one line, which
// the child splits again (CommandLineToArgvW, the C runtime). Built so that
// every argument comes back as it was given: empty, with white space,
// quotes, backslashes before a quote or at the end, or beyond ASCII.
#pragma once

#include <string>
#include <vector>

// `program` and `arguments` (UTF-8) as one command line.
std::wstring WindowsCommandLine(const std::string& program, const std::vector<std::string>& arguments);
