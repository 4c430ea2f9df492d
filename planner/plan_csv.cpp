/*
 * Builds the whole CSV text in memory from one finished plan and returns it as a string. Figures
 * go through the row lambda, which writes three fields; input rows have two fields and stop point
 * rows six, so those go straight to the stream. Fractional numbers pass through CsvNumber, so one
 * rule for decimals and trailing zeros holds throughout.
 */
#include "planner/plan_csv.h"

#include "planner/plan_inputs.h"
#include "core/text/decimal_text.h"

#include <cmath>
#include <sstream>

namespace {

constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* LineEnd = "\r\n";

std::string Percent(double probability)
{
    // Rounds to a whole percent: 0.975 is labelled "98 %". Plain truncation would go wrong on
    // values such as 0.29, where 0.29 * 100 is slightly below 29 in binary.
    return std::to_string(std::lround(probability * 100)) + " %";
}

} // namespace

std::string CsvNumber(double value)
{
    std::string text = DecimalText(value, 6);
    // Zeros are trimmed only behind a comma, otherwise "100" would shrink to "1". The comma also
    // ends the loop: "306,300000" becomes "306,3", and "5,000000" becomes "5," and then "5".
    if (text.find(',') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == ',')
            text.pop_back();
    }
    // A tiny negative value can be trimmed down to "-0", which is written without its sign.
    return text == "-0" ? "0" : text;
}

std::string ResultCsv(const TPlanOutcome& outcome)
{
    const TPlanResult& result = outcome.Result;
    const bool exact = result.Method == TPlanMethod::Exact;
    std::ostringstream csv;
    csv << ByteOrderMark;
    // Fields are written without quoting, so a name or value must hold no semicolon, quote or line
    // break.
    const auto row = [&csv](const std::string& name, const std::string& value,
                            const std::string& error = "") {
        csv << name << ';' << value << ';' << error << LineEnd;
    };
    // An exact answer gets an empty field here, not a zero. The figures and the stop point table
    // share this rule.
    const auto error = [exact](const TPlanMean& value) {
        return exact ? std::string() : CsvNumber(value.StandardError);
    };
    const auto mean = [&row, &error](const std::string& name, const TPlanMean& value) {
        row(name, CsvNumber(value.Mean), error(value));
    };

    csv << "Eingaben" << LineEnd;
    for (const TInputRow& input : InputRows(outcome)) {
        const std::string unit = input.Kind == TInputKind::Money ? " (€)" : "";
        // An input that was not given keeps its name and separator and has an empty value, which
        // sets it apart from a real 0.
        csv << input.Name << unit << ';'
            << (input.Kind == TInputKind::Word ? input.Word
                : input.Number                 ? CsvNumber(*input.Number)
                                               : std::string())
            << LineEnd;
    }
    csv << LineEnd;

    row("Kennzahl", "Wert", "Standardfehler");
    row("Methode", exact ? "exakt" : "Simulation");
    row("Halt bei fehlenden Bildern", std::to_string(result.StopAtMissing));
    mean("Tüten Mittel", result.Packets);
    row("Tüten Standardabweichung", CsvNumber(result.PacketsStandardDeviation));
    row("Tüten Median", CsvNumber(result.PacketsMedian));
    for (const TPlanQuantile& quantile : result.PacketsQuantiles)
        row("Tüten " + Percent(quantile.Probability), CsvNumber(quantile.Value));
    mean("Nachbestellte Bilder Mittel", result.Ordered);
    // The cost rows are left out altogether without prices, and the cheapest stop and the budget
    // chance need HasCost as well as their own condition.
    if (result.HasCost) {
        mean("Kosten Mittel (€)", result.Cost);
        row("Kosten Median (€)", CsvNumber(result.CostMedian));
        for (const TPlanQuantile& quantile : result.CostQuantiles)
            row("Kosten " + Percent(quantile.Probability) + " (€)", CsvNumber(quantile.Value));
        mean("Kosten ohne Nachbestellen Mittel (€)", result.CostWithoutOrdering);
        if (result.HasCheapestStop) {
            row("Günstigster Halt bei fehlenden Bildern", std::to_string(result.CheapestStopAtMissing));
            row("Ersparnis günstigster Halt (€)", CsvNumber(result.CheapestSaving));
        }
        if (result.BudgetProbability)
            row("Budget reicht Wahrscheinlichkeit", CsvNumber(*result.BudgetProbability));
    }
    row("Doppelte Mittel", CsvNumber(result.DuplicatesMean));
    row(outcome.Input.Friends > 1 ? "Noch gebrauchte Bilder der nächsten Tüte (Gruppe) Mittel"
                                  : "Neue Bilder der nächsten Tüte Mittel",
        CsvNumber(result.NextPacketNewMean));

    csv << LineEnd;
    csv << "Halt bei fehlenden Bildern;Tüten Mittel;Tüten Standardfehler;"
           "Nachbestellte Bilder Mittel;Kosten Mittel (€);Kosten Standardfehler (€)"
        << LineEnd;
    for (const TPlanStopPoint& point : result.StopPoints) {
        // Each row keeps the six columns of the heading above: without prices the last two stay
        // empty but their separators are still written.
        csv << point.StopAtMissing << ';' << CsvNumber(point.Packets.Mean) << ';'
            << error(point.Packets) << ';' << CsvNumber(point.Ordered.Mean) << ';'
            << (result.HasCost ? CsvNumber(point.Cost.Mean) : "") << ';'
            << (result.HasCost ? error(point.Cost) : "") << LineEnd;
    }
    return csv.str();
}
