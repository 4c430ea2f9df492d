/*
 * Turns a user's actions into messages and a window's contents into UTF-8 strings that tests can
 * compare. Typing, keys and clicks are posted, so they wait until the caller runs a message loop.
 * LinesOf and FileLines produce lines of the same form, so a memo can be compared with a stored
 * report.
 */
#include "tests/windows/win_test_support.h"

#include "core/wide_text.h"
#include "windows/win_form.h"

#include <cstdio>
#include <fstream>

void TypeInto(HWND control, const std::wstring& text)
{
    for (const wchar_t ch : text)
        PostMessageW(control, WM_CHAR, ch, 1);
}

namespace {

constexpr LPARAM EnterScanCode = LPARAM{0x1C} << 16;

} // namespace

void EnterDown(HWND control, bool repeat)
{
    // Bit 30 says that the key was already down, which marks a repeat.
    PostMessageW(control, WM_KEYDOWN, VK_RETURN, 1 | EnterScanCode | (repeat ? LPARAM{1} << 30 : 0));
}

void EnterUp(HWND control)
{
    PostMessageW(control, WM_KEYUP, VK_RETURN,
                 1 | EnterScanCode | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void Click(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

std::string TextOf(HWND control)
{
    return Narrow(WindowText(control));
}

std::vector<std::string> LinesOf(HWND memo)
{
    const std::string text = TextOf(memo);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" and "b": after the last break start equals the size, so no empty line
    // follows.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<TChartPoint> PointsOfReport(const std::vector<std::string>& report)
{
    std::vector<TChartPoint> points;
    for (const std::string& line : report) {
        long packets = 0, runs = 0;
        char rest[8] = {};
        // "3 Tüten: 2 mal" gives the point (3, 2); the report's other lines fail to match and are
        // skipped.
        if (std::sscanf(line.c_str(), "%ld Tüten: %ld %7s", &packets, &runs, rest) == 3
            && std::string(rest) == "mal")
            points.push_back({static_cast<double>(packets), static_cast<double>(runs)});
    }
    return points;
}

void HoldShift(bool held)
{
    BYTE keys[256];
    // Reads all keys first, so that only Shift changes; 0x80 marks a key as down.
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    keys[VK_LSHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}
