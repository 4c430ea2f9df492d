// The plan from the collector's actual album: the exact law where only the
// number missing matters, the simulation from the actual copies otherwise.
#include "core/forecast/album_forecast.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TAlbumStanding State(std::vector<double> factors, std::vector<std::int32_t> copies)
{
    return {std::move(factors), std::move(copies)};
}

// An album of `album` ordinary pictures with the first `owned` held
// (`copies` times each).
TAlbumStanding Ordinary(std::int32_t album, std::int32_t owned, std::int32_t copies = 1)
{
    TAlbumStanding state;
    state.Factors.assign(static_cast<std::size_t>(album), 1.0);
    state.Copies.assign(static_cast<std::size_t>(album), 0);
    for (std::int32_t i = 0; i < owned; ++i)
        state.Copies[static_cast<std::size_t>(i)] = copies;
    return state;
}

TPlanInput Settings(std::int32_t packet, std::int32_t friends = 1, std::int64_t runs = 100000)
{
    TPlanInput settings;
    settings.PacketSize = packet;
    settings.Friends = friends;
    settings.Runs = runs;
    settings.Seed = 20240611;
    return settings;
}

// Every figure of a result, for comparing two results as a whole.
std::vector<double> Figures(const TPlanResult& r)
{
    std::vector<double> f = {
        static_cast<double>(r.Method == TPlanMethod::Exact), r.Packets.Mean,
        r.PacketsStandardDeviation, r.PacketsMedian, r.Ordered.Mean, r.Cost.Mean, r.CostMedian,
        r.CostWithoutOrdering.Mean, r.BudgetProbability.value_or(-1), r.DuplicatesMean,
        r.NextPacketNewMean, static_cast<double>(r.StopAtMissing),
        static_cast<double>(r.CheapestStopAtMissing), r.CheapestSaving,
    };
    for (const auto& q : r.PacketsQuantiles)
        f.push_back(q.Value);
    for (const auto& q : r.CostQuantiles)
        f.push_back(q.Value);
    for (const auto& p : r.StopPoints)
        f.insert(f.end(), {p.Packets.Mean, p.Ordered.Mean, p.Cost.Mean});
    for (const auto& p : r.DoneByPackets)
        f.insert(f.end(), {p.Value, p.Probability});
    for (const auto& p : r.DoneByCost)
        f.insert(f.end(), {p.Value, p.Probability});
    return f;
}

}  // namespace

// Equal odds and one collector: the forecast is the plan of an imagined
// collector with as many pictures, figure for figure, whichever pictures
// are held and however many copies of them.
TEST(AlbumForecast, EqualOddsIsThePlanWithAsManyOwned)
{
    struct TCase {
        std::string Name;
        TAlbumStanding State;
        TOrderMode Mode;
    };
    TAlbumStanding scattered = Ordinary(120, 0);
    for (std::size_t i = 0; i < 120; i += 3)
        scattered.Copies[i] = static_cast<std::int32_t>(i % 4) + 1;  // 40 held, some twice or more
    TAlbumStanding allHalf = Ordinary(60, 25, 3);
    allHalf.Factors.assign(60, 0.5);  // one factor for all is equal odds
    const std::vector<TCase> cases = {
        {"first pictures held", Ordinary(200, 130), TOrderMode::None},
        {"scattered with doubles", scattered, TOrderMode::Cheapest},
        {"one factor for all", allHalf, TOrderMode::StopAt},
        {"nothing held", Ordinary(50, 0), TOrderMode::Cheapest},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlanInput settings = Settings(5);
        settings.OrderMode = c.Mode;
        settings.StopAtMissing = 3;
        settings.OrderCap = 20;
        settings.PacketPrice = 0.9;
        settings.OrderPrice = 0.2;
        settings.OrderFee = 1.5;
        settings.Budget = 40;
        const TPlanInput forecast = ForecastInput(c.State, settings);
        EXPECT_TRUE(forecast.StartCopies.empty());
        EXPECT_TRUE(forecast.RareClasses.empty());

        std::int32_t owned = 0;
        for (const std::int32_t copies : c.State.Copies)
            owned += copies > 0;
        TPlanInput plain = settings;
        plain.AlbumSize = static_cast<std::int32_t>(c.State.Factors.size());
        plain.Owned = owned;
        const TPlanResult expected = ComputePlan(plain);
        const TPlanResult actual = ComputePlan(forecast);
        EXPECT_EQ(actual.Method, TPlanMethod::Exact);
        EXPECT_EQ(Figures(actual), Figures(expected));
    }
}

// Pictures of one factor become one rare class, smallest factor first and
// the ordinary pictures last; the copies follow the pictures into that
// order, at most as many as the group needs.
TEST(AlbumForecast, GroupsFactorsIntoClassesAndReordersTheCopies)
{
    const TAlbumStanding state =
        State({1, 0.5, 2, 0.5, 1, 2, 2}, {0, 1, 7, 0, 3, 0, 1});
    const TPlanInput forecast = ForecastInput(state, Settings(2, 2));
    EXPECT_EQ(forecast.AlbumSize, 7);
    EXPECT_EQ(forecast.Owned, 4);
    ASSERT_EQ(forecast.RareClasses.size(), 2u);
    EXPECT_EQ(forecast.RareClasses[0].Count, 2);
    EXPECT_EQ(forecast.RareClasses[0].Factor, 0.5);
    EXPECT_EQ(forecast.RareClasses[1].Count, 3);
    EXPECT_EQ(forecast.RareClasses[1].Factor, 2);
    // 0.5: pictures 1, 3; 2: pictures 2, 5, 6; ordinary: 0, 4.
    EXPECT_EQ(forecast.StartCopies, (std::vector<std::uint16_t>{1, 0, 2, 0, 1, 0, 2}));
    EXPECT_TRUE(ValidatePlanInput(forecast).empty());
}

