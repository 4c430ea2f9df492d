// The text report of one computation.
//
// `WriteReport` replaces the memo's lines with, in order: one line
// "n Tüten: c mal" for every non-zero histogram slot n in ascending order, an
// empty line, the three inputs, an empty line, the mean number of packets
// and the most frequent one. Numbers are plain decimal digits with a "-"
// when negative, whatever the locale; the mean is rounded to a whole number
// with exact halves away from zero (1044.5 gives 1045, 2.5 gives 3).
//
// With `RunCount` 0 the mean is 0 / 0: the memo keeps the five lines up to
// the second empty line and "Invalid floating point operation" is thrown.
#pragma once

#include "presentation/memo_lines.h"
#include "core/simulation/simulation_types.h"

#include <cstdint>
#include <string>

void ClearReport(TMemoLines& memo);
void WriteReport(TMemoLines& memo, const TSimulationInput& input, const TSimulationResult& result);

// `total` / `count` rounded to the nearest whole number, halves away from
// zero, computed exactly. Throws like a floating-point division for
// `count` 0: EInvalidOp for 0 / 0, EZeroDivide otherwise.
std::int64_t RoundedMean(std::int64_t total, std::int32_t count);
