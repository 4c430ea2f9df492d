// The fixed-odds picture draw and the packets filled from it: the alias
// table's frequencies, and packets with rare pictures against the law
// worked out over every set of pictures owned.
#include "core/planning/picture_odds.h"
#include "core/planning/plan.h"
#include "core/planning/plan_engines.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Every way of drawing (equal odds on 16-bit halves and on whole outputs,
// thinning, the alias table), with the caller's part of it: skipping "no
// picture" and keeping a picture to thin on its coin. The pictures are
// counted in up to ten buckets of neighbouring pictures.
TEST(PictureOdds, DrawsEveryPictureInProportionToItsFactor)
{
    struct TCase {
        std::int32_t Album;
        std::vector<TRareClass> Rare;
        bool Equal;
        std::uint32_t Thinned;
    };
    const TCase cases[] = {
        {10, {{3, 0.5}, {2, 4.0}}, false, 0},  // a factor above 1: the alias table
        {10, {{3, 0.5}, {2, 0.25}}, false, 5},  // thinning
        {10, {{6, 0.1}}, false, 0},             // the ordinary ones carry too little
        {4096, {}, true, 0},                    // 16-bit halves
        {4097, {}, true, 0},                    // whole outputs
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Album << " pictures, " << c.Rare.size() << " rare classes");
        TPlanInput input = PlanInput(c.Album, 1);
        input.RareClasses = c.Rare;
        const TPictureOdds odds(input);
        ASSERT_EQ(odds.Equal(), c.Equal);
        ASSERT_EQ(odds.Thinned(), c.Thinned);
        const std::vector<double> weights = Weights(input);
        const std::size_t buckets = std::min<std::size_t>(weights.size(), 10);
        const auto bucket = [&](std::size_t picture) { return picture * buckets / weights.size(); };
        std::vector<double> share(buckets, 0.0);
        double total = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            share[bucket(i)] += weights[i];
            total += weights[i];
        }
        constexpr int Draws = 400000;
        std::vector<int> seen(buckets, 0);
        TPlanRandom coins(3, 4);
        TPlanRandom seed(1, 2);
        TPlanLanes lanes;
        lanes.Seed(seed);
        std::vector<std::uint32_t> block(TPictureOdds::BlockPictures);
        int kept = 0;
        while (kept < Draws) {
            const std::size_t count = odds.Fill(lanes, block.data());
            ASSERT_GE(count, 1u);
            ASSERT_LE(count, block.size());
            for (std::size_t i = 0; i < count && kept < Draws; ++i) {
                const std::uint32_t picture = block[i];
                ASSERT_LE(picture, odds.Album());
                if (picture == odds.Album())
                    continue;
                if (picture < odds.Thinned() && !odds.Keep(picture, coins.Next32()))
                    continue;
                ++seen[bucket(picture)];
                ++kept;
            }
        }
        for (std::size_t b = 0; b < buckets; ++b) {
            SCOPED_TRACE(b);
            const double p = share[b] / total;
            EXPECT_NEAR(seen[b], Draws * p, 4.5 * std::sqrt(Draws * p * (1 - p)));
        }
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
        {6, 3, {{2, 0.2}}},             // thinned
        {8, 2, {{3, 0.3}, {1, 0.6}}},   // thinned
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
