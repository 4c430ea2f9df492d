// The test of rarity built once more as Boost.Math computes by default,
// with double promoted to long double inside its distributions, under other
// names, to compare the program's figures (which keep double, as long
// double is slow software arithmetic in WebAssembly) with.
#include "tests/core/forecast/rarity_promoted.h"

#define TestRarity PromotedTestRarity
#define MorePacketsNeeded PromotedMorePacketsNeeded
#define MorePacketsFor PromotedMorePacketsFor
#define RarityText PromotedRarityText
#define AdjustForTests PromotedAdjustForTests
#define VerdictWord PromotedVerdictWord
#include "core/forecast/rarity_test.cpp"
#include "core/forecast/rarity_text.cpp"
