#include "core/planning/plan_effort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Pictures of one weight, and how many of them the group lacks at the
// start for certain (no copy with the first collector, whose copies are
// given), or -1 when each one is lacking with the same chance.
struct TOdds {
    double Count = 0;
    double Weight = 1;
    double Lacking = -1;
};

std::vector<TOdds> OddsOf(const TPlanInput& input)
{
    std::vector<TOdds> odds;
    std::int64_t first = 0;
    const auto add = [&](std::int64_t count, double weight) {
        TOdds o{static_cast<double>(count), weight, -1};
        if (!input.StartCopies.empty()) {
            o.Lacking = 0;
            for (std::int64_t p = first; p < first + count; ++p)
                o.Lacking += input.StartCopies[static_cast<std::size_t>(p)] == 0 ? 1 : 0;
        }
        odds.push_back(o);
        first += count;
    };
    for (const TRareClass& rareClass : input.RareClasses)
        add(rareClass.Count, rareClass.Factor);
    if (input.AlbumSize > first)
        add(input.AlbumSize - first, 1.0);
    std::sort(odds.begin(), odds.end(),
              [](const TOdds& a, const TOdds& b) { return a.Weight > b.Weight; });
    return odds;
}

// The weight of the `count` heaviest pictures, one picture of odds
// `without` left out.
double Heaviest(const std::vector<TOdds>& odds, double count, std::size_t without)
{
    double weight = 0;
    for (std::size_t i = 0; i < odds.size() && count > 0; ++i) {
        const double available = odds[i].Count - (i == without ? 1 : 0);
        const double taken = std::min(available, count);
        weight += taken * odds[i].Weight;
        count -= taken;
    }
    return weight;
}

// A text of a count for a message: the whole number, rounded.
std::string Count(double value)
{
    if (value >= 1e18)
        return "mehr als 1000000000000000000";
    return std::to_string(std::llround(value));
}

}  // namespace

double EstimatedGroupPackets(const TPlanInput& input)
{
    const std::vector<TOdds> odds = OddsOf(input);
    const double packet = input.PacketSize;
    double total = 0;
    for (const TOdds& o : odds)
        total += o.Count * o.Weight;

    // The rate per packet of each odds: -ln(1 - chance), infinite for a
    // picture that is in every packet.
    std::vector<double> rates;
    for (std::size_t i = 0; i < odds.size(); ++i) {
        const double left = total - Heaviest(odds, packet - 1, i);
        const double chance = left > 0 ? std::min(1.0, packet * odds[i].Weight / left) : 1.0;
        rates.push_back(chance >= 1 ? std::numeric_limits<double>::infinity()
                                    : -std::log1p(-chance));
    }
    const double ownedShare = static_cast<double>(input.Owned) / input.AlbumSize;
    const double lacking = 1 - std::pow(ownedShare, input.Friends);
    if (input.StartCopies.empty() ? lacking <= 0
                                  : std::all_of(odds.begin(), odds.end(),
                                                [](const TOdds& o) { return o.Lacking == 0; }))
        return 0;

    // 1 - prod (1 - q e^{-r t})^n, the chance that some picture is still lacking.
    const auto open = [&](double t) {
        double logAllThere = 0;
        for (std::size_t i = 0; i < odds.size(); ++i) {
            const double missed = std::exp(-rates[i] * t);
            logAllThere += odds[i].Lacking >= 0 ? odds[i].Lacking * std::log1p(-missed)
                                                : odds[i].Count * std::log1p(-lacking * missed);
        }
        return -std::expm1(logAllThere);
    };
    double slowest = std::numeric_limits<double>::infinity();
    double fastest = 0;
    for (const double rate : rates) {
        if (std::isfinite(rate)) {
            slowest = std::min(slowest, rate);
            fastest = std::max(fastest, rate);
        }
    }
    if (!std::isfinite(slowest))
        return 1;  // every lacking picture is in the first packet

    // On a logarithmic grid from well before the fastest picture turns up
    // to well after the slowest one has.
    const double from = 1e-3 / fastest;
    const double to = (std::log(input.AlbumSize * 1.0) + 40) / slowest;
    constexpr int Steps = 4000;
    const double step = std::log(to / from) / Steps;
    double integral = from * open(from);
    double previous = open(from) * from;
    for (int k = 1; k <= Steps; ++k) {
        const double t = from * std::exp(step * k);
        const double current = open(t) * t;
        integral += 0.5 * (previous + current) * step;
        previous = current;
    }
    return std::max(1.0, integral);
}

void CheckSimulationEffort(const TPlanInput& input)
{
    const double packets = EstimatedGroupPackets(input);
    if (packets * input.PacketSize <= MaxDrawsPerRun)
        return;
    throw EPlanTooLong("Ein Durchlauf bräuchte im Mittel etwa " + Count(packets / input.Friends)
                       + " Tüten je Sammler; so lange kann die Simulation nicht rechnen");
}
