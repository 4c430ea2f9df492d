/*
 * Checks a plan's input, picks the engine that computes it and turns that engine's raw output into
 * the figures of a TPlanResult. ComputePlan is the path through it all: ValidatePlanInput, then
 * one engine, then FinishPlan, which relies on the ranges that the validation established. An
 * engine hands over a mean per stop point and a weighted law of outcomes for the whole group;
 * FinishPlan divides by the number of friends and reads median, quantiles, charts and the budget's
 * chance from that law. Throughout, a stop point's number of missing pictures is also its index in
 * the vector of stop points.
 */
#include "core/planning/plan.h"
#include "core/planning/plan_engines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::string Text(std::int64_t value) { return std::to_string(value); }

// An amount not given passes, as it counts as 0 later. The test for finite values is needed
// because infinity would pass the comparison with 0.
bool IsMoney(const std::optional<double>& value)
{
    return !value || (std::isfinite(*value) && *value >= 0);
}

// Whole cents, as money is shown; in doubles, as a budget may be huge.
double Cents(double euros)
{
    // Rounding before comparing hides binary fractions: 0.1 + 0.2 and 0.3 differ as doubles, but
    // both give 30 cents.
    return std::round(euros * 100);
}

}  // namespace

TBudgetStand BudgetStandOf(const TPlanInput& input)
{
    if (!input.Budget)
        return TBudgetStand::None;
    // With nothing spent even a budget of 0 counts as Left, so its chance is still computed.
    // Otherwise the cents decide: 49.996 spent of 50 rounds to 5000 on both sides and is UsedUp,
    // not Left.
    if (input.BudgetSpent == 0 || Cents(input.BudgetSpent) < Cents(*input.Budget))
        return TBudgetStand::Left;
    return Cents(input.BudgetSpent) == Cents(*input.Budget) ? TBudgetStand::UsedUp : TBudgetStand::Overrun;
}

