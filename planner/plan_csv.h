// The planner's answer as a CSV file that a German spreadsheet opens as it
// is: UTF-8 with a byte-order mark, ";" between fields, a decimal comma,
// "\r\n" line ends.
//
// The file opens with the inputs ("Eingaben", one row per input, see
// plan_inputs.h), then after an empty line the figures ("Kennzahl;Wert;
// Standardfehler"; the standard error is empty for an exact answer), then
// after another empty line one row per stop point. Numbers carry at most
// six decimals and no thousands points, trailing zeros dropped ("306,3",
// "0,865741"), so that no binary rounding noise shows; every figure is per
// collector except where its name says otherwise.
#pragma once

#include "planner/plan_outcome.h"

#include <string>

std::string ResultCsv(const TPlanOutcome& outcome);

// A number as the CSV writes it: "306,3", "0", "-1,25".
std::string CsvNumber(double value);
