// Numbers in the German texts of the companion and the planner.
//
// Decimals are written with a decimal comma and without thousands
// separators, rounded with exact halves away from zero like the report's
// mean: 1042.3637 with two decimals is "1042,36". Machine formats (CSV,
// JSON) do not use these; they write a decimal point.
#pragma once

#include <string>

// `value` with `decimals` digits after the comma (none: no comma).
std::string DecimalText(double value, int decimals);

// A probability in percent with two decimals and " %": 0.80123 gives
// "80,12 %"; one less than 1e-12 below a half of the last digit counts as
// that half (0.99875 gives "99,88 %" even when computed a hair below). A probability above 0 that would read "0,00 %" reads
// "unter 0,01 %", and one that would read "100,00 %" while `complement`
// (the probability of the opposite) is above 0 reads "über 99,99 %".
std::string PercentText(double probability, double complement);
