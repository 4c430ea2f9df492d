// The exact law for two friends with pictures of equal odds.
//
// Two collectors who pool their packets are a Markov chain over (a, b):
// a pictures with no copy, b with one copy, the other c = N - a - b with
// both. The group misses m = 2a + b copies. A packet of P distinct
// pictures takes i of the a, j of the b and P - i - j of the c with the
// multivariate hypergeometric probability
//   C(a, i) C(b, j) C(c, P - i - j) / C(N, P),
// and moves the chain to (a - i, b + i - j): m falls by i + j, so apart
// from staying put the chain only moves to states that come later in the
// order (a descending, then b descending).
//
// As for one collector, the time spent in a state does not depend on where
// buying stops: with v the probability of ever visiting a state and L that
// of leaving it, E[T_S] sums v / L over the states with m > 2S, and every
// jump from m > 2S to m' <= 2S lands at stop S with m' copies missing. One
// sweep over the states gives every stop point. The law at the stop point
// used carries the distribution forward packet by packet over the states
// that hold mass, until less than 1e-15 is on its way.
//
// Owned pictures are a random set for each friend: the pictures both own
// are hypergeometric, which gives the starting distribution over (a, b).
#include "core/planning/plan_engines.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double Negligible = 1e-30;
constexpr double Unfinished = 1e-15;
constexpr int CheckEvery = 16;

// The states (a, b) with a + b <= N, row a after row a - 1.
class TPairStates {
public:
    explicit TPairStates(std::int64_t album) : Offset_(static_cast<std::size_t>(album + 2))
    {
        std::int64_t offset = 0;
        for (std::int64_t a = 0; a <= album + 1; ++a) {
            Offset_[static_cast<std::size_t>(a)] = offset;
            offset += album - a + 1;
        }
    }
    std::size_t Count() const { return static_cast<std::size_t>(Offset_.back()); }
    std::size_t Index(std::int64_t a, std::int64_t b) const
    {
        return static_cast<std::size_t>(Offset_[static_cast<std::size_t>(a)] + b);
    }

private:
    std::vector<std::int64_t> Offset_;
};

// The moves of a packet: C(n, k) for n <= N, k <= P in one table, so a
// move's probability is a product of three entries over C(N, P) (which is
// their sum over all moves; the chains that fit keep it far from overflow).
class TPacketMoves {
public:
    TPacketMoves(std::int64_t album, std::int64_t packet)
        : Album_(album), Packet_(packet), Width_(static_cast<std::size_t>(packet + 1)),
          Binomial_(static_cast<std::size_t>(album + 1) * Width_, 0.0)
    {
        for (std::int64_t n = 0; n <= album; ++n) {
            double* row = &Binomial_[static_cast<std::size_t>(n) * Width_];
            row[0] = 1;
            for (std::int64_t k = 1; k <= std::min(n, packet); ++k)
                row[k] = row[k - 1] * static_cast<double>(n - k + 1) / static_cast<double>(k);
        }
        InverseTotal_ = 1 / Row(album)[packet];
    }

    // Calls visit(i, j, probability) for every packet that takes i of the a
    // pictures without a copy and j of the b with one, (0, 0) included.
    template <typename TVisit>
    void ForEach(std::int64_t a, std::int64_t b, TVisit visit) const
    {
        const std::int64_t c = Album_ - a - b;
        const double* ca = Row(a);
        const double* cb = Row(b);
        const double* cc = Row(c);
        for (std::int64_t i = std::max<std::int64_t>(0, Packet_ - b - c); i <= std::min(a, Packet_); ++i) {
            const double wi = ca[i] * InverseTotal_;
            const std::int64_t jLow = std::max<std::int64_t>(0, Packet_ - i - c);
            const std::int64_t jHigh = std::min(b, Packet_ - i);
            for (std::int64_t j = jLow; j <= jHigh; ++j)
                visit(i, j, wi * cb[j] * cc[Packet_ - i - j]);
        }
    }

    // The probability of a packet with no picture still needed.
    double Stay(std::int64_t a, std::int64_t b) const
    {
        return Row(Album_ - a - b)[Packet_] * InverseTotal_;
    }

private:
    const double* Row(std::int64_t n) const { return &Binomial_[static_cast<std::size_t>(n) * Width_]; }

    std::int64_t Album_, Packet_;
    std::size_t Width_;
    std::vector<double> Binomial_;
    double InverseTotal_ = 1;
};