// Friends with equal odds: the collector's spare copies count for the
// group, so the simulation starts from them.
//
// Album {A, B}, packets of 1, two collectors; the collector holds A twice
// and B not at all, so the friend owns one random picture. Friend has A
// (1/2): B needs 2 copies, 4 packets on average. Friend has B (1/2): B
// needs 1 copy, 2 packets. Per collector (3 group packets) / 2 = 1.5; the
// group misses 2 or 1 copies at the start (0.75 per collector); the next
// packet is B, needed, with probability 1/2.
TEST(AlbumForecast, FriendsStartFromTheCollectorsCopies)
{
    const TPlanInput forecast = ForecastInput(State({1, 1}, {2, 0}), Settings(1, 2, 200000));
    ASSERT_EQ(forecast.StartCopies, (std::vector<std::uint16_t>{2, 0}));
    const TPlanResult result = ComputePlan(forecast);
    EXPECT_EQ(result.Method, TPlanMethod::Simulation);
    ExpectWithinErrors(result.Packets, 1.5);
    EXPECT_NEAR(result.NextPacketNewMean, 0.5, 0.006);
    // Duplicates: a packet per collector minus the copies that filled a need.
    EXPECT_NEAR(result.DuplicatesMean, result.Packets.Mean - 0.75, 0.004);
}

// Three pictures, R at factor 0.5 and two ordinary O1, O2 (weights 0.5, 1,
// 1, together 2.5), packets of one picture, one picture held.
//
// R held: the two ordinary ones are missing. A packet is new with
// probability 2 / 2.5 = 0.8, so the first takes 1 / 0.8 = 1.25 packets;
// then one ordinary is missing, new with 1 / 2.5 = 0.4: 2.5 packets.
// Together 3.75.
//
// O1 held: R and O2 are missing, new with 1.5 / 2.5 = 0.6: 5/3 packets.
// The first new one is O2 with probability 1 / 1.5 = 2/3, and R is then
// left (0.5 / 2.5 = 0.2: 5 packets); it is R with 1/3, and O2 is left
// (2.5 packets). Together 5/3 + 2/3 * 5 + 1/3 * 2.5 = 17.5 / 3 = 5.8333.
//
// A plan with one random picture held would mix both: 1/3 * 3.75 + 2/3 *
// 5.8333 = 5.1389; the forecast must not.
TEST(AlbumForecast, RarityStartsFromTheActualMissingPictures)
{
    struct TCase {
        std::string Name;
        std::vector<std::int32_t> Copies;  // of R, O1, O2
        double Packets;
        double NextPacketNew;
    };
    const std::vector<TCase> cases = {
        {"rare one held", {1, 0, 0}, 3.75, 0.8},
        {"ordinary one held", {0, 1, 0}, 17.5 / 3, 0.6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPlanInput forecast = ForecastInput(State({0.5, 1, 1}, c.Copies), Settings(1, 1, 200000));
        const TPlanResult result = ComputePlan(forecast);
        EXPECT_EQ(result.Method, TPlanMethod::Simulation);
        ExpectWithinErrors(result.Packets, c.Packets);
        EXPECT_NEAR(result.NextPacketNewMean, c.NextPacketNew, 0.006);
        EXPECT_NEAR(result.DuplicatesMean, c.Packets - 2, 4 * result.Packets.StandardError);
    }
}

// A full album needs nothing more, with equal odds and with rarity.
TEST(AlbumForecast, CompleteAlbumNeedsNoPacket)
{
    const std::vector<TAlbumStanding> states = {
        Ordinary(30, 30),
        State({0.5, 1, 1, 2}, {1, 2, 1, 1}),
    };
    for (const TAlbumStanding& state : states) {
        TPlanInput settings = Settings(3, 1, 1000);
        settings.PacketPrice = 1;
        settings.Budget = 0;
        const TPlanResult result = ComputePlan(ForecastInput(state, settings));
        EXPECT_EQ(result.Packets.Mean, 0);
        EXPECT_EQ(result.PacketsMedian, 0);
        EXPECT_EQ(result.Cost.Mean, 0);
        EXPECT_EQ(result.DuplicatesMean, 0);
        EXPECT_EQ(result.NextPacketNewMean, 0);
        EXPECT_EQ(result.BudgetProbability.value_or(-1), 1);
    }
}

TEST(AlbumForecast, RefusesStatesThatCannotBeRead)
{
    const std::vector<std::pair<std::string, TAlbumStanding>> cases = {
        {"empty album", State({}, {})},
        {"copies for fewer pictures", State({1, 1, 1}, {0, 1})},
        {"negative copies", State({1, 1}, {0, -1})},
        {"factor 0", State({1, 0}, {0, 0})},
        {"factor over 100", State({1, 101}, {0, 0})},
        {"factor not a number", State({1, std::nan("")}, {0, 0})},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ForecastInput(state, Settings(1)), EForecastError);
    }
}

// The planning library checks the length of the starting copies itself.
TEST(AlbumForecast, PlanRefusesStartCopiesOfAnotherLength)
{
    TPlanInput input = PlanInput(4, 1);
    input.StartCopies = {1, 0, 0};
    const std::vector<TPlanFieldError> errors = ValidatePlanInput(input);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Field, TPlanField::Owned);
    EXPECT_THROW(ComputePlan(input), EPlanInputError);
}
