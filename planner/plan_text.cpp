/*
 * Turns a plan outcome into the lines of the results text, top to bottom: how it was computed, the
 * plan with its means, the spread, then cheapest stop and budget, duplicates and the next packet.
 * The small helpers fix how amounts, percentages and intervals read, so the same kind of figure
 * looks alike in every line. PlanLines writes the part about the plan itself, and ResultLines puts
 * the rest around it. Which lines appear depends on the result's flags, because an answer may come
 * without costs, without a cheapest stop or, for now, without its distribution.
 */
#include "planner/plan_text.h"

#include "presentation/plan_wording.h"

namespace {

// The mark of the lines a collector wants most: the mean and the 90 % line.
const std::string Marked = "► ";

std::string Euro(double value)
{
    return DecimalText(value, 2) + " €";
}

// Takes a fraction, not a percentage: 0.9 becomes "90 %".
std::string WholePercent(double probability)
{
    return DecimalText(probability * 100, 0) + " %";
}

// " ± x" for a simulated mean; nothing for an exact one, nor where the
// interval rounds to nothing at the decimals shown.
std::string Plusminus(const TPlanMean& mean, int decimals)
{
    // The test works on the rounded text. An interval of 0.004 at two decimals reads "0,00", holds
    // nothing but zeros and the comma, and is left out; 0.95 reads "0,95" and stays.
    const std::string interval = DecimalText(mean.Interval95(), decimals);
    if (mean.StandardError == 0 || interval.find_first_not_of("0,") == std::string::npos)
        return "";
    return " ± " + interval;
}

// "324,54 Tüten", "324,54 ± 0,95 Tüten"
std::string MeanPackets(const TPlanMean& mean)
{
    return DecimalText(mean.Mean, 2) + Plusminus(mean, 2) + " Tüten";
}

// "336,00 €", "336,00 ± 1,20 €"
std::string MeanEuro(const TPlanMean& mean)
{
    return DecimalText(mean.Mean, 2) + Plusminus(mean, 2) + " €";
}

// "1 fehlenden Bild", "12 fehlenden Bildern"
std::string AtMissing(std::int32_t count)
{
    // Worded to follow "bei", as in "bei 12 fehlenden Bildern"; the singular needs its own ending.
    return count == 1 ? "1 fehlenden Bild" : DecimalText(count, 0) + " fehlenden Bildern";
}

// The plan and what it takes on average, per collector and, with friends,
// for the whole group.
void PlanLines(const TPlanOutcome& outcome, std::vector<std::string>& lines)
{
    const TPlanResult& result = outcome.Result;
    const std::int32_t friends = outcome.Input.Friends;
    // A stop at 0 missing pictures leaves nothing to order, so the clauses about ordering are
    // dropped.
    const bool ordering = result.StopAtMissing > 0;
    lines.push_back("Plan: " + PlanSentence(result) +
                    (outcome.Input.OrderMode == TOrderMode::Cheapest ? " (der günstigste Halt)" : ""));

    // One sentence grows clause by clause. With ordering and prices it reads "► Im Mittel 60,00
    // Tüten, dann etwa 20,00 Bilder nachbestellen, zusammen 70,00 €"; without ordering the cost
    // follows as ", das sind 70,00 €".
    std::string mean = Marked + "Im Mittel " + MeanPackets(result.Packets);
    if (ordering)
        mean += ", dann etwa " + DecimalText(result.Ordered.Mean, 2) + Plusminus(result.Ordered, 2) +
                " Bilder nachbestellen";
    if (result.HasCost)
        mean += (ordering ? ", zusammen " : ", das sind ") + MeanEuro(result.Cost);
    lines.push_back(mean);
    if (friends > 1) {
        // The result holds means per collector, so the group's totals are those times the number
        // of friends: 100,25 packets for each of 4 make 401,00. The totals are given without an
        // interval.
        std::string group = "  für alle " + std::to_string(friends) + " zusammen: " +
                            DecimalText(result.Packets.Mean * friends, 2) + " Tüten";
        if (ordering)
            group += ", " + DecimalText(result.Ordered.Mean * friends, 2) + " Bilder nachbestellen";
        if (result.HasCost)
            group += ", " + Euro(result.Cost.Mean * friends);
        lines.push_back(group);
    }
}

} // namespace

