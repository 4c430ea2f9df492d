// The companion's text on a Windows console: UTF-8 arrives as the right
// characters whatever the console's code page, also when a character's bytes
// are written in two parts; a console that refuses the text is an error.
#ifdef _WIN32

#include "cli/console_streams.h"

#include <gtest/gtest.h>

#include "core/windows_api.h"

#include <ostream>
#include <string>

namespace {

// The characters of a row of the screen buffer, without the blanks after them.
std::wstring ReadRow(HANDLE console, SHORT row)
{
    std::wstring text(60, L'\0');
    DWORD read = 0;
    EXPECT_NE(ReadConsoleOutputCharacterW(console, text.data(), 60, COORD{0, row}, &read), 0);
    text.resize(read);
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

TEST(ConsoleStreams, UmlautsReachTheConsoleAsCharacters)
{
    // A screen buffer of its own, so the test neither scrolls nor changes
    // what the terminal shows. Without a console (ctest gives the tests
    // files, not a console) there is nothing to write to.
    const HANDLE console = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no console attached; scripts/test-windows.sh runs this test in a terminal";

    // A code page that cannot show "ü" or "ä" as these bytes: the text must
    // not depend on it.
    const UINT codePage = GetConsoleOutputCP();
    SetConsoleOutputCP(437);
    {
        TConsoleStreamBuf buffer(console);
        std::ostream stream(&buffer);
        const std::string text = "3 T\xC3\xBCten: 2 mal\nH\xC3\xA4ufigster Wert: 5 T\xC3\xBCten\n";
        // One byte at a time, each flushed: every umlaut arrives in two parts.
        for (const char byte : text)
            stream << byte << std::flush;
        EXPECT_TRUE(stream.good());
    }
    SetConsoleOutputCP(codePage);

    EXPECT_EQ(ReadRow(console, 0), L"3 T\u00FCten: 2 mal");
    EXPECT_EQ(ReadRow(console, 1), L"H\u00E4ufigster Wert: 5 T\u00FCten");
    CloseHandle(console);
}

TEST(ConsoleStreams, ARefusedWriteFailsTheStream)
{
    // A handle that is no console: WriteConsoleW refuses it.
    TConsoleStreamBuf buffer(INVALID_HANDLE_VALUE);
    std::ostream stream(&buffer);
    stream << "5 Bilder pro Album\n" << std::flush;
    EXPECT_TRUE(stream.bad());
}

} // namespace

#endif
