/*
 * Condenses a plan's inputs into short German lines, several related values to a line. Small
 * helpers word single values, and PlanPageInputLines joins them in a fixed order. The budget and
 * simulation lines appear only when they apply, while missing rare pictures or prices are stated
 * as "keine".
 */
#include "planner/plan_page_inputs.h"

#include "presentation/decimal_text.h"

namespace {

std::string Whole(double value)
{
    return DecimalText(value, 0);
}

std::string Euro(double value)
{
    return DecimalText(value, 2) + " €";
}

std::string Pictures(std::int32_t count)
{
    // Only a count of exactly 1 takes the singular; 0 gives "0 Bilder".
    return count == 1 ? "1 Bild" : Whole(count) + " Bilder";
}

std::string Factor(double factor)
{
    // Factors are typed with up to a few decimals; drop the zeros after them.
    std::string text = DecimalText(factor, 4);
    // The comma stops the loop, so zeros of the whole part survive: "2,5000" becomes "2,5" and
    // "10,0000" becomes "10," and then "10".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == ',')
        text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> PlanPageInputLines(const TPlanInput& input, bool simulated)
{
    std::vector<std::string> lines;
    lines.push_back("Album: " + Pictures(input.AlbumSize) + ", " + Whole(input.PacketSize) +
                    " pro Tüte, " + Whole(input.Owned) + " schon da");
    lines.push_back("Sammler, die tauschen: " + Whole(input.Friends));

    std::string rare = "Seltene Bilder: ";
    if (input.RareClasses.empty())
        rare += "keine";
    for (std::size_t i = 0; i < input.RareClasses.size(); ++i) {
        const TRareClass& rareClass = input.RareClasses[i];
        // The separator goes before each class but the first, as in "5 Bilder mit Faktor 2; 1 Bild
        // mit Faktor 3".
        rare += (i == 0 ? "" : "; ") + Pictures(rareClass.Count) + " mit Faktor " +
                Factor(rareClass.Factor);
    }
    lines.push_back(rare);

    // One given amount is enough for the full price line, and the others then read as 0. With only
    // a packet price of 1 the line is "Preise: Tüte 1,00 €, Bild 0,00 €, Versand 0,00 €".
    if (input.PacketPrice || input.OrderPrice || input.OrderFee) {
        lines.push_back("Preise: Tüte " + Euro(input.PacketPrice.value_or(0)) + ", Bild " +
                        Euro(input.OrderPrice.value_or(0)) + ", Versand " +
                        Euro(input.OrderFee.value_or(0)));
    } else {
        lines.push_back("Preise: keine");
    }
    if (input.Budget)
        lines.push_back("Budget: " + Euro(*input.Budget));

    // Holds its own leading comma and is empty without a cap, so it can be appended as it is. The
    // line for "nie" leaves it out, as a cap means nothing there.
    const std::string cap =
        input.OrderCap ? ", höchstens " + Pictures(*input.OrderCap) + " bestellbar" : "";
    switch (input.OrderMode) {
    case TOrderMode::None: lines.push_back("Nachbestellen: nie"); break;
    case TOrderMode::StopAt:
        lines.push_back("Nachbestellen: ab " + Whole(input.StopAtMissing) + " fehlenden" + cap);
        break;
    case TOrderMode::Cheapest:
        lines.push_back("Nachbestellen: am günstigsten" + cap);
        break;
    }

    // The caller says whether the plan was simulated; it is not worked out from `input` here, so
    // the flag must match how the result was obtained.
    if (simulated)
        lines.push_back("Simulation: " + Whole(static_cast<double>(input.Runs)) +
                        " Durchgänge, Startwert " + std::to_string(input.Seed));
    return lines;
}
