// The test of rarity with Boost.Math's default promotion of double to long
// double: the reference for the program's own figures, which keep double.
#pragma once

#include "core/forecast/rarity_test.h"

TRarityReport PromotedTestRarity(const std::vector<TRaritySectionInput>& sections, std::int64_t packets);
std::string PromotedRarityText(const TRarityReport& report);
