/*
 * Decides in one place which inputs an export names, in what order and under which German label.
 * InputRows builds the rows, InputLines turns each into text according to its Kind, and InputText
 * adds a heading and an indent. A row added in InputRows therefore shows up in the other two
 * without further work.
 */
#include "planner/plan_inputs.h"

#include "core/planning/german_number.h"

namespace {

TInputRow Whole(const std::string& name, std::optional<double> value)
{
    return {name, TInputKind::Whole, value, {}};
}

TInputRow Money(const std::string& name, std::optional<double> value)
{
    return {name, TInputKind::Money, value, {}};
}

TInputRow Word(const std::string& name, const std::string& word)
{
    return {name, TInputKind::Word, std::nullopt, word};
}

// The words depend on the mode; StopAtMissing is read only for StopAt, so a leftover value in
// another mode never shows. The return behind the switch covers a value outside the enumerators.
std::string Ordering(const TPlanInput& input)
{
    switch (input.OrderMode) {
    case TOrderMode::None: return "nie";
    case TOrderMode::StopAt:
        return "wenn höchstens " + GermanWholeText(input.StopAtMissing) + " Bilder fehlen";
    case TOrderMode::Cheapest: return "beim günstigsten Halt";
    }
    return {};
}

} // namespace

std::vector<TInputRow> InputRows(const TPlanOutcome& outcome)
{
    const TPlanInput& input = outcome.Input;
    std::vector<TInputRow> rows = {
        Whole("Bilder im Album", input.AlbumSize),
        Whole("Verschiedene Bilder pro Tüte", input.PacketSize),
        Whole("Schon da je Sammler", input.Owned),
        Whole("Sammler, die tauschen", input.Friends),
    };
    for (std::size_t i = 0; i < input.RareClasses.size(); ++i) {
        // Classes are numbered from 1, so index 0 gives "Seltene Bilder 1: Anzahl" and "Seltene
        // Bilder 1: Faktor".
        const std::string name = "Seltene Bilder " + std::to_string(i + 1);
        rows.push_back(Whole(name + ": Anzahl", input.RareClasses[i].Count));
        rows.push_back({name + ": Faktor", TInputKind::Decimal, input.RareClasses[i].Factor, {}});
    }
    // The optional amounts are passed on as they are: a missing price stays a row without a number
    // and does not turn into 0.
    rows.push_back(Money("Preis je Tüte", input.PacketPrice));
    rows.push_back(Money("Preis je nachbestelltes Bild", input.OrderPrice));
    rows.push_back(Money("Versand je Bestellung", input.OrderFee));
    rows.push_back(Money("Budget je Sammler", input.Budget));
    rows.push_back(Word("Nachbestellen", Ordering(input)));
    // No cap is a statement of its own, so it becomes a word row; an empty number would read
    // "keine Angabe" in InputLines.
    if (input.OrderCap)
        rows.push_back(Whole("Höchstens nachbestellbar je Sammler", *input.OrderCap));
    else
        rows.push_back(Word("Höchstens nachbestellbar je Sammler", "das ganze Album"));
    if (outcome.Result.Method == TPlanMethod::Simulation) {
        rows.push_back(Whole("Durchgänge", static_cast<double>(outcome.Result.Runs)));
        // The seed travels as text to keep every digit whatever its size, since a double holds all
        // whole numbers exactly only up to 2^53.
        rows.push_back(Word("Startwert", std::to_string(outcome.Result.Seed)));
    }
    return rows;
}

std::vector<std::string> InputLines(const TPlanOutcome& outcome)
{
    std::vector<std::string> lines;
    for (const TInputRow& row : InputRows(outcome)) {
        std::string value = row.Word;
        if (row.Kind != TInputKind::Word) {
            // The test for a missing number has to come first, because the branches below
            // dereference the optional.
            if (!row.Number)
                value = "keine Angabe";
            else if (row.Kind == TInputKind::Whole)
                value = GermanWholeText(static_cast<std::int64_t>(*row.Number));
            else if (row.Kind == TInputKind::Money)
                value = GermanNumberText(*row.Number, 2) + " €";
            else
                value = GermanNumberText(*row.Number, 0);
        }
        lines.push_back(row.Name + ": " + value);
    }
    return lines;
}

std::string InputText(const TPlanOutcome& outcome)
{
    std::string text = "Eingaben:\n";
    for (const std::string& line : InputLines(outcome))
        text += "  " + line + '\n';
    return text + '\n';
}
