#include "planner/plan_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string Packets(double value)
{
    // Whole packets read as such; a group's packets shared out do not.
    return std::nearbyint(value) == value ? DecimalText(value, 0) : DecimalText(value, 2);
}

std::string Euro(double value)
{
    return DecimalText(value, 2) + " €";
}

std::string Percent(double probability)
{
    return PercentText(probability, 1 - probability);
}

std::string WholePercent(double probability)
{
    return DecimalText(probability * 100, 0) + " %";
}

// " (± x)" for a simulated mean, nothing for an exact one.
std::string Plusminus(const TPlanMean& mean, int decimals)
{
    if (mean.StandardError == 0)
        return "";
    return " (± " + DecimalText(mean.Interval95(), decimals) + ")";
}

// "1 Bild", "12 Bilder"
std::string Pictures(std::int32_t count)
{
    return count == 1 ? "1 Bild" : DecimalText(count, 0) + " Bilder";
}

// "1 fehlenden Bild", "12 fehlenden Bildern"
std::string AtMissing(std::int32_t count)
{
    return count == 1 ? "1 fehlenden Bild" : DecimalText(count, 0) + " fehlenden Bildern";
}

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

std::vector<std::string> ResultLines(const TPlanOutcome& outcome)
{
    const TPlanInput& input = outcome.Input;
    const TPlanResult& result = outcome.Result;
    std::vector<std::string> lines;

    if (result.Method == TPlanMethod::Exact)
        lines.push_back("Exakt berechnet");
    else
        lines.push_back("Simulation: " + DecimalText(static_cast<double>(result.Runs), 0) +
                        " Durchgänge, Startwert " + std::to_string(result.Seed) +
                        " (± gibt den Bereich, in dem der wahre Wert mit 95 % liegt)");
    if (input.Friends > 1)
        lines.push_back(std::to_string(input.Friends) +
                        " Sammler tauschen; alle Zahlen gelten pro Sammler");
    lines.push_back("");

    std::string mean = "Im Mittel " + DecimalText(result.Packets.Mean, 2) + " Tüten" +
                       Plusminus(result.Packets, 2);
    if (result.HasCost)
        mean += ", " + Euro(result.Cost.Mean) + Plusminus(result.Cost, 2);
    lines.push_back(mean);
    if (!result.HasDistribution)
        lines.push_back("Standardabweichung, Median und Quantile werden noch berechnet …");
    if (result.HasDistribution)
        lines.push_back("Standardabweichung: " + DecimalText(result.PacketsStandardDeviation, 2) +
                        " Tüten");
    if (result.HasDistribution)
        lines.push_back("Median: " + Packets(result.PacketsMedian) + " Tüten" +
                        (result.HasCost ? ", " + Euro(result.CostMedian) : ""));
    for (std::size_t i = 0; i < result.PacketsQuantiles.size(); ++i) {
        const TPlanQuantile& quantile = result.PacketsQuantiles[i];
        std::string line = "Mit " + WholePercent(quantile.Probability) +
                           " Wahrscheinlichkeit reichen " + Packets(quantile.Value) + " Tüten";
        if (result.HasCost && i < result.CostQuantiles.size())
            line += " bzw. " + Euro(result.CostQuantiles[i].Value);
        lines.push_back(line);
    }
    lines.push_back("");

    if (input.OrderMode == TOrderMode::None) {
        lines.push_back("Ohne Nachbestellen: Tüten kaufen, bis das Album voll ist");
    } else {
        lines.push_back("Tüten kaufen, bis höchstens " + Pictures(result.StopAtMissing) +
                        " fehlen, dann im Mittel " + DecimalText(result.Ordered.Mean, 2) +
                        " Bilder" + Plusminus(result.Ordered, 2) + " nachbestellen");
    }
    if (result.HasCost) {
        if (result.HasCheapestStop) {
            lines.push_back("Günstigster Halt: bei " + AtMissing(result.CheapestStopAtMissing) +
                            " (höchstens " + std::to_string(result.OrderCap) + " bestellbar)");
            lines.push_back("Er spart im Mittel " + Euro(result.CheapestSaving) +
                            " gegenüber nur Tüten kaufen (" + Euro(result.CostWithoutOrdering.Mean) +
                            Plusminus(result.CostWithoutOrdering, 2) + ")");
        }
        if (result.BudgetProbability && input.Budget)
            lines.push_back("Das Budget von " + Euro(*input.Budget) + " reicht mit " +
                            Percent(*result.BudgetProbability) + " Wahrscheinlichkeit");
    }
    lines.push_back("");
    lines.push_back("Doppelte am Ende: im Mittel " + DecimalText(result.DuplicatesMean, 1) +
                    " Bilder");
    lines.push_back("Die nächste Tüte bringt im Mittel " +
                    DecimalText(result.NextPacketNewMean, 2) + " neue Bilder");
    return lines;
}

