// The exact law for one collector with pictures of equal odds.
//
// The state is the number m of pictures missing. A packet brings j new
// pictures with the hypergeometric probability
//   P(j | m) = C(m, j) * C(N - m, P - j) / C(N, P),
// so the chain only ever moves down. Two consequences make every stop
// point cheap:
// - the time spent in a state m does not depend on where buying stops, so
//   with v(m) the probability that the chain ever visits m and L(m) the
//   probability of leaving it, E[T_S] = sum over m > S of v(m) / L(m);
// - the chain lands in m' <= S coming from above S. Going from S to S + 1,
//   the landings in S + 1 are exactly its visits v(S + 1), and the jumps out
//   of S + 1 no longer count. So E[missing at the stop] and P(nothing
//   missing) follow for every S in one pass over the rows.
// The full law at the stop point used (for medians, quantiles and money)
// carries the distribution forward packet by packet, recording where and
// when the mass lands at or below S, until less than 1e-15 is on its way.
#include "core/planning/plan_engines.h"

#include "core/exact/exact_law.h"
#include "core/exact/hypergeometric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Carried masses below this are dropped.
constexpr double Negligible = 1e-30;
// The forward law stops when less than this is still on its way.
constexpr double Unfinished = 1e-15;
constexpr int CheckEvery = 256;

// P(j | m) for j = First .. First + size - 1, normalised to sum 1.
struct TRow {
    std::int64_t First = 0;
    std::vector<double> Probability;
    double Leave = 0;  // the sum for j >= 1

    double At(std::int64_t j) const
    {
        const std::int64_t k = j - First;
        return k >= 0 && k < static_cast<std::int64_t>(Probability.size())
                   ? Probability[static_cast<std::size_t>(k)]
                   : 0;
    }
};

// Fills `row` for `missing`, reusing its storage.
void FillRow(std::int64_t album, std::int64_t packet, std::int64_t missing, TRow& row)
{
    row.First = HypergeometricRow(album, packet, album - missing, row.Probability);
    row.Leave = 0;
    for (std::size_t k = 0; k < row.Probability.size(); ++k) {
        if (row.First + static_cast<std::int64_t>(k) >= 1)
            row.Leave += row.Probability[k];
    }
}

TRow RowOfMissing(std::int64_t album, std::int64_t packet, std::int64_t missing)
{
    TRow row;
    FillRow(album, packet, missing, row);
    return row;
}

void CheckCancel(const TPlanControl& control)
{
    if (control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed))
        throw EPlanCancelled();
}

}  // namespace

