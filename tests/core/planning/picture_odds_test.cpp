// The fixed-odds picture draw and the packets filled from it: the alias
// table's frequencies, and packets with rare pictures against the law
// worked out over every set of pictures owned.
#include "core/planning/picture_odds.h"
#include "core/planning/plan.h"
#include "core/planning/plan_engines.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<double> Weights(const TPlanInput& input)
{
    std::vector<double> weights;
    for (const TRareClass& rare : input.RareClasses)
        weights.insert(weights.end(), static_cast<std::size_t>(rare.Count), rare.Factor);
    weights.resize(static_cast<std::size_t>(input.AlbumSize), 1.0);
    return weights;
}

// The probability of every packet (a set of pictures as a bit mask) when
// its slots draw pictures in proportion to their weights and draw again on
// a repeat: the sum over the orders in which its pictures can come.
void PacketLaw(const std::vector<double>& weights, int slots, unsigned taken, double probability,
               std::vector<double>& law)
{
    if (slots == 0) {
        law[taken] += probability;
        return;
    }
    double left = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (!(taken >> i & 1u))
            left += weights[i];
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (!(taken >> i & 1u))
            PacketLaw(weights, slots - 1, taken | 1u << i, probability * weights[i] / left, law);
}

// E[packets until every picture is owned], by a backward pass over the
// sets owned (larger sets first).
double ExpectedPackets(const std::vector<double>& weights, int packet)
{
    const unsigned full = (1u << weights.size()) - 1;
    std::vector<double> law(full + 1, 0.0);
    PacketLaw(weights, packet, 0, 1.0, law);
    std::vector<double> expected(full + 1, 0.0);
    for (unsigned owned = full; owned-- > 0;) {
        double stay = 0, onward = 0;
        for (unsigned p = 0; p <= full; ++p) {
            if (law[p] == 0)
                continue;
            if ((owned | p) == owned)
                stay += law[p];
            else
                onward += law[p] * expected[owned | p];
        }
        expected[owned] = (1 + onward) / (1 - stay);
    }
    return expected[0];
}

}  // namespace

TEST(PictureOdds, DrawsEveryPictureInProportionToItsFactor)
{
    TPlanInput input = PlanInput(10, 1);
    input.RareClasses = {{3, 0.5}, {2, 4.0}};
    const TPictureOdds odds(input);
    ASSERT_FALSE(odds.Equal());
    const std::vector<double> weights = Weights(input);
    double total = 0;
    for (const double w : weights)
        total += w;
    constexpr int Draws = 400000;
    std::vector<int> seen(weights.size() + 1, 0);
    TPlanRandom random(1, 2);
    std::vector<std::uint32_t> block(100);
    for (int i = 0; i < Draws / 100; ++i) {
        ASSERT_EQ(odds.Fill(random, block.data(), 100), 100u);
        for (const std::uint32_t picture : block)
            ++seen[picture];
    }
    // A rejected column is no picture: rare enough never to be seen here.
    EXPECT_EQ(seen.back(), 0);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        SCOPED_TRACE(i);
        const double p = weights[i] / total;
        EXPECT_NEAR(seen[i], Draws * p, 4.5 * std::sqrt(Draws * p * (1 - p)));
    }
}

TEST(PictureOdds, StampedPacketsOnlyWhereTheLastSlotAcceptsHalf)
{
    struct TCase {
        std::int32_t Album, Packet;
        std::vector<TRareClass> Rare;
        bool Stamped;
    };
    const TCase cases[] = {
        {980, 7, {{50, 0.5}}, true},
        {10, 5, {}, true},          // 6 of 10 left for the last slot
        {10, 7, {}, false},         // 4 of 10
        {4, 2, {{1, 3.0}}, true},   // 3 of 6
        {3, 2, {{1, 4.0}}, false},  // 2 of 6
    };
    for (const TCase& c : cases) {
        TPlanInput input = PlanInput(c.Album, c.Packet);
        input.RareClasses = c.Rare;
        EXPECT_EQ(TPictureOdds(input).StampedPacketsPay(), c.Stamped) << c.Album << "/" << c.Packet;
    }
}

// Rare and frequent pictures in packets of several, both ways of filling a
// packet: the simulated mean against the law over every set owned.
TEST(PictureOdds, PacketsWithRarePicturesFollowTheSlotBySlotLaw)
{
    struct TCase {
        std::int32_t Album, Packet;
        std::vector<TRareClass> Rare;
    };
    const TCase cases[] = {
        {6, 2, {{1, 3.0}, {2, 0.25}}},  // drawn again on a repeat
        {6, 3, {{2, 0.2}}},
        {5, 3, {{1, 6.0}}},             // weights recomputed
        {4, 3, {{2, 0.5}}},
    };
    for (const TCase& c : cases) {
        TPlanInput input = PlanInput(c.Album, c.Packet);
        input.RareClasses = c.Rare;
        input.Runs = 40000;
        input.Seed = 17;
        SCOPED_TRACE(testing::Message() << c.Album << "/" << c.Packet << " stamped "
                                        << TPictureOdds(input).StampedPacketsPay());
        const TPlanResult result = ComputePlan(input);
        ASSERT_EQ(result.Method, TPlanMethod::Simulation);
        ExpectWithinErrors(result.Packets, ExpectedPackets(Weights(input), c.Packet));
    }
}
