// Tick sources for tests: the seed a computation stores becomes a chosen
// number instead of the clock's reading.
#pragma once

#include "core/simulation/random_source.h"

#include <cstdint>
#include <memory>
#include <vector>

// Always reads `value`.
inline TRandomSource::TTickSource FixedTick(std::uint32_t value)
{
    return [value] { return value; };
}

// Reads the values in turn, the last one again once they are used up.
inline TRandomSource::TTickSource TickSequence(std::vector<std::uint32_t> values)
{
    auto state = std::make_shared<std::pair<std::vector<std::uint32_t>, std::size_t>>(
        std::move(values), 0);
    return [state] {
        auto& [readings, next] = *state;
        const std::uint32_t value = readings[next];
        if (next + 1 < readings.size())
            ++next;
        return value;
    };
}