std::vector<TPlanFieldError> ValidatePlanInput(const TPlanInput& input)
{
    // Problems are collected instead of stopping at the first. ComputePlan reports the front one,
    // so the order of the checks decides which message its caller gets.
    std::vector<TPlanFieldError> errors;
    const auto add = [&](TPlanField field, std::string message, int rareIndex = -1) {
        errors.push_back({field, std::move(message), rareIndex});
    };
    const std::int32_t album = input.AlbumSize;
    // Limits that depend on the album are tested only when the album size itself is valid, so that
    // one wrong size does not bring up further messages about fields that may be right.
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

    // The test of albumValid must come before the cast: a negative size would turn into a huge
    // unsigned number.
    if (!input.StartCopies.empty() && albumValid
        && input.StartCopies.size() != static_cast<std::size_t>(album))
        add(TPlanField::Owned, "Der Bestand muss für jedes der " + Text(album)
                                   + " Bilder angegeben sein, nicht für "
                                   + Text(static_cast<std::int64_t>(input.StartCopies.size())));

    if (input.Friends < 1 || input.Friends > MaxFriends)
        add(TPlanField::Friends, "Sammler, die tauschen: 1 bis " + Text(MaxFriends));

    // Summed in 64 bits, as several 32-bit counts together could overflow. Counts below 1 are left
    // out, so a negative one cannot hide that the others exceed the album.
    std::int64_t rareTotal = 0;
    for (std::size_t i = 0; i < input.RareClasses.size(); ++i) {
        const TRareClass& rare = input.RareClasses[i];
        const int index = static_cast<int>(i);
        if (rare.Count < 1)
            add(TPlanField::RareClasses, "Eine Klasse seltener Bilder braucht mindestens 1 Bild",
                index);
        else
            rareTotal += rare.Count;
        // A class can get this error as well as the one for its count, both with the same index.
        // Written as a negated range, so that NaN fails too.
        if (!(std::isfinite(rare.Factor) && rare.Factor > 0 && rare.Factor <= 100))
            add(TPlanField::RareClasses, "Der Faktor muss über 0 und höchstens 100 sein", index);
    }
    if (albumValid && rareTotal > album)
        add(TPlanField::RareClasses,
            "Die Klassen seltener Bilder haben zusammen mehr Bilder als das Album (" +
                Text(rareTotal) + " von " + Text(album) + ")");

    const std::int32_t cap = input.OrderCap.value_or(albumValid ? album : 0);
    // Without a valid album there is no upper limit to compare with, and only the sign of the cap
    // is checked.
    const bool capValid = cap >= 0 && (!albumValid || cap <= album);
    if (!capValid)
        add(TPlanField::OrderCap,
            "Höchstens nachbestellbar: 0 bis " + Text(albumValid ? album : 0) + " Bilder");
    // Outside the mode StopAt the field is ignored, whatever it holds. The upper limit is tested
    // only against a valid cap, since the message quotes it.
    if (input.OrderMode == TOrderMode::StopAt && input.StopAtMissing < 0)
        add(TPlanField::StopAtMissing, "Die Zahl der fehlenden Bilder darf nicht negativ sein");
    else if (input.OrderMode == TOrderMode::StopAt && capValid && input.StopAtMissing > cap)
        add(TPlanField::StopAtMissing,
            "Es können höchstens " + Text(cap) + " Bilder nachbestellt werden");

    const bool hasPrice = HasPrices(input);
    if (!IsMoney(input.PacketPrice))
        add(TPlanField::PacketPrice, "Der Preis einer Tüte muss 0 oder mehr sein");
    else if (input.OrderMode == TOrderMode::Cheapest && !hasPrice)
        add(TPlanField::PacketPrice, "Für den günstigsten Haltepunkt fehlen die Preise");
    if (!IsMoney(input.OrderPrice))
        add(TPlanField::OrderPrice, "Der Preis eines nachbestellten Bildes muss 0 oder mehr sein");
    if (!IsMoney(input.OrderFee))
        add(TPlanField::OrderFee, "Die Bestellgebühr muss 0 oder mehr sein");
    // At most one problem of the budget is reported. The money spent is checked even when no
    // budget is given.
    if (!IsMoney(input.Budget))
        add(TPlanField::Budget, "Das Budget muss 0 oder mehr sein");
    else if (input.Budget && !hasPrice)
        add(TPlanField::Budget, "Für das Budget fehlen die Preise");
    else if (!IsMoney(input.BudgetSpent))
        add(TPlanField::Budget, "Das ausgegebene Geld muss 0 oder mehr sein");

    // Checked even where the exact law applies and the number of runs goes unused.
    if (input.Runs < 1 || input.Runs > MaxPlanRuns)
        add(TPlanField::Runs, "Durchläufe: 1 bis " + Text(MaxPlanRuns));
    return errors;
}

std::int32_t EffectiveCap(const TPlanInput& input)
{
    return input.OrderCap.value_or(input.AlbumSize);
}

// Asks whether a price is given, not whether it is above 0: a packet price of 0 still switches the
// cost figures on.
bool HasPrices(const TPlanInput& input)
{
    return input.PacketPrice || input.OrderPrice || input.OrderFee;
}

// The StopAt number is passed through unchecked; ValidatePlanInput has to have held it within 0 ..
// cap.
std::int32_t ChooseStop(const TPlanInput& input, const std::vector<TPlanStopPoint>& stopPoints)
{
    switch (input.OrderMode) {
    case TOrderMode::None:
        return 0;
    case TOrderMode::StopAt:
        return input.StopAtMissing;
    case TOrderMode::Cheapest:
        break;
    }
    return CheapestStop(stopPoints);
}

// Returns an index, which equals the number missing only because the points are in order from 0.
// An empty vector gives 0 as well.
std::int32_t CheapestStop(const std::vector<TPlanStopPoint>& stopPoints)
{
    // On a tie, within rounding, the smaller stop point: fewer pictures
    // left to the publisher.
    std::size_t best = 0;
    // A later point wins only if it undercuts the best so far by more than the margin. At a best
    // cost of 200 the margin is 2e-10: 199.99 wins, a difference of 1e-10 does not. The floor of
    // 1.0 keeps a margin for costs near 0.
    for (std::size_t s = 1; s < stopPoints.size(); ++s) {
        const double bestCost = stopPoints[best].Cost.Mean;
        if (stopPoints[s].Cost.Mean < bestCost - 1e-12 * std::max(1.0, std::fabs(bestCost)))
            best = s;
    }
    return static_cast<std::int32_t>(best);
}