std::vector<std::string> ResultLines(const TPlanOutcome& outcome)
{
    const TPlanInput& input = outcome.Input;
    const TPlanResult& result = outcome.Result;
    std::vector<std::string> lines;

    // Runs and starting value are named only for a simulation, together with the meaning of the ±
    // that its means may carry.
    if (result.Method == TPlanMethod::Exact)
        lines.push_back("Exakt berechnet");
    else
        lines.push_back("Simulation: " + DecimalText(static_cast<double>(result.Runs), 0) +
                        (result.Runs == 1 ? " Durchgang" : " Durchgänge") + ", Startwert " +
                        std::to_string(result.Seed) +
                        " (± gibt den Bereich, in dem der wahre Wert mit 95 % liegt)");
    if (input.Friends > 1)
        lines.push_back(std::to_string(input.Friends) +
                        " Sammler tauschen; alle Zahlen gelten pro Sammler, außer denen „für alle " +
                        std::to_string(input.Friends) + " zusammen“ und „der Gruppe“");
    lines.push_back("");

    PlanLines(outcome, lines);
    // A first answer may hold the means alone. This line then takes the place of standard
    // deviation and median, so the reader knows that more is coming.
    if (!result.HasDistribution) {
        lines.push_back("Standardabweichung, Median und Quantile werden noch berechnet …");
    } else {
        lines.push_back("Standardabweichung: " + DecimalText(result.PacketsStandardDeviation, 2) +
                        " Tüten");
        lines.push_back("Median: " + PacketCount(result.PacketsMedian) +
                        (result.HasCost ? ", " + Euro(result.CostMedian) : ""));
    }
    // The mark goes by position, not by probability: whichever quantile comes first in the list
    // gets it, so the order of the list matters.
    for (std::size_t i = 0; i < result.PacketsQuantiles.size(); ++i) {
        const TPlanQuantile& quantile = result.PacketsQuantiles[i];
        std::string line = (i == 0 ? Marked : "") + "Mit " + WholePercent(quantile.Probability) +
                           " Wahrscheinlichkeit " + PacketsSuffice(quantile.Value);
        // Costs are paired with packets by index. The bounds check leaves the cost out where the
        // cost list is the shorter one.
        if (result.HasCost && i < result.CostQuantiles.size())
            line += " bzw. " + Euro(result.CostQuantiles[i].Value);
        lines.push_back(line);
    }

    const std::string budget = BudgetSentence(input, result);
    // An empty budget sentence means there is nothing to say. The blank line is added only when at
    // least one line of this block follows, so no double gap appears.
    if (result.HasCost && (result.HasCheapestStop || !budget.empty())) {
        lines.push_back("");
        if (result.HasCheapestStop) {
            lines.push_back("Günstigster Halt: bei " + AtMissing(result.CheapestStopAtMissing) +
                            " (höchstens " + std::to_string(result.OrderCap) + " bestellbar)");
            lines.push_back("Er spart im Mittel " + Euro(result.CheapestSaving) +
                            " gegenüber nur Tüten kaufen, was im Mittel " +
                            MeanEuro(result.CostWithoutOrdering) + " kostet");
        }
        if (!budget.empty())
            lines.push_back(budget);
    }
    lines.push_back("");
    lines.push_back("Doppelte am Ende: im Mittel " + DecimalText(result.DuplicatesMean, 1) +
                    " Bilder");
    // Gets the number of friends as well, since this figure speaks of the group and not of one
    // collector.
    lines.push_back(NextPacketSentence(input.Friends, result.NextPacketNewMean));
    return lines;
}
