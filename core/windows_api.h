// The Windows API for the few files that call it, included one way
// everywhere: without the min/max macros that would break std::min and
// std::max, and without the rarely used parts that slow the build. Only to
// be included under _WIN32.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