// Takes totals of the group and returns euros per collector, so the fee too is shared. With 100
// packets at 1, 4 copies at 0.50, a fee of 3 and 2 friends: (100 + 2 + 3) / 2 = 52.50. Without
// missing copies the fee falls away.
double OutcomeCost(const TPlanInput& input, std::int64_t groupPackets, std::int64_t missingCopies)
{
    const double cost = input.PacketPrice.value_or(0) * static_cast<double>(groupPackets)
                        + input.OrderPrice.value_or(0) * static_cast<double>(missingCopies)
                        + (missingCopies > 0 ? input.OrderFee.value_or(0) : 0.0);
    return cost / input.Friends;
}

// Classes with a factor of exactly 1 are no obstacle, as their pictures are as likely as ordinary
// ones. Three or more friends always lead to the simulation.
bool ExactApplies(const TPlanInput& input)
{
    return (input.Friends == 1 || (input.Friends == 2 && PairExactFits(input)))
           && input.StartCopies.empty()
           && std::all_of(input.RareClasses.begin(), input.RareClasses.end(),
                          [](const TRareClass& rare) { return rare.Factor == 1; });
}

namespace {

constexpr double Certainties[] = {0.90, 0.95, 0.99};
// A chart needs no more points than this along the probability.
constexpr double ChartStep = 1.0 / 2000;

// Weights need not sum to 1: TDistribution divides by their total or scales by it, so counts of
// runs and probabilities both work.
struct TValued {
    double Value = 0;
    double Weight = 0;
};

// The distribution of `values` (sorted here): quantiles as the smallest
// value whose cumulative probability reaches q, and the chart's points.
struct TDistribution {
    std::vector<TValued> Values;
    double Total = 0;

    explicit TDistribution(std::vector<TValued> values) : Values(std::move(values))
    {
        // Quantile, AtMost and Chart all depend on the ascending order. The stable sort keeps
        // equal values in the order of the law, so the floating-point sums come out the same each
        // time.
        std::stable_sort(Values.begin(), Values.end(),
                         [](const TValued& a, const TValued& b) { return a.Value < b.Value; });
        for (const TValued& v : Values)
            Total += v.Weight;
    }

    double Quantile(double q) const
    {
        // A hair below q, so that 90 of 100 runs count as 90 %.
        const double target = q * Total * (1 - 1e-12);
        double sum = 0;
        for (const TValued& v : Values) {
            sum += v.Weight;
            if (sum >= target)
                return v.Value;
        }
        // An empty law, as ReportMeans passes it, gives 0.
        return Values.empty() ? 0 : Values.back().Value;
    }

    double AtMost(double limit) const
    {
        double sum = 0;
        for (const TValued& v : Values) {
            if (v.Value > limit)
                break;
            sum += v.Weight;
        }
        // The guard avoids 0 / 0 for an empty law; the limit of 1 takes off rounding errors.
        return Total > 0 ? std::min(1.0, sum / Total) : 0;
    }

    std::vector<TPlanCumulativePoint> Chart() const
    {
        std::vector<TPlanCumulativePoint> points;
        double sum = 0;
        for (std::size_t i = 0; i < Values.size(); ++i) {
            sum += Values[i].Weight;
            // Equal values form one step, so a point is due only after the last of them, when the
            // sum holds the whole probability of that value.
            const bool lastOfValue = i + 1 == Values.size() || Values[i + 1].Value != Values[i].Value;
            if (!lastOfValue)
                continue;
            const double probability = std::min(1.0, sum / Total);
            const bool last = i + 1 == Values.size();
            // The distance is measured from the last point kept, so small steps add up: with steps
            // of 0.0002 every third one is kept. The points kept are exact; only those between
            // them are missing.
            if (points.empty() || last || probability - points.back().Probability >= ChartStep)
                points.push_back({Values[i].Value, probability});
        }
        return points;
    }

