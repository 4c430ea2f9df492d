// A section's numbers as its codes write them: zeros in front up to the
// section's width ("ITA07" in a section written "ITA01-ITA18").
#pragma once

#include "core/collection/layout.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string SectionNumberText(const TLayoutSection& section, std::int64_t number)
{
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < section.Width)
        digits.insert(0, static_cast<std::size_t>(section.Width) - digits.size(), '0');
    return digits;
}
