/*
 * Takes the tick count straight from the Windows API.
 */
#include "core/simulation/tick_counter.h"

#include "core/windows_api.h"

std::uint32_t PlatformTickCount()
{
    return static_cast<std::uint32_t>(GetTickCount());
}