    std::vector<TPlanQuantile> Quantiles() const
    {
        std::vector<TPlanQuantile> quantiles;
        for (const double q : Certainties)
            quantiles.push_back({q, Quantile(q)});
        return quantiles;
    }
};

// The fewest packets per collector, on average, that can reach stop point
// s: every packet brings at most PacketSize of the copies still needed.
// With Owned different pictures each collector lacks the same number at
// the start, so the packets are whole; from copies known only as a mean,
// only the mean itself bounds them.
double FewestPackets(const TPlanInput& input, const TEngineOutput& engine, std::int32_t s)
{
    const double friends = input.Friends;
    if (engine.StartMissing)
        return std::max(0.0, friends * (*engine.StartMissing - s)) / input.PacketSize / friends;
    // In 64 bits, as friends times pictures can exceed 32 bits.
    const std::int64_t needed =
        input.Friends * (static_cast<std::int64_t>(input.AlbumSize) - input.Owned - s);
    if (needed <= 0)
        return 0;
    // Rounded up to whole packets of the group, not of each collector. For 2 friends, 980
    // pictures, none owned, s = 4 and packets of 7: 1952 copies need 279 packets, so 139.5 each.
    const std::int64_t packets = (needed + input.PacketSize - 1) / input.PacketSize;
    return static_cast<double>(packets) / friends;
}

// Means summed from many terms can stray past what is possible by a
// rounding error; they are put back at the limit that they passed.
void KeepWithinRange(const TPlanInput& input, TEngineOutput& engine)
{
    for (TPlanStopPoint& point : engine.StopPoints) {
        point.Packets.Mean =
            std::max(point.Packets.Mean, FewestPackets(input, engine, point.StopAtMissing));
        point.Ordered.Mean = std::clamp(point.Ordered.Mean, 0.0,
                                        static_cast<double>(point.StopAtMissing));
        point.Cost.Mean = std::max(point.Cost.Mean, 0.0);
    }
}

}  // namespace

TPlanResult FinishPlan(const TPlanInput& input, TEngineOutput engine)
{
    // Has to run before any mean is copied or compared below, or the result and its stop points
    // could disagree.
    KeepWithinRange(input, engine);
    const double friends = input.Friends;
    TPlanResult result;
    result.Method = engine.Method;
    result.Runs = engine.Runs;
    result.Seed = input.Seed;
    result.StopAtMissing = engine.StopAtMissing;
    result.OrderCap = EffectiveCap(input);

    // A stop point outside the engine's list throws here; past this line the list is known not to
    // be empty, which front() below needs.
    const TPlanStopPoint& used = engine.StopPoints.at(static_cast<std::size_t>(engine.StopAtMissing));
    result.Packets = used.Packets;
    result.Ordered = used.Ordered;

    std::vector<TValued> packets;
    std::vector<TValued> costs;
    double weight = 0, sum = 0, squares = 0;
    for (const TPlanOutcome& outcome : engine.Law) {
        const double perCollector = static_cast<double>(outcome.GroupPackets) / friends;
        packets.push_back({perCollector, outcome.Weight});
        costs.push_back({OutcomeCost(input, outcome.GroupPackets, outcome.MissingCopies),
                         outcome.Weight});
        weight += outcome.Weight;
        sum += outcome.Weight * perCollector;
    }
    const double lawMean = weight > 0 ? sum / weight : 0;
    // A second pass around the law's own mean, not around used.Packets.Mean, which KeepWithinRange
    // may have moved.
    for (const TPlanOutcome& outcome : engine.Law) {
        const double d = static_cast<double>(outcome.GroupPackets) / friends - lawMean;
        squares += outcome.Weight * d * d;
    }
    // A sample's deviation divides by runs - 1; the exact law's by its total.
    const double divisor = engine.Method == TPlanMethod::Simulation ? weight - 1 : weight;
    // A single simulated run gives the divisor 0 and an empty law 0 or -1; the deviation is then
    // 0.
    result.PacketsStandardDeviation = divisor > 0 ? std::sqrt(squares / divisor) : 0;

    const TDistribution packetLaw(std::move(packets));
    result.PacketsMedian = packetLaw.Quantile(0.5);
    result.PacketsQuantiles = packetLaw.Quantiles();
    result.DoneByPackets = packetLaw.Chart();

    result.HasCost = HasPrices(input);
    if (result.HasCost) {
        const TDistribution costLaw(std::move(costs));
        result.Cost = used.Cost;
        result.CostMedian = costLaw.Quantile(0.5);
        result.CostQuantiles = costLaw.Quantiles();
        result.DoneByCost = costLaw.Chart();
        result.CostWithoutOrdering = engine.StopPoints.front().Cost;
        // Left also implies that Budget is set, so it can be dereferenced. In the other cases the
        // probability stays empty, which differs from a chance of 0.
        if (BudgetStandOf(input) == TBudgetStand::Left) {
            const double left = *input.Budget - input.BudgetSpent;
            // The margin lets a cost that equals the money left count as within it despite
            // rounding. The added 1e-12 still works when nothing is left, where the relative part
            // is 0.
            result.BudgetProbability = costLaw.AtMost(left * (1 + 1e-12) + 1e-12);
        }
        result.CheapestStopAtMissing = CheapestStop(engine.StopPoints);
        result.CheapestSaving =
            result.CostWithoutOrdering.Mean
            - engine.StopPoints[static_cast<std::size_t>(result.CheapestStopAtMissing)].Cost.Mean;
        result.HasCheapestStop =
            input.OrderPrice || input.OrderFee || input.OrderMode != TOrderMode::None;
    }

    const double album = input.AlbumSize;
    const double owned = input.Owned;
    // Every picture bought beyond the copies still needed is a duplicate.
    const double startMissing = engine.StartMissing.value_or(album - owned);
    // Packets of 7 with a mean of 150 bring 1050 pictures; with 980 missing at the start and 20
    // ordered, 960 were of use and 90 are duplicates.
    result.DuplicatesMean =
        std::max(0.0, input.PacketSize * result.Packets.Mean - startMissing + result.Ordered.Mean);
    // A picture is of no more use only if all K collectors hold it. With 490 of 980 owned, 2
    // friends and packets of 7: 7 * (1 - 0.25) = 5.25.
    result.NextPacketNewMean = engine.NextPacketNew.value_or(
        input.PacketSize * (1 - std::pow(owned / album, friends)));
    // Moved last, because `used` and the cost figures above read the engine's vector.
    result.StopPoints = std::move(engine.StopPoints);
    return result;
}

