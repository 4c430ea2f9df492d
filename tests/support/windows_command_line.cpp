#include "tests/support/windows_command_line.h"

#include "core/wide_text.h"

namespace {

// Appends `argument` so that CommandLineToArgvW and the C runtime read it
// back unchanged: quoted when it is empty or holds white space or a quote;
// inside the quotes a quote is escaped with a backslash, and backslashes
// count double only right before a quote (their own or the closing one).
void AppendArgument(std::wstring& line, const std::wstring& argument)
{
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

}  // namespace

std::wstring WindowsCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::wstring line;
    AppendArgument(line, Widen(program));
    for (const std::string& argument : arguments)
        AppendArgument(line, Widen(argument));
    return line;
}
