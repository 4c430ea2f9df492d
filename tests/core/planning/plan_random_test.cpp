#include "core/planning/plan_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

TEST(PlanRandom, SplitMix64KnownAnswersFromZero)
{
    TSplitMix64 mix(0);
    EXPECT_EQ(mix(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(mix(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(mix(), 0x06C45D188009454FULL);
}

TEST(PlanRandom, XoshiroKnownAnswersFromOneTwoThreeFour)
{
    TPlanRandom random(std::array<std::uint64_t, 4>{1, 2, 3, 4});
    EXPECT_EQ(random(), 11520ULL);
    EXPECT_EQ(random(), 0ULL);
    EXPECT_EQ(random(), 1509978240ULL);
    EXPECT_EQ(random(), 1215971899390074240ULL);
}

TEST(PlanRandom, SameSeedAndStreamSameNumbersOtherwiseDifferent)
{
    const auto first = [](std::uint64_t seed, std::uint64_t stream) {
        TPlanRandom random(seed, stream);
        std::vector<std::uint64_t> words;
        for (int i = 0; i < 4; ++i)
            words.push_back(random());
        return words;
    };
    EXPECT_EQ(first(7, 3), first(7, 3));
    std::set<std::vector<std::uint64_t>> distinct;
    for (std::uint64_t seed = 0; seed < 4; ++seed)
        for (std::uint64_t stream = 0; stream < 4; ++stream)
            distinct.insert(first(seed, stream));
    EXPECT_EQ(distinct.size(), 16u);
}

TEST(PlanRandom, BelowStaysInRangeAndHitsEveryValueEvenly)
{
    TPlanRandom random(1, 0);
    EXPECT_EQ(random.Below(1), 0u);
    std::array<int, 7> counts{};
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) {
        const std::uint32_t x = random.Below(7);
        ASSERT_LT(x, 7u);
        ++counts[x];
    }
    for (const int count : counts)
        EXPECT_NEAR(count, draws / 7, 5 * 100);  // sd about 92
    for (int i = 0; i < 1000; ++i) {
        const double u = random.Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}
