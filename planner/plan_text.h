// The planner's answers as German text lines and as CSV.
//
// Text: decimals with a comma and without thousands separators, rounded
// with halves away from zero; money with " €"; a simulated mean with its
// 95 % interval ("± …"). Every figure is per
// collector. CSV: one row per figure ("Kennzahl,Wert,Standardfehler"), then
// after an empty line one row per stop point, with decimal points and full
// precision, so that a program reads back exactly the numbers computed.
#pragma once

#include "planner/plan_outcome.h"
#include "presentation/decimal_text.h"

#include <string>
#include <vector>

std::vector<std::string> ResultLines(const TPlanOutcome& outcome);
std::string ResultCsv(const TPlanOutcome& outcome);