TEngineOutput ExactPlan(const TPlanInput& input, const TPlanControl& control)
{
    const std::int64_t album = input.AlbumSize;
    const std::int64_t packet = input.PacketSize;
    const std::int64_t start = album - input.Owned;  // missing before the first packet
    const std::int32_t cap = EffectiveCap(input);

    // The means need each row only once or twice, so they are made as
    // they are needed, and the visits only within one packet's reach (a
    // ring of P + 1) and at the states that can be stop points (0 .. C):
    // the means take time in proportion to album x packet, storage in
    // proportion to packet + cap, whatever the album.
    const std::int64_t lastStop = std::min<std::int64_t>(cap, start);
    const auto reach = static_cast<std::size_t>(packet + 1);
    std::size_t bytes = (reach + 3 * static_cast<std::size_t>(lastStop + 2)) * sizeof(double);
    if (bytes > DefaultExactMemoryBudget)
        throw EOutOfMemory();

    // v(m): the probability of ever visiting m; stay(m) = v(m) / L(m).
    std::vector<double> ring(reach, 0.0);
    const auto slot = [&](std::int64_t m) -> double& {
        return ring[static_cast<std::size_t>(m) % reach];
    };
    std::vector<double> visit(static_cast<std::size_t>(lastStop + 2), 0.0);
    std::vector<double> stay(static_cast<std::size_t>(lastStop + 2), 0.0);
    // lawAbove[m]: how many packets the law at a stop of m - 1 needs (see below).
    std::vector<double> lawAbove(static_cast<std::size_t>(lastStop + 2), 0.0);
    double lawLength = 0;
    // E[T_S] for S = 0 as the sum of all stays, then removing stay(S) step by step.
    double packets = 0;
    slot(start) = 1;
    TRow scratch;
    for (std::int64_t m = start; m >= 1; --m) {
        FillRow(album, packet, m, scratch);
        const double v = slot(m);
        slot(m) = 0;  // the slot of m - P - 1 from now on
        const double stayHere = v / scratch.Leave;
        packets += stayHere;
        if (m <= lastStop) {
            visit[static_cast<std::size_t>(m)] = v;
            stay[static_cast<std::size_t>(m)] = stayHere;
        }
        // Mass that reaches m leaves it at the rate L(m), so some is still
        // on its way while v(m) (1 - L(m))^t is not negligible.
        if (v > Unfinished && scratch.Leave < 1)
            lawLength = std::max(lawLength, std::log(v / Unfinished) / -std::log1p(-scratch.Leave));
        if (m <= lastStop + 1)
            lawAbove[static_cast<std::size_t>(m)] = lawLength;
        if (m % (CheckEvery * 16) == 0)
            CheckCancel(control);
        if (v == 0)
            continue;
        for (std::size_t k = 0; k < scratch.Probability.size(); ++k) {
            const std::int64_t j = scratch.First + static_cast<std::int64_t>(k);
            if (j >= 1)
                slot(m - j) += v * scratch.Probability[k] / scratch.Leave;
        }
    }

    TEngineOutput output;
    output.Method = TPlanMethod::Exact;
    double missing = 0;     // E[missing at the stop]
    double nothingMissing = 1;  // P(missing at the stop = 0)
    for (std::int32_t s = 0; s <= cap; ++s) {
        if (s >= 1) {
            const std::int64_t m = s;  // the state that now counts as stopped
            if (m >= start) {
                packets = 0;
                missing = static_cast<double>(start);
                nothingMissing = start == 0 ? 1 : 0;
            } else {
                FillRow(album, packet, m, scratch);
                const double v = visit[static_cast<std::size_t>(m)];
                packets -= stay[static_cast<std::size_t>(m)];
                double below = 0;  // E[m - j] over the jumps out of m
                for (std::size_t k = 0; k < scratch.Probability.size(); ++k) {
                    const std::int64_t j = scratch.First + static_cast<std::int64_t>(k);
                    if (j >= 1)
                        below += static_cast<double>(m - j) * scratch.Probability[k] / scratch.Leave;
                }
                missing += v * (static_cast<double>(m) - below);
                nothingMissing -= v * scratch.At(m) / scratch.Leave;
            }
            if (s % (CheckEvery * 16) == 0)
                CheckCancel(control);
        }
        TPlanStopPoint point;
        point.StopAtMissing = s;
        point.Packets.Mean = std::max(0.0, packets);
        point.Ordered.Mean = std::max(0.0, missing);
        const double orderProbability = std::clamp(1 - nothingMissing, 0.0, 1.0);
        if (HasPrices(input)) {
            point.Cost.Mean = input.PacketPrice.value_or(0) * point.Packets.Mean
                              + input.OrderPrice.value_or(0) * point.Ordered.Mean
                              + input.OrderFee.value_or(0) * orderProbability;
        }
        output.StopPoints.push_back(point);
    }
    output.StopAtMissing = ChooseStop(input, output.StopPoints);
    ReportMeans(input, control, output);

    // The forward law at the stop point used.
    const std::int64_t stop = output.StopAtMissing;
    if (start <= stop) {
        output.Law.push_back({0, start, 1.0});
        return output;
    }
    // The law visits the rows above the stop again and again: these are kept.
    std::vector<TRow> rows(static_cast<std::size_t>(start + 1));
    // The rows and the forward mass: one row and one number per state.
    bytes += static_cast<std::size_t>(start + 1) * (sizeof(TRow) + sizeof(double));
    if (bytes > DefaultExactMemoryBudget)
        throw EOutOfMemory();
    for (std::int64_t m = stop + 1; m <= start; ++m) {
        rows[static_cast<std::size_t>(m)] = RowOfMissing(album, packet, m);
        bytes += rows[static_cast<std::size_t>(m)].Probability.size() * sizeof(double);
        if (bytes > DefaultExactMemoryBudget)
            throw EOutOfMemory();
        if (m % (CheckEvery * 16) == 0)
            CheckCancel(control);
    }
    // The law has an entry for nearly every packet count until less than
    // `Unfinished` is on its way: that length, over the states above the
    // stop, was found with the means.
    lawLength = lawAbove[static_cast<std::size_t>(stop + 1)];
    bytes += static_cast<std::size_t>(stop + 1) * sizeof(double);
    const auto lawFits = [&](double entries) {
        return static_cast<double>(bytes) + entries * PlanOutcomeBytes
               <= static_cast<double>(DefaultExactMemoryBudget);
    };
    if (!lawFits(lawLength))
        throw EOutOfMemory();
    std::vector<double> mass(static_cast<std::size_t>(start + 1), 0.0);
    mass[static_cast<std::size_t>(start)] = 1;
    std::int64_t low = start;
    std::int64_t high = start;
    std::vector<double> landed(static_cast<std::size_t>(stop + 1), 0.0);
    double onItsWay = 1;
    for (std::int64_t t = 1; onItsWay >= Unfinished; ++t) {
        // Ascending, in place: the mass moved down was already moved this packet.
        for (std::int64_t m = low; m <= high; ++m) {
            const double x = mass[static_cast<std::size_t>(m)];
            if (x == 0)
                continue;
            const TRow& row = rows[static_cast<std::size_t>(m)];
            mass[static_cast<std::size_t>(m)] = x * row.At(0);
            for (std::size_t k = 0; k < row.Probability.size(); ++k) {
                const std::int64_t j = row.First + static_cast<std::int64_t>(k);
                if (j == 0)
                    continue;
                const std::int64_t to = m - j;
                if (to <= stop)
                    landed[static_cast<std::size_t>(to)] += x * row.Probability[k];
                else
                    mass[static_cast<std::size_t>(to)] += x * row.Probability[k];
            }
        }
        low = std::max(stop + 1, low - packet);
        for (std::int64_t to = 0; to <= stop; ++to) {
            double& x = landed[static_cast<std::size_t>(to)];
            if (x > 0) {
                output.Law.push_back({t, to, x});
                x = 0;
            }
        }
        if (!lawFits(static_cast<double>(output.Law.size())))
            throw EOutOfMemory();
        onItsWay = 0;
        for (std::int64_t m = low; m <= high; ++m) {
            double& x = mass[static_cast<std::size_t>(m)];
            if (x < Negligible)
                x = 0;
            onItsWay += x;
        }
        while (high > low && mass[static_cast<std::size_t>(high)] == 0)
            --high;
        while (low < high && mass[static_cast<std::size_t>(low)] == 0)
            ++low;
        if (t % CheckEvery == 0) {
            CheckCancel(control);
            // The mass still on its way shrinks slowly at first; the
            // packets against the law's length tell more of the time.
            if (control.Progress)
                control.Progress(std::min(0.99, std::max(1 - onItsWay,
                                                         static_cast<double>(t) / std::max(1.0, lawLength))));
        }
    }
    return output;
}
