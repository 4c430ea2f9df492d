// Wording shared by the planner's text and the companion's `plan` text, so
// that both say the same thing in the same words.
//
// Counts agree in number ("1 Tüte", "2 Tüten", "1,50 Tüten"); whole
// counts have no decimals, a group's share two. A chance below 0,01 %,
// zero included, always reads "unter 0,01 %" (a simulation cannot tell a
// tiny chance from none). The plan sentence says where buying stops and
// what follows; the next-packet sentence says what it counts, which with
// friends is a figure of the whole group, not per collector.
#pragma once

#include "core/planning/plan.h"

#include <string>

// "1 Tüte", "320 Tüten", "324,54 Tüten".
std::string PacketCount(double packets);

// "1 Bild", "12 Bilder" for a whole count; "48,30 Bilder" otherwise.
std::string PictureCount(double pictures);

// "reicht 1 Tüte", "reichen 320 Tüten": the verb agrees with the count.
std::string PacketsSuffice(double packets);

// "12,34 %", "unter 0,01 %", "über 99,99 %".
std::string ChanceText(double probability);

// "Tüten kaufen, bis das Album voll ist" or "Tüten kaufen, bis höchstens
// 50 Bilder fehlen, dann diese nachbestellen"; with friends, per collector.
std::string PlanSentence(const TPlanResult& result);

// "Die nächste Tüte bringt im Mittel 1,88 neue Bilder" for one collector;
// with friends "Die nächste Tüte der Gruppe bringt im Mittel 4,24 noch
// gebrauchte Bilder (die noch nicht alle 4 Sammler haben)".
std::string NextPacketSentence(std::int32_t friends, double newMean);

// The budget's line, empty without a budget (or before its chance is
// known): "Das Budget von 300,00 € reicht mit 80,12 % Wahrscheinlichkeit";
// after money spent "Das restliche Budget von 50,00 € (von 150,00 €)
// reicht mit …"; once it is used up or overrun no chance but the money:
// "Budget von 150,00 € ist aufgebraucht: 150,00 € ausgegeben", "Budget
// von 150,00 € ist überschritten: 12073,20 € ausgegeben".
std::string BudgetSentence(const TPlanInput& input, const TPlanResult& result);
