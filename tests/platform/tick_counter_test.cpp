// The tick counter reads the platform's millisecond clock: GetTickCount on
// Windows, the monotonic clock elsewhere.
#include "core/simulation/tick_counter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#ifdef _WIN32
#include "core/windows_api.h"
#else
#include <time.h>
#endif

namespace {

// The platform's own reading, taken independently of the code under test.
std::uint32_t ReferenceTicks()
{
#ifdef _WIN32
    return static_cast<std::uint32_t>(GetTickCount());
#else
    timespec now{};
    EXPECT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), 0);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u
                    + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
#endif
}

TEST(TickCounter, ReadsThePlatformClock)
{
    // Differences modulo 2^32, so that a wrap in between changes nothing.
    const std::uint32_t before = ReferenceTicks();
    const std::uint32_t reading = PlatformTickCount();
    const std::uint32_t after = ReferenceTicks();
    EXPECT_LE(static_cast<std::uint32_t>(reading - before),
              static_cast<std::uint32_t>(after - before))
        << "before " << before << ", reading " << reading << ", after " << after;
}

TEST(TickCounter, CountsMilliseconds)
{
    // 200 ms apart, the two readings differ by about that much; the lower
    // bound allows for GetTickCount's steps of up to 16 ms, the upper one
    // for a busy machine (a clock in microseconds or seconds fails both).
    const std::uint32_t first = PlatformTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::uint32_t second = PlatformTickCount();
    const std::uint32_t elapsed = second - first;
    EXPECT_GE(elapsed, 180u);
    EXPECT_LT(elapsed, 60000u);
}

} // namespace
