#include "core/planning/plan_effort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Pictures of one weight.
struct TOdds {
    double Count = 0;
    double Weight = 1;
};

std::vector<TOdds> OddsOf(const TPlanInput& input)
{
    std::vector<TOdds> odds;
    double rare = 0;
    for (const TRareClass& rareClass : input.RareClasses) {
        odds.push_back({static_cast<double>(rareClass.Count), rareClass.Factor});
        rare += rareClass.Count;
    }
    if (input.AlbumSize > rare)
        odds.push_back({input.AlbumSize - rare, 1.0});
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
    if (lacking <= 0)
        return 0;

    // 1 - prod (1 - q e^{-r t})^n, the chance that some picture is still lacking.
    const auto open = [&](double t) {
        double logAllThere = 0;
        for (std::size_t i = 0; i < odds.size(); ++i)
            logAllThere += odds[i].Count * std::log1p(-lacking * std::exp(-rates[i] * t));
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
