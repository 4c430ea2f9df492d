// The inputs of a finished plan as named rows, for the exports: the CSV
// file and the copied text both open with them, so that a figure never
// travels without the input it answers.
//
// Rows come in the order of the window's fields; a price that was not
// given has an empty row; runs and seed appear only for a simulation (an
// exact answer does not depend on them).
#pragma once

#include "planner/plan_outcome.h"

#include <optional>
#include <string>
#include <vector>

enum class TInputKind { Whole, Decimal, Money, Word };

struct TInputRow {
    std::string Name;             // German, without a unit
    TInputKind Kind = TInputKind::Word;
    std::optional<double> Number; // the value of a number row; none: not given
    std::string Word;             // the value of a word row
};

std::vector<TInputRow> InputRows(const TPlanOutcome& outcome);

// One line per row ("Budget je Sammler: 1.000,00 €"), for the printed page.
std::vector<std::string> InputLines(const TPlanOutcome& outcome);
// "Eingaben:" and one line per row ("Budget je Sammler: 1.000,00 €"), each
// ending with a line break, then an empty line.
std::string InputText(const TPlanOutcome& outcome);
