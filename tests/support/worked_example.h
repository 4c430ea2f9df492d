// The worked example that the simulation, the report, the window and the
// command-line companion are all checked against: 5 pictures, 2 per packet,
// 12 runs, seeded with 5489.
#pragma once

#include "core/simulation/simulation_types.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t WorkedExampleSeed = 5489;

inline const TSimulationInput WorkedExampleInput{5, 2, 12};

inline const TSimulationResult WorkedExampleResult{
    {0, 0, 0, 2, 1, 3, 3, 1, 1, 0, 0, 1}, 69, 5, 3};

inline const std::vector<std::string> WorkedExampleReport = {
    "3 Tüten: 2 mal",
    "4 Tüten: 1 mal",
    "5 Tüten: 3 mal",
    "6 Tüten: 3 mal",
    "7 Tüten: 1 mal",
    "8 Tüten: 1 mal",
    "11 Tüten: 1 mal",
    "",
    "5 Bilder pro Album",
    "2 Bilder pro Tüte",
    "12 Simulationsdurchgänge",
    "",
    "Im Mittel 6 Tüten bis Album voll",
    "Häufigster Wert: 5 Tüten (3-mal)",
};
