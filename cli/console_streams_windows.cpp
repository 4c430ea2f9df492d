// The companion's standard streams and arguments on Windows: binary mode,
// UTF-16 for a console, the command line read in UTF-16.
#include "cli/console_streams.h"

#include "core/wide_text.h"
#include "core/windows_api.h"
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iostream>

namespace {

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The length of the partial UTF-8 character at the end of [data, data + size),
// 0 when the text ends with a whole character (or with a byte that can never
// become one, which the conversion replaces).
std::size_t PartialTail(const char* data, std::size_t size)
{
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const std::size_t needed = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

void Prepare(std::ostream& stream, FILE* file, DWORD handleId)
{
    const HANDLE handle = GetStdHandle(handleId);
    if (IsConsole(handle)) {
        // Never destroyed: the streams are flushed once more after main.
        stream.rdbuf(new TConsoleStreamBuf(handle));
    } else {
        std::fflush(file);
        _setmode(_fileno(file), _O_BINARY);
    }
}

} // namespace

TConsoleStreamBuf::TConsoleStreamBuf(void* console) : Console_(console)
{
    setp(Buffer_, Buffer_ + sizeof Buffer_);
}

TConsoleStreamBuf::~TConsoleStreamBuf()
{
    WriteWholeCharacters();
}

bool TConsoleStreamBuf::WriteWholeCharacters()
{
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t keep = PartialTail(pbase(), size);
    const std::wstring wide = Widen(std::string_view(pbase(), size - keep));
    bool written = true;
    for (std::size_t done = 0; written && done < wide.size();) {
        DWORD count = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        written = WriteConsoleW(static_cast<HANDLE>(Console_), wide.data() + done, chunk, &count,
                                nullptr) != 0
                  && count > 0;
        done += count;
    }
    std::memmove(Buffer_, pbase() + (size - keep), keep);
    setp(Buffer_, Buffer_ + sizeof Buffer_);
    pbump(static_cast<int>(keep));
    return written;
}

TConsoleStreamBuf::int_type TConsoleStreamBuf::overflow(int_type ch)
{
    if (!WriteWholeCharacters())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int TConsoleStreamBuf::sync()
{
    return WriteWholeCharacters() ? 0 : -1;
}

void PrepareStandardStreams()
{
    Prepare(std::cout, stdout, STD_OUTPUT_HANDLE);
    Prepare(std::cerr, stderr, STD_ERROR_HANDLE);
}

bool StandardErrorIsTerminal()
{
    return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}
