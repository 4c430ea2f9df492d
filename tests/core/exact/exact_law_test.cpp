#include "core/errors.h"
#include "core/exact/exact_law.h"
#include "tests/support/fixed_tick.h"
#include "core/simulation/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A figure worked out by hand for a small album.
struct THandCase {
    const char* Name;
    TExactInput Input;
    double Mean;
    double StandardDeviation;  // negative: not worked out
    std::int64_t Mode;  // negative: a tie that rounding decides
    std::int64_t Median;
    std::int64_t Sure90;
    std::int64_t Sure95;
    std::int64_t Sure99;
    std::vector<std::pair<std::int64_t, double>> Probabilities;  // P(T = t)
};

TEST(ExactLaw, SmallAlbumsWorkedOutByHand)
{
    const std::vector<THandCase> cases = {
        {"one picture", {1, 1, 0, 0}, 1, 0, 1, 1, 1, 1, 1, {{0, 0}, {1, 1}, {2, 0}}},
        // T = 1 + a geometric number of packets with success 1/2.
        {"two pictures, one per packet", {2, 1, 0, 0}, 3, std::sqrt(2.0), 2, 2, 5, 6, 8,
         {{1, 0}, {2, 0.5}, {3, 0.25}, {4, 0.125}, {10, 1.0 / 512}}},
        {"packet holds the album", {5, 5, 0, 0}, 1, 0, 1, 1, 1, 1, 1, {{1, 1}}},
        // The classic collector of three coupons: 3 (1 + 1/2 + 1/3), variance
        // (1/3) / (2/3)^2 + (2/3) / (1/3)^2; 3 and 4 packets are equally likely.
        {"three pictures, one per packet", {3, 1, 0, 0}, 5.5, std::sqrt(6.75), -1, 5, 9, 11, 15,
         {{3, 2.0 / 9}, {4, 2.0 / 9}}},
        // From 2 pictures a packet of 2 out of 3 brings the last one with
        // probability 2/3.
        {"three pictures, two per packet", {3, 2, 0, 0}, 2.5, std::sqrt(0.75), 2, 2, 4, 4, 6,
         {{1, 0}, {2, 2.0 / 3}, {3, 2.0 / 9}}},
        // From 2 of 4: none new 1/6, one new 4/6, two new 1/6; from 3 of 4:
        // the last one with probability 1/2. E = 1 + 14/5.
        {"four pictures, two per packet", {4, 2, 0, 0}, 3.8, -1, 3, 3, 6, 7, 9,
         {{2, 1.0 / 6}, {3, 13.0 / 36}}},
        {"one picture owned of two", {2, 1, 1, 0}, 2, std::sqrt(2.0), 1, 1, 4, 5, 7,
         {{0, 0}, {1, 0.5}, {2, 0.25}}},
        {"the last picture is ordered", {2, 1, 0, 1}, 1, 0, 1, 1, 1, 1, 1, {{1, 1}}},
        {"the whole album owned", {5, 2, 5, 0}, 0, 0, 0, 0, 0, 0, 0, {{0, 1}, {1, 0}}},
        {"every picture may be ordered", {5, 2, 0, 5}, 0, 0, 0, 0, 0, 0, 0, {{0, 1}}},
        {"an album of no pictures", {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TExactLaw law = ComputeExactLaw(c.Input);
        // The tail beyond the last computed packet count (under 1e-15 of
        // the mass) is left out.
        EXPECT_NEAR(law.Mean(), c.Mean, 1e-9);
        if (c.StandardDeviation >= 0) {
            EXPECT_NEAR(law.StandardDeviation(), c.StandardDeviation, 1e-9);
        }
        if (c.Mode >= 0) {
            EXPECT_EQ(law.ModePackets(), c.Mode);
        }
        EXPECT_EQ(law.Median(), c.Median);
        EXPECT_EQ(law.Quantile(0.90), c.Sure90);
        EXPECT_EQ(law.Quantile(0.95), c.Sure95);
        EXPECT_EQ(law.Quantile(0.99), c.Sure99);
        for (const auto& [t, p] : c.Probabilities)
            EXPECT_NEAR(law.Probability(t), p, 1e-15) << "P(T = " << t << ")";
        EXPECT_NEAR(law.Total(), 1, 1e-9);

        const TExactMoments moments = ComputeExactMoments(c.Input);
        EXPECT_NEAR(moments.Mean, c.Mean, 1e-12);
        if (c.StandardDeviation >= 0) {
            EXPECT_NEAR(moments.StandardDeviation, c.StandardDeviation, 1e-12);
        }
    }
}

TEST(ExactLaw, CumulativeAndSurvivalOfTwoPictures)
{
    const TExactLaw law = ComputeExactLaw({2, 1, 0, 0});
    // P(T <= t) = 1 - 2^-(t-1) from t = 1 on.
    for (std::int64_t t = 1; t <= 40; ++t) {
        const double tail = std::ldexp(1.0, -static_cast<int>(t - 1));
        EXPECT_NEAR(law.Cumulative(t), 1 - tail, 1e-15) << t;
        EXPECT_NEAR(law.Survival(t), tail, tail * 1e-12) << t;
    }
    EXPECT_EQ(law.Cumulative(-1), 0);
    EXPECT_EQ(law.Cumulative(0), 0);
    EXPECT_EQ(law.Survival(0), 1);
    EXPECT_GT(law.Survival(1000), 0) << "the chance of never finishing is not exactly 0";
    EXPECT_LE(law.Cumulative(1000), 1);
}

TEST(ExactLaw, DefaultAlbumHasTheKnownMean)
{
    const TExactLaw law = ComputeExactLaw({980, 7, 0, 0});
    EXPECT_NEAR(law.Mean(), 1042.36, 0.005);
    EXPECT_NEAR(law.Total(), 1, 1e-9);
    // A run needs at least 140 packets.
    EXPECT_EQ(law.Probability(139), 0);
    EXPECT_EQ(law.Cumulative(139), 0);
    // Both sides of every quantile, computed two ways, agree.
    for (const double q : {0.5, 0.9, 0.99, 0.9999}) {
        const std::int64_t t = law.Quantile(q);
        EXPECT_GE(law.Cumulative(t), q);
        EXPECT_LT(law.Cumulative(t - 1), q);
        EXPECT_NEAR(law.Cumulative(t) + law.Survival(t), 1, 1e-12);
    }
}

// The mean from the expected-time recurrence over the states, with every
// hypergeometric term computed from binomial coefficients and no state or
// term left out:
//   E[k] = (1 + sum_{j >= 1} P(j | k) E[k + j]) / sum_{j >= 1} P(j | k).
double ReferenceMean(int album, int packet, int owned, int orderLast)
{
    const auto logChoose = [](int n, int r) {
        return std::lgamma(n + 1.0L) - std::lgamma(r + 1.0L) - std::lgamma(n - r + 1.0L);
    };
    const int goal = album - orderLast;
    std::vector<long double> expected(static_cast<std::size_t>(album) + 1, 0);
    for (int k = goal - 1; k >= owned; --k) {
        long double moving = 0;
        long double sum = 1;
        for (int j = 1; j <= std::min(packet, album - k); ++j) {
            if (packet - j > k)
                continue;
            const long double p = std::exp(logChoose(album - k, j) + logChoose(k, packet - j)
                                           - logChoose(album, packet));
            moving += p;
            if (k + j < goal)
                sum += p * expected[static_cast<std::size_t>(k + j)];
        }
        expected[static_cast<std::size_t>(k)] = sum / moving;
    }
    return static_cast<double>(expected[static_cast<std::size_t>(owned)]);
}

// The moments agree with the reference to 1e-12 with glibc's exp and log;
// the WebAssembly build's C library rounds them a little differently, which
// adds up over the steps: about 2e-12 of the mean for 980 pictures, 3e-11
// for 20000 (still far below any printed digit).
#ifdef __EMSCRIPTEN__
constexpr double MomentsTolerance = 1e-10;
#else
constexpr double MomentsTolerance = 1e-12;
#endif

TEST(ExactLaw, MeanAgreesWithTheExpectedTimeRecurrence)
{
    const std::vector<TExactInput> cases = {
        {10, 3, 0, 0},   {50, 5, 0, 0},    {200, 13, 0, 0}, {980, 7, 0, 0},
        {980, 7, 500, 0}, {980, 7, 0, 30}, {300, 150, 0, 0}, {64, 63, 2, 1},
        {20000, 7, 0, 0}, {1000, 300, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.AlbumSize) + "/" + std::to_string(c.PacketSize) + " owned "
                     + std::to_string(c.Owned) + " order-last " + std::to_string(c.OrderLast));
        const TExactLaw law = ComputeExactLaw(c);
        const double reference = ReferenceMean(c.AlbumSize, c.PacketSize, c.Owned, c.OrderLast);
        EXPECT_NEAR(law.Mean(), reference, reference * 1e-9);
        EXPECT_NEAR(law.Total(), 1, 1e-9);

        // The backward recursion and the forward law are computed apart;
        // the law leaves out less than 1e-15 of its mass.
        const TExactMoments moments = ComputeExactMoments(c);
        EXPECT_NEAR(moments.Mean, reference, reference * MomentsTolerance);
        EXPECT_NEAR(moments.StandardDeviation, law.StandardDeviation(),
                    law.StandardDeviation() * 1e-9);
    }
}

// One picture per packet: from m missing pictures the next new one takes a
// geometric number of packets with success m / n, so the mean is the sum of
// n / m and the variance the sum of (1 - m / n) / (m / n)^2.
TEST(ExactMoments, OnePicturePerPacketHasTheClosedForm)
{
    const std::vector<TExactInput> cases = {
        {200000, 1, 0, 0}, {200000, 1, 150000, 0}, {200000, 1, 0, 1000}, {1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.AlbumSize) + " owned " + std::to_string(c.Owned)
                     + " order-last " + std::to_string(c.OrderLast));
        long double mean = 0;
        long double variance = 0;
        const long double n = c.AlbumSize;
        for (std::int64_t m = c.OrderLast + 1; m <= c.AlbumSize - c.Owned; ++m) {
            const long double p = m / n;
            mean += 1 / p;
            variance += (1 - p) / (p * p);
        }
        const TExactMoments moments = ComputeExactMoments(c);
        EXPECT_NEAR(moments.Mean, static_cast<double>(mean), static_cast<double>(mean) * 1e-12);
        EXPECT_NEAR(moments.StandardDeviation, std::sqrt(static_cast<double>(variance)),
                    std::sqrt(static_cast<double>(variance)) * 1e-11);
    }
}

