#include "core/simulation/tick_counter.h"

#include <chrono>

std::uint32_t PlatformTickCount()
{
    // steady_clock is CLOCK_MONOTONIC here: time since boot, like GetTickCount.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(ms);
}
