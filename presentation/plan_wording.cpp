/*
 * Builds the German sentences about a buying plan from its numbers. The small helpers settle
 * decimals and singular or plural, and the sentence functions join their results, so a count reads
 * alike wherever it appears.
 */
#include "presentation/plan_wording.h"

#include "core/text/decimal_text.h"

#include <cmath>

namespace {

// Infinity counts as whole, NaN does not.
bool IsWhole(double value)
{
    return std::nearbyint(value) == value;
}

std::string Count(double value)
{
    // 320 gives "320", 1.5 gives "1,50".
    return DecimalText(value, IsWhole(value) ? 0 : 2);
}

} // namespace

std::string PacketCount(double packets)
{
    return Count(packets) + (packets == 1 ? " Tüte" : " Tüten");
}

std::string PictureCount(double pictures)
{
    return Count(pictures) + (pictures == 1 ? " Bild" : " Bilder");
}

std::string PacketsSuffice(double packets)
{
    return (packets == 1 ? "reicht " : "reichen ") + PacketCount(packets);
}

std::string ChanceText(double probability)
{
    // The comparison is made on the finished text, so the rounding in PercentText decides what
    // counts as too small, and a change to its format must be matched here.
    const std::string text = PercentText(probability, 1 - probability);
    return text == "0,00 %" ? "unter 0,01 %" : text;
}

std::string PlanSentence(const TPlanResult& result)
{
    // With no picture left to order, the part about reordering would make no sense.
    if (result.StopAtMissing == 0)
        return "Tüten kaufen, bis das Album voll ist";
    return "Tüten kaufen, bis höchstens " + PictureCount(result.StopAtMissing)
           + (result.StopAtMissing == 1 ? " fehlt" : " fehlen") + ", dann diese nachbestellen";
}

std::string NextPacketSentence(std::int32_t friends, double newMean)
{
    // Zero friends, like one, gives the wording for a single collector.
    if (friends <= 1)
        return "Die nächste Tüte bringt im Mittel " + DecimalText(newMean, 2) + " neue Bilder";
    return "Die nächste Tüte der Gruppe bringt im Mittel " + DecimalText(newMean, 2)
           + " noch gebrauchte Bilder (die noch nicht alle " + std::to_string(friends)
           + " Sammler haben)";
}

std::string BudgetSentence(const TPlanInput& input, const TPlanResult& result)
{
    const auto euros = [](double value) { return DecimalText(value, 2) + " €"; };
    // The stand depends on the input alone; the result is read only while money is left. Every
    // break leads to the empty text at the end.
    switch (BudgetStandOf(input)) {
    case TBudgetStand::None: break;
    case TBudgetStand::Left:
        if (!result.BudgetProbability)
            break;
        // With nothing spent the remaining and the full budget are equal, so one amount is enough.
        // With 100 of 150 spent, the other sentence names 50,00 € and 150,00 €.
        if (input.BudgetSpent == 0)
            return "Das Budget von " + euros(*input.Budget) + " reicht mit " + ChanceText(*result.BudgetProbability)
                   + " Wahrscheinlichkeit";
        return "Das restliche Budget von " + euros(*input.Budget - input.BudgetSpent) + " (von "
               + euros(*input.Budget) + ") reicht mit " + ChanceText(*result.BudgetProbability)
               + " Wahrscheinlichkeit";
    case TBudgetStand::UsedUp:
        return "Budget von " + euros(*input.Budget) + " ist aufgebraucht: " + euros(input.BudgetSpent)
               + " ausgegeben";
    case TBudgetStand::Overrun:
        return "Budget von " + euros(*input.Budget) + " ist überschritten: " + euros(input.BudgetSpent)
               + " ausgegeben";
    }
    return "";
}
