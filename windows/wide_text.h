// UTF-8 (the core's texts) to UTF-16 (the Windows API's) and back.
//
// Invalid sequences become U+FFFD either way; embedded NULs are kept.
#pragma once

#include <string>

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