TEST(ExactLaw, MatchesTheSimulationAtAFixedSeed)
{
    constexpr std::int32_t Runs = 20000;
    const TExactInput input{40, 3, 0, 0};
    const TExactLaw law = ComputeExactLaw(input);
    TRandomSource source(FixedTick(5489));
    const TSimulationResult simulated =
        RunSimulation({input.AlbumSize, input.PacketSize, Runs}, nullptr, source);

    // The mean, within four standard errors.
    const double mean = static_cast<double>(simulated.TotalPackets) / Runs;
    EXPECT_NEAR(mean, law.Mean(), 4 * law.StandardDeviation() / std::sqrt(Runs));

    // The largest gap between the two distribution functions (Kolmogorov's
    // statistic), against its 0.1 % critical value.
    double cumulative = 0;
    double gap = 0;
    for (std::size_t t = 0; t < simulated.Histogram.size(); ++t) {
        cumulative += static_cast<double>(simulated.Histogram[t]) / Runs;
        gap = std::max(gap, std::abs(cumulative - law.Cumulative(static_cast<std::int64_t>(t))));
    }
    EXPECT_LT(gap, 1.95 / std::sqrt(Runs));

    // Pearson's statistic over the packet counts, with the thin tails pooled
    // so that every class expects at least 20 runs; the bound lies far out
    // in the tail of the chi-square law of its degrees of freedom.
    double chiSquare = 0;
    int classes = 0;
    double expected = 0;
    double observed = 0;
    const std::int64_t last = static_cast<std::int64_t>(simulated.Histogram.size()) - 1;
    for (std::int64_t t = 0; t <= std::max(last, law.Quantile(0.9999)); ++t) {
        expected += law.Probability(t) * Runs;
        observed += t <= last ? simulated.Histogram[static_cast<std::size_t>(t)] : 0;
        if (expected >= 20 && law.Survival(t) * Runs >= 20) {
            chiSquare += (observed - expected) * (observed - expected) / expected;
            ++classes;
            expected = observed = 0;
        }
    }
    expected += law.Survival(std::max(last, law.Quantile(0.9999))) * Runs;
    chiSquare += (observed - expected) * (observed - expected) / expected;
    ++classes;
    const double freedom = classes - 1;
    ASSERT_GT(freedom, 20);
    EXPECT_LT(chiSquare, freedom + 5 * std::sqrt(2 * freedom));
}