double LogBinomial(std::int64_t n, std::int64_t k)
{
    return std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(k) + 1)
           - std::lgamma(static_cast<double>(n - k) + 1);
}

struct TStart {
    std::int64_t A = 0, B = 0;
    double Probability = 0;
};

// Each friend owns a random set of o pictures; x pictures are in both.
std::vector<TStart> StartDistribution(std::int64_t album, std::int64_t owned)
{
    std::vector<TStart> starts;
    double total = 0;
    for (std::int64_t x = std::max<std::int64_t>(0, 2 * owned - album); x <= owned; ++x) {
        const double p = std::exp(LogBinomial(owned, x) + LogBinomial(album - owned, owned - x)
                                  - LogBinomial(album, owned));
        starts.push_back({album - 2 * owned + x, 2 * owned - 2 * x, p});
        total += p;
    }
    for (TStart& start : starts)
        start.Probability /= total;
    return starts;
}

void CheckCancel(const TPlanControl& control)
{
    if (control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed))
        throw EPlanCancelled();
}

// Adds `value` to the stop points first .. last (clipped to 0 .. cap) of a
// difference array.
void AddToStops(std::vector<double>& difference, std::int64_t first, std::int64_t last,
                std::int32_t cap, double value)
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, cap);
    if (first > last)
        return;
    difference[static_cast<std::size_t>(first)] += value;
    difference[static_cast<std::size_t>(last + 1)] -= value;
}

}  // namespace

bool PairExactFits(const TPlanInput& input)
{
    const double states = (input.AlbumSize + 1.0) * (input.AlbumSize + 2.0) / 2;
    const double moves = (input.PacketSize + 1.0) * (input.PacketSize + 2.0) / 2;
    return states * moves <= PairExactWorkLimit;
}

