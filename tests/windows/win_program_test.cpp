// The program itself, sammelbilder.exe, as a user starts and ends it.
#include "tests/windows/win_test_support.h"

#include "core/wide_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::wstring ProgramPath = Widen(SAMMELBILDER_WIN32_PATH);

// EnumWindows passes its callback a single value, so this carries the process to look for in and
// the window found out.
struct TFound {
    DWORD Process;
    HWND Window;
};

// Checks owner, class and visibility together, since the desktop's windows belong to many
// programs. Gives nullptr as long as no window fits, so a caller can ask again while the program
// starts.
HWND WindowOf(DWORD process)
{
    TFound found{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<TFound*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (owner == wanted.Process && std::wstring(name) == L"TForm1" && IsWindowVisible(window)) {
                wanted.Window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Window;
}

} // namespace

TEST(Win32Program, IsAWindowsProgramWithoutConsole)
{
    std::ifstream file(ProgramPath.c_str(), std::ios::binary);
    ASSERT_TRUE(file) << SAMMELBILDER_WIN32_PATH;
    IMAGE_DOS_HEADER dos{};
    file.read(reinterpret_cast<char*>(&dos), sizeof dos);
    // The DOS header at the start of the file holds the offset of the PE header.
    file.seekg(dos.e_lfanew);
    IMAGE_NT_HEADERS64 nt{};
    file.read(reinterpret_cast<char*>(&nt), sizeof nt);
    // Checked before the subsystem is read: after a wrong offset or a short read the other fields
    // would mean nothing.
    ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(Win32Program, SchliessenEndsItWithStatusZero)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces together as one argument. It is a variable because
    // CreateProcessW needs a command line it may write to.
    std::wstring commandLine = L"\"" + ProgramPath + L"\"";
    ASSERT_TRUE(CreateProcessW(ProgramPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process));
    WaitForInputIdle(process.hProcess, 20000);
    HWND window = nullptr;
    // An idle process need not show its window yet, so this asks up to 200 times with 50 ms
    // between, about 10 seconds in all.
    for (int tries = 0; tries < 200 && window == nullptr; ++tries) {
        window = WindowOf(process.dwProcessId);
        if (window == nullptr)
            Sleep(50);
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window), "Form1");
    const HWND schliessen = FindWindowExW(window, nullptr, L"BUTTON", L"Schließen");
    ASSERT_NE(schliessen, nullptr);
    Click(schliessen);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    // Starts at 99 so that a failed query cannot pass for status 0.
    DWORD status = 99;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    // If the wait timed out, the program is ended here so that it does not outlive the test.
    if (status == STILL_ACTIVE)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(Win32Program, FilePropertiesShowNameVersionAndPublisher)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(ProgramPath.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::string data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(ProgramPath.c_str(), 0, size, data.data()));
    // Gives an empty string when the entry is absent. VerQueryValueW returns a pointer into
    // `data`, so the text is copied out. The length includes the closing null: "Sammelbilder"
    // counts 13 and is cut to 12.
    const auto value = [&data](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
        if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
            return std::string();
        return Narrow(std::wstring(text, length > 0 ? length - 1 : 0));
    };
    EXPECT_EQ(value(L"ProductName"), "Sammelbilder");
    EXPECT_EQ(value(L"ProductVersion"), SAMMELBILDER_VERSION);
    EXPECT_EQ(value(L"CompanyName"), "The Sammelbilder developers");
    // And the icon the window and the shell show.
    const HMODULE program = LoadLibraryExW(ProgramPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
    FreeLibrary(program);
}