void ReportMeans(const TPlanInput& input, const TPlanControl& control, const TEngineOutput& engine)
{
    if (!control.MeansReady)
        return;
    // Copies everything but the law, leaving the engine's output intact for the final result.
    // FinishPlan then works on an empty law, which yields empty charts.
    TEngineOutput means;
    means.Method = engine.Method;
    means.Runs = engine.Runs;
    means.StopPoints = engine.StopPoints;
    means.StopAtMissing = engine.StopAtMissing;
    means.StartMissing = engine.StartMissing;
    means.NextPacketNew = engine.NextPacketNew;
    TPlanResult result = FinishPlan(input, std::move(means));
    result.HasDistribution = false;
    result.PacketsStandardDeviation = 0;
    result.PacketsMedian = 0;
    result.PacketsQuantiles.clear();
    result.CostMedian = 0;
    result.CostQuantiles.clear();
    // The empty law gave a chance of 0 here, which would read as a real answer.
    result.BudgetProbability.reset();
    control.MeansReady(result);
}

TPlanResult ComputePlan(const TPlanInput& input, const TPlanControl& control)
{
    const std::vector<TPlanFieldError> errors = ValidatePlanInput(input);
    if (!errors.empty())
        throw EPlanInputError(errors.front().Field, errors.front().Message);
    // The wrapper spans FinishPlan too, since the vectors for the law's values are also allocated
    // there.
    TPlanResult result = WithMemoryErrors([&] {
        TEngineOutput engine = !ExactApplies(input)  ? SimulatePlan(input, control)
                               : input.Friends == 1 ? ExactPlan(input, control)
                                                    : PairExactPlan(input, control);
        return FinishPlan(input, std::move(engine));
    });
    // Reported only once the result is complete; an exception from the engine or from FinishPlan
    // skips it.
    if (control.Progress)
        control.Progress(1.0);
    return result;
}