TEngineOutput PairExactPlan(const TPlanInput& input, const TPlanControl& control)
{
    const std::int64_t album = input.AlbumSize;
    const std::int64_t packet = input.PacketSize;
    const std::int32_t cap = EffectiveCap(input);
    const TPairStates states(album);
    const std::vector<TStart> starts = StartDistribution(album, input.Owned);
    const TPacketMoves packetMoves(album, packet);

    // One sweep in the chain's order: visits, stays, and the landings of
    // every stop point (difference arrays over S).
    std::vector<double> visit(states.Count(), 0.0);
    std::vector<double> stayByMissing(static_cast<std::size_t>(2 * album + 1), 0.0);
    std::vector<double> missingAt(static_cast<std::size_t>(cap) + 2, 0.0);
    std::vector<double> orderAt(static_cast<std::size_t>(cap) + 2, 0.0);
    const auto land = [&](std::int64_t from, std::int64_t to, double probability) {
        // Stop S sees this landing when to <= 2S < from.
        AddToStops(missingAt, (to + 1) / 2, (from - 1) / 2, cap, probability * static_cast<double>(to));
        if (to > 0)
            AddToStops(orderAt, (to + 1) / 2, (from - 1) / 2, cap, probability);
    };
    for (const TStart& start : starts) {
        visit[states.Index(start.A, start.B)] += start.Probability;
        land(2 * album + 2 * cap + 2, 2 * start.A + start.B, start.Probability);
    }
    for (std::int64_t a = album; a >= 0; --a) {
        for (std::int64_t b = album - a; b >= 0; --b) {
            const double v = visit[states.Index(a, b)];
            const std::int64_t m = 2 * a + b;
            if (v == 0 || m == 0)
                continue;
            const double leave = 1 - packetMoves.Stay(a, b);
            stayByMissing[static_cast<std::size_t>(m)] += v / leave;
            packetMoves.ForEach(a, b, [&](std::int64_t i, std::int64_t j, double probability) {
                if (i + j == 0)
                    return;
                const double flux = v * probability / leave;
                visit[states.Index(a - i, b + i - j)] += flux;
                land(m, m - i - j, flux);
            });
        }
        if (a % 64 == 0)
            CheckCancel(control);
    }

    TEngineOutput output;
    output.Method = TPlanMethod::Exact;
    double packets = 0;  // E[T_S] for S = 0: every stay
    for (const double stay : stayByMissing)
        packets += stay;
    double missing = 0, order = 0;
    for (std::int32_t s = 0; s <= cap; ++s) {
        if (s >= 1) {
            // The states with 2S - 1 and 2S copies missing now count as stopped.
            for (std::int64_t m = 2 * s - 1; m <= 2 * s && m <= 2 * album; ++m)
                packets -= stayByMissing[static_cast<std::size_t>(m)];
        }
        missing += missingAt[static_cast<std::size_t>(s)];
        order += orderAt[static_cast<std::size_t>(s)];
        TPlanStopPoint point;
        point.StopAtMissing = s;
        point.Packets.Mean = std::max(0.0, packets) / 2;
        point.Ordered.Mean = std::max(0.0, missing) / 2;
        if (HasPrices(input)) {
            point.Cost.Mean = input.PacketPrice.value_or(0) * point.Packets.Mean
                              + input.OrderPrice.value_or(0) * point.Ordered.Mean
                              + input.OrderFee.value_or(0) * std::clamp(order, 0.0, 1.0) / 2;
        }
        output.StopPoints.push_back(point);
    }
    output.StopAtMissing = ChooseStop(input, output.StopPoints);
    ReportMeans(input, control, output);

    // The forward law at the stop point used, over the rows a and, per row,
    // the range of b that holds mass.
    const std::int64_t stopCopies = 2 * static_cast<std::int64_t>(output.StopAtMissing);
    std::vector<double> mass(states.Count(), 0.0), next(states.Count(), 0.0);
    const auto rows = static_cast<std::size_t>(album + 1);
    std::vector<std::int64_t> low(rows, album + 1), high(rows, -1);
    std::vector<std::int64_t> nextLow(rows, album + 1), nextHigh(rows, -1);
    std::vector<double> landed(static_cast<std::size_t>(stopCopies + 1), 0.0);
    double onItsWay = 0;
    for (const TStart& start : starts) {
        const std::int64_t m = 2 * start.A + start.B;
        if (m <= stopCopies) {
            output.Law.push_back({0, m, start.Probability});
            continue;
        }
        mass[states.Index(start.A, start.B)] += start.Probability;
        low[static_cast<std::size_t>(start.A)] = std::min(low[static_cast<std::size_t>(start.A)], start.B);
        high[static_cast<std::size_t>(start.A)] = std::max(high[static_cast<std::size_t>(start.A)], start.B);
        onItsWay += start.Probability;
    }
    // Progress: half by packets against the mean, half by the mass landed.
    const double meanPackets =
        2 * output.StopPoints[static_cast<std::size_t>(output.StopAtMissing)].Packets.Mean + 1;
    for (std::int64_t t = 1; onItsWay >= Unfinished; ++t) {
        for (std::int64_t a = 0; a <= album; ++a) {
            const auto row = static_cast<std::size_t>(a);
            for (std::int64_t b = low[row]; b <= high[row]; ++b) {
                double& here = mass[states.Index(a, b)];
                const double x = here;
                here = 0;
                if (x < Negligible)
                    continue;
                const std::int64_t m = 2 * a + b;
                packetMoves.ForEach(a, b, [&](std::int64_t i, std::int64_t j, double probability) {
                    const std::int64_t to = m - i - j;
                    if (to <= stopCopies) {
                        landed[static_cast<std::size_t>(to)] += x * probability;
                        return;
                    }
                    const std::int64_t toA = a - i, toB = b + i - j;
                    next[states.Index(toA, toB)] += x * probability;
                    const auto toRow = static_cast<std::size_t>(toA);
                    nextLow[toRow] = std::min(nextLow[toRow], toB);
                    nextHigh[toRow] = std::max(nextHigh[toRow], toB);
                });
            }
            low[row] = album + 1;
            high[row] = -1;
        }
        for (std::int64_t to = 0; to <= stopCopies; ++to) {
            double& x = landed[static_cast<std::size_t>(to)];
            if (x > 0)
                output.Law.push_back({t, to, x});
            x = 0;
        }
        std::swap(mass, next);
        std::swap(low, nextLow);
        std::swap(high, nextHigh);
        onItsWay = 0;
        for (std::int64_t a = 0; a <= album; ++a) {
            const auto row = static_cast<std::size_t>(a);
            for (std::int64_t b = low[row]; b <= high[row]; ++b)
                onItsWay += mass[states.Index(a, b)];
        }
        if (t % CheckEvery == 0) {
            CheckCancel(control);
            if (control.Progress)
                control.Progress(0.5 * std::min(1.0, static_cast<double>(t) / meanPackets)
                                 + 0.5 * std::clamp(1 - onItsWay, 0.0, 1.0));
        }
    }
    return output;
}
