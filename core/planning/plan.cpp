#include "core/planning/plan.h"

#include <cmath>

namespace {

std::string Text(std::int64_t value) { return std::to_string(value); }

bool IsMoney(const std::optional<double>& value)
{
    return !value || (std::isfinite(*value) && *value >= 0);
}

}  // namespace

std::vector<TPlanFieldError> ValidatePlanInput(const TPlanInput& input)
{
    std::vector<TPlanFieldError> errors;
    const auto add = [&](TPlanField field, std::string message, int rareIndex = -1) {
        errors.push_back({field, std::move(message), rareIndex});
    };
    const std::int32_t album = input.AlbumSize;
    const bool albumValid = album >= 1;
    if (!albumValid)
        add(TPlanField::AlbumSize, "Ein Album braucht mindestens 1 Bild");

    if (input.PacketSize < 1)
        add(TPlanField::PacketSize, "Eine Tüte braucht mindestens 1 Bild");
    else if (albumValid && input.PacketSize > album)
        add(TPlanField::PacketSize,
            "Eine Tüte kann höchstens so viele verschiedene Bilder enthalten wie das Album (" +
                Text(album) + ")");

    if (input.Owned < 0 || (albumValid && input.Owned > album))
        add(TPlanField::Owned, "Schon vorhandene Bilder: 0 bis " + Text(albumValid ? album : 0));

    if (input.Friends < 1 || input.Friends > MaxFriends)
        add(TPlanField::Friends, "Sammler, die tauschen: 1 bis " + Text(MaxFriends));

    std::int64_t rareTotal = 0;
    for (std::size_t i = 0; i < input.RareClasses.size(); ++i) {
        const TRareClass& rare = input.RareClasses[i];
        const int index = static_cast<int>(i);
        if (rare.Count < 1)
            add(TPlanField::RareClasses, "Eine Klasse seltener Bilder braucht mindestens 1 Bild",
                index);
        else
            rareTotal += rare.Count;
        if (!(std::isfinite(rare.Factor) && rare.Factor > 0 && rare.Factor <= 100))
            add(TPlanField::RareClasses, "Der Faktor muss über 0 und höchstens 100 sein", index);
    }
    if (albumValid && rareTotal > album)
        add(TPlanField::RareClasses,
            "Die Klassen seltener Bilder haben zusammen mehr Bilder als das Album (" +
                Text(rareTotal) + " von " + Text(album) + ")");

    const std::int32_t cap = input.OrderCap.value_or(albumValid ? album : 0);
    const bool capValid = cap >= 0 && (!albumValid || cap <= album);
    if (!capValid)
        add(TPlanField::OrderCap,
            "Höchstens nachbestellbar: 0 bis " + Text(albumValid ? album : 0) + " Bilder");
    if (input.OrderMode == TOrderMode::StopAt && input.StopAtMissing < 0)
        add(TPlanField::StopAtMissing, "Die Zahl der fehlenden Bilder darf nicht negativ sein");
    else if (input.OrderMode == TOrderMode::StopAt && capValid && input.StopAtMissing > cap)
        add(TPlanField::StopAtMissing,
            "Es können höchstens " + Text(cap) + " Bilder nachbestellt werden");

    const bool hasPrice = input.PacketPrice || input.OrderPrice || input.OrderFee;
    if (!IsMoney(input.PacketPrice))
        add(TPlanField::PacketPrice, "Der Preis einer Tüte muss 0 oder mehr sein");
    else if (input.OrderMode == TOrderMode::Cheapest && !hasPrice)
        add(TPlanField::PacketPrice, "Für den günstigsten Haltepunkt fehlen die Preise");
    if (!IsMoney(input.OrderPrice))
        add(TPlanField::OrderPrice, "Der Preis eines nachbestellten Bildes muss 0 oder mehr sein");
    if (!IsMoney(input.OrderFee))
        add(TPlanField::OrderFee, "Die Bestellgebühr muss 0 oder mehr sein");
    if (!IsMoney(input.Budget))
        add(TPlanField::Budget, "Das Budget muss 0 oder mehr sein");
    else if (input.Budget && !hasPrice)
        add(TPlanField::Budget, "Für das Budget fehlen die Preise");

    if (input.Runs < 1 || input.Runs > MaxPlanRuns)
        add(TPlanField::Runs, "Durchläufe: 1 bis " + Text(MaxPlanRuns));
    return errors;
}

TPlanResult ComputePlan(const TPlanInput& input, const TPlanControl& control)
{
    const std::vector<TPlanFieldError> errors = ValidatePlanInput(input);
    if (!errors.empty())
        throw EPlanInputError(errors.front().Field, errors.front().Message);
    (void)control;
    TPlanResult result;  // engines follow
    result.OrderCap = input.OrderCap.value_or(input.AlbumSize);
    return result;
}
