// UTF-8 (the core's texts and paths) to UTF-16 (the Windows API's) and
// back, for every part of the program that talks to Windows: the file
// layer, the console and the window. Windows only.
//
// Invalid sequences become U+FFFD either way; embedded NULs are kept.
#pragma once

#include <string>
#include <string_view>

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
