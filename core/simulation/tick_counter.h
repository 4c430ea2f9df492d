// The millisecond tick counter that seeds each computation.
//
// `PlatformTickCount` is the platform's count of milliseconds since system
// start as an unsigned 32-bit number, wrapping after about 49.7 days:
// `GetTickCount` on Windows, the monotonic clock elsewhere. The only thing
// relied on is that two computations started at different times normally
// read different values.
#pragma once

#include <cstdint>

std::uint32_t PlatformTickCount();