TEST(ExactLaw, RefusesWhatTheSimulationRefusesAndCountsOutsideTheAlbum)
{
    const std::vector<std::pair<TExactInput, std::string>> cases = {
        {{-1, 7, 0, 0}, "Range check error"},
        {{-1, -1, -1, -1}, "Range check error"},
        {{980, 0, 0, 0}, "Eine Tüte muss mindestens ein Bild enthalten"},
        {{980, -7, 0, 0}, "Eine Tüte muss mindestens ein Bild enthalten"},
        {{5, 6, 0, 0}, "Eine Tüte kann höchstens 5 Bilder enthalten"},
        {{0, 1, 0, 0}, "Eine Tüte kann höchstens 0 Bilder enthalten"},
        {{980, 7, -1, 0}, "Es können nur 0 bis 980 Bilder vorhanden sein"},
        {{980, 7, 981, 0}, "Es können nur 0 bis 980 Bilder vorhanden sein"},
        {{980, 7, 0, -1}, "Es können nur 0 bis 980 Bilder nachbestellt werden"},
        {{980, 7, 0, 981}, "Es können nur 0 bis 980 Bilder nachbestellt werden"},
        {{980, 981, 981, 981}, "Eine Tüte kann höchstens 980 Bilder enthalten"},
    };
    for (const auto& [input, message] : cases) {
        try {
            ComputeExactLaw(input);
            ADD_FAILURE() << "no error for " << message;
        } catch (const Exception& error) {
            EXPECT_EQ(error.what(), message);
        }
        try {
            ComputeExactMoments(input);
            ADD_FAILURE() << "no error for the moments: " << message;
        } catch (const Exception& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

std::string ErrorOf(const std::function<void()>& computation)
{
    try {
        computation();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(ExactLaw, StorageBeyondTheBudgetIsOutOfMemory)
{
    TExactControl small;
    small.MemoryBudget = std::size_t{1} << 20;
    // Huge packets of a huge album: every live state needs a row about as
    // wide as the range of live states; without a budget this would take
    // all the machine's memory.
    EXPECT_EQ(ErrorOf([&] { ComputeExactLaw({2000000000, 1000000000, 0, 0}, small); }),
              "Out of memory");
    // The budget decides: the same input passes with more room.
    TExactControl tiny;
    tiny.MemoryBudget = 4096;
    EXPECT_EQ(ErrorOf([&] { ComputeExactLaw({2000, 1000, 0, 0}, tiny); }), "Out of memory");
    EXPECT_EQ(ErrorOf([&] { ComputeExactLaw({2000, 1000, 0, 0}, small); }), "no error");

    // The moments keep the states within one packet's reach: a packet of
    // 7 needs 8 states of two numbers each.
    TExactControl ring;
    ring.MemoryBudget = 8 * 2 * sizeof(double) - 1;
    EXPECT_EQ(ErrorOf([&] { ComputeExactMoments({980, 7, 0, 0}, ring); }), "Out of memory");
    ring.MemoryBudget += 1;
    EXPECT_EQ(ErrorOf([&] { ComputeExactMoments({980, 7, 0, 0}, ring); }), "no error");
}

TEST(ExactLaw, QuantilesHoldAtExactTies)
{
    // k pictures with k - 1 per packet: every packet misses one picture, so
    // P(T > t) = k^(1 - t) exactly, and the sums meet the levels exactly.
    struct TTie {
        TExactInput Input;
        double Level;
        std::int64_t Packets;
        bool Tie;  // P(T <= Packets) is exactly Level
    };
    const std::vector<TTie> cases = {
        {{10, 9, 0, 0}, 0.9, 2, true},
        {{10, 9, 0, 0}, 0.95, 3, false},
        {{10, 9, 0, 0}, 0.99, 3, true},
        {{20, 19, 0, 0}, 0.95, 2, true},
        {{100, 99, 0, 0}, 0.99, 2, true},
        {{5, 4, 0, 0}, 0.8, 2, true},
        {{2, 1, 0, 0}, 0.5, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Input.AlbumSize) + "/" + std::to_string(c.Input.PacketSize)
                     + " at " + std::to_string(c.Level));
        const TExactLaw law = ComputeExactLaw(c.Input);
        EXPECT_EQ(law.Quantile(c.Level), c.Packets);
        if (c.Tie) {
            EXPECT_EQ(law.Quantile(c.Level + 1e-9), c.Packets + 1) << "just above the tie";
        }
    }
}

TEST(ExactLaw, ProgressCountsPacketsUpToAnUpperEstimate)
{
    std::vector<TExactProgress> steps;
    TExactControl control;
    control.Progress = [&steps](const TExactProgress& step) { steps.push_back(step); };
    const TExactLaw law = ComputeExactLaw({20000, 7, 0, 0}, control);
    ASSERT_GE(steps.size(), 2U);
    EXPECT_GE(steps.front().Total, law.Horizon()) << "the estimate is not below the horizon";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Phase, TExactProgress::TPhase::Law);
        EXPECT_LE(steps[i].Done, law.Horizon());
        EXPECT_LE(steps[i].Done, steps[i].Total);
        if (i > 0) {
            EXPECT_GT(steps[i].Done, steps[i - 1].Done);
        }
    }
    // Without a listener the law is the same.
    const TExactLaw quiet = ComputeExactLaw({20000, 7, 0, 0});
    EXPECT_EQ(quiet.Horizon(), law.Horizon());
    EXPECT_EQ(quiet.Mean(), law.Mean());

    steps.clear();
    ComputeExactMoments({2000000, 7, 0, 0}, control);
    ASSERT_GE(steps.size(), 2U);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Phase, TExactProgress::TPhase::Moments);
        EXPECT_EQ(steps[i].Total, 2000000);
        EXPECT_LE(steps[i].Done, steps[i].Total);
        if (i > 0) {
            EXPECT_GT(steps[i].Done, steps[i - 1].Done);
        }
    }
}

} // namespace