std::string ResultCsv(const TPlanOutcome& outcome)
{
    const TPlanResult& result = outcome.Result;
    std::ostringstream csv;
    const auto row = [&csv](const std::string& name, const std::string& value,
                            const std::string& error = "") {
        csv << name << ',' << value << ',' << error << "\r\n";
    };
    const auto mean = [&row](const std::string& name, const TPlanMean& value) {
        row(name, Number(value.Mean), Number(value.StandardError));
    };

    row("Kennzahl", "Wert", "Standardfehler");
    row("Methode", result.Method == TPlanMethod::Exact ? "exakt" : "Simulation");
    row("Durchgänge", std::to_string(result.Runs));
    row("Startwert", std::to_string(result.Seed));
    row("Sammler", std::to_string(outcome.Input.Friends));
    row("Halt bei fehlenden Bildern", std::to_string(result.StopAtMissing));
    mean("Tüten Mittel", result.Packets);
    row("Tüten Standardabweichung", Number(result.PacketsStandardDeviation));
    row("Tüten Median", Number(result.PacketsMedian));
    for (const TPlanQuantile& quantile : result.PacketsQuantiles)
        row("Tüten " + std::to_string(std::lround(quantile.Probability * 100)) + " %", Number(quantile.Value));
    mean("Nachbestellte Bilder Mittel", result.Ordered);
    if (result.HasCost) {
        mean("Kosten Mittel", result.Cost);
        row("Kosten Median", Number(result.CostMedian));
        for (const TPlanQuantile& quantile : result.CostQuantiles)
            row("Kosten " + std::to_string(std::lround(quantile.Probability * 100)) + " %", Number(quantile.Value));
        mean("Kosten ohne Nachbestellen Mittel", result.CostWithoutOrdering);
        if (result.HasCheapestStop) {
            row("Günstigster Halt bei fehlenden Bildern", std::to_string(result.CheapestStopAtMissing));
            row("Ersparnis günstigster Halt", Number(result.CheapestSaving));
        }
        if (result.BudgetProbability)
            row("Budget reicht Wahrscheinlichkeit", Number(*result.BudgetProbability));
    }
    row("Doppelte Mittel", Number(result.DuplicatesMean));
    row("Neue Bilder nächste Tüte Mittel", Number(result.NextPacketNewMean));

    csv << "\r\n";
    csv << "Halt bei fehlenden Bildern,Tüten Mittel,Tüten Standardfehler,"
           "Nachbestellte Bilder Mittel,Kosten Mittel,Kosten Standardfehler\r\n";
    for (const TPlanStopPoint& point : result.StopPoints) {
        csv << point.StopAtMissing << ',' << Number(point.Packets.Mean) << ','
            << Number(point.Packets.StandardError) << ',' << Number(point.Ordered.Mean) << ','
            << (result.HasCost ? Number(point.Cost.Mean) : "") << ','
            << (result.HasCost ? Number(point.Cost.StandardError) : "") << "\r\n";
    }
    return csv.str();
}
