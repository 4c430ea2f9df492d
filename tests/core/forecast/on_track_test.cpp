// The law of the different pictures after some packets, against hand cases
// and against every possible sequence of packets of small albums.
#include "core/forecast/album_forecast.h"
#include "core/forecast/on_track_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Every packet of `packet` different pictures out of `album`, as bit masks.
std::vector<unsigned> Packets(int album, int packet)
{
    std::vector<unsigned> packets;
    for (unsigned mask = 0; mask < (1u << album); ++mask) {
        if (std::popcount(mask) == packet)
            packets.push_back(mask);
    }
    return packets;
}

// P(different pictures = d) after packets of the sizes given, over every
// sequence.
std::vector<double> EnumeratedLaw(int album, const std::vector<int>& sizes)
{
    std::vector<std::vector<unsigned>> packets;
    std::int64_t sequences = 1;
    for (const int size : sizes) {
        packets.push_back(Packets(album, size));
        sequences *= static_cast<std::int64_t>(packets.back().size());
    }
    std::vector<double> law(static_cast<std::size_t>(album) + 1, 0.0);
    for (std::int64_t s = 0; s < sequences; ++s) {
        unsigned held = 0;
        std::int64_t rest = s;
        for (const auto& choices : packets) {
            held |= choices[static_cast<std::size_t>(rest % static_cast<std::int64_t>(choices.size()))];
            rest /= static_cast<std::int64_t>(choices.size());
        }
        law[static_cast<std::size_t>(std::popcount(held))] += 1.0 / static_cast<double>(sequences);
    }
    return law;
}

// The same after `n` packets of `packet`.
std::vector<double> EnumeratedLaw(int album, int packet, int n)
{
    return EnumeratedLaw(album, std::vector<int>(static_cast<std::size_t>(n), packet));
}

}  // namespace

TEST(OnTrack, HandCases)
{
    struct TCase {
        std::int32_t Album, Packet;
        std::int64_t Packets;
        std::int32_t Distinct;
        double Behind, Expected;
    };
    const TCase cases[] = {
        {2, 1, 0, 0, 0, 0},          // nothing opened: nobody has fewer than none
        {2, 1, 0, 1, 1, 0},          // but everybody has fewer than one
        {2, 1, 1, 1, 0, 1},          // the first packet always brings one
        {2, 1, 2, 2, 0.5, 1.5},      // the second repeats it half of the time
        // Three pictures, packets of two: the second packet holds the
        // missing picture in two of the three possible packets.
        {3, 2, 2, 3, 1.0 / 3, 3 - 1.0 / 3},
        {3, 2, 2, 2, 0, 3 - 1.0 / 3},
        {5, 5, 1, 5, 0, 5},          // a packet of the whole album
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Album << '/' << c.Packet << " after " << c.Packets
                                        << ", " << c.Distinct << " different");
        const TOnTrack track = OnTrack(c.Album, c.Packet, c.Packets, c.Distinct);
        EXPECT_EQ(track.Packets, c.Packets);
        EXPECT_EQ(track.Distinct, c.Distinct);
        EXPECT_NEAR(track.ShareBehind, c.Behind, 1e-14);
        EXPECT_NEAR(track.ExpectedDistinct, c.Expected, 1e-12);
    }
}

// Every distinct count of small albums against the enumeration of all
// sequences of packets.
TEST(OnTrack, AgreesWithEveryPossibleSequence)
{
    struct TCase {
        int Album, Packet, Packets;
    };
    const TCase cases[] = {{5, 2, 4}, {6, 3, 3}, {4, 1, 6}, {7, 2, 3}, {6, 5, 2}};
    for (const TCase& c : cases) {
        const std::vector<double> law = EnumeratedLaw(c.Album, c.Packet, c.Packets);
        double behind = 0;
        double mean = 0;
        for (int d = 0; d <= c.Album; ++d) {
            SCOPED_TRACE(testing::Message() << c.Album << '/' << c.Packet << " after " << c.Packets
                                            << ", " << d << " different");
            const TOnTrack track = OnTrack(c.Album, c.Packet, c.Packets, d);
            EXPECT_NEAR(track.ShareBehind, behind, 1e-12);
            behind += law[static_cast<std::size_t>(d)];
            mean += d * law[static_cast<std::size_t>(d)];
        }
        EXPECT_NEAR(OnTrack(c.Album, c.Packet, c.Packets, 0).ExpectedDistinct, mean, 1e-12);
    }
}

// A torn packet counts as the pictures it held: the collector is compared
// with those who drew as many. Four pictures, a packet of two and one of a
// single picture: the single one is new half of the time, so three
// different pictures beat half of the collectors (as two full packets they
// would beat only 1/6).
TEST(OnTrack, PacketsOfDifferentSizesCountWhatTheyHeld)
{
    const TOnTrack torn = OnTrack(4, std::vector<std::int32_t>{2, 1}, 3);
    EXPECT_EQ(torn.Packets, 2);
    EXPECT_NEAR(torn.ShareBehind, 0.5, 1e-14);
    EXPECT_NEAR(torn.ExpectedDistinct, 2.5, 1e-12);
    EXPECT_NEAR(OnTrack(4, 2, 2, 3).ShareBehind, 1.0 / 6, 1e-14);

    const std::vector<std::vector<int>> cases = {{2, 1, 3}, {1, 4, 2}, {3, 3, 1}, {5, 2, 2, 1}, {}};
    for (const std::vector<int>& sizes : cases) {
        const int album = 6;
        const std::vector<double> law = EnumeratedLaw(album, sizes);
        const std::vector<std::int32_t> packetSizes(sizes.begin(), sizes.end());
        double behind = 0;
        double mean = 0;
        for (int d = 0; d <= album; ++d) {
            SCOPED_TRACE(testing::Message() << "packets of " << testing::PrintToString(sizes) << ", " << d);
            EXPECT_NEAR(OnTrack(album, packetSizes, d).ShareBehind, behind, 1e-12);
            behind += law[static_cast<std::size_t>(d)];
            mean += d * law[static_cast<std::size_t>(d)];
        }
        EXPECT_NEAR(OnTrack(album, packetSizes, 0).ExpectedDistinct, mean, 1e-12);
    }
    EXPECT_THROW(OnTrack(4, std::vector<std::int32_t>{2, 5}, 3), EForecastError);
    EXPECT_THROW(OnTrack(4, std::vector<std::int32_t>{0}, 0), EForecastError);
}

// A large album: the law read off ShareBehind is a distribution whose mean
// is the closed form, and far beyond the album's filling nobody lags.
TEST(OnTrack, LargeAlbumIsConsistent)
{
    const std::int32_t album = 300;
    const std::int32_t packet = 7;
    const std::int64_t packets = 60;
    double mean = 0;
    double previous = 0;
    for (std::int32_t d = 1; d <= album; ++d) {
        const double behind = OnTrack(album, packet, packets, d).ShareBehind;
        ASSERT_GE(behind, previous - 1e-15);
        mean += (d - 1) * (behind - previous);  // P(D = d - 1)
        previous = behind;
    }
    mean += album * (1 - previous);
    EXPECT_NEAR(mean, OnTrack(album, packet, packets, 0).ExpectedDistinct, 1e-9);

    const TOnTrack late = OnTrack(1000, 7, 10000, 1000);
    EXPECT_LT(late.ShareBehind, 1e-12);
    EXPECT_NEAR(late.ExpectedDistinct, 1000, 1e-9);
    // At the mean (952.6 after 500 packets of 7 of 980) about half lag.
    const TOnTrack middle = OnTrack(980, 7, 500, 953);
    EXPECT_GT(middle.ShareBehind, 0.3);
    EXPECT_LT(middle.ShareBehind, 0.7);
}

TEST(OnTrack, RefusesImpossibleQuestions)
{
    struct TCase {
        std::int32_t Album, Packet;
        std::int64_t Packets;
        std::int32_t Distinct;
    };
    const TCase cases[] = {
        {0, 1, 1, 0}, {10, 0, 1, 0}, {10, 11, 1, 0}, {10, 2, -1, 0}, {10, 2, 1, -1}, {10, 2, 1, 11},
    };
    for (const TCase& c : cases)
        EXPECT_THROW(OnTrack(c.Album, c.Packet, c.Packets, c.Distinct), EForecastError);
}

// Before the first packet there is nothing to compare; afterwards the
// collector is compared with all who opened as many packets.
TEST(OnTrack, SaysHowTheCollectorStands)
{
    EXPECT_EQ(OnTrackText(TOnTrack{}, 0), "Bisher: 0 Tüten, 0,00 € ausgegeben\n");
    // Two packets of one from ten: the same picture twice in a tenth of them.
    EXPECT_EQ(OnTrackText(OnTrack(10, 1, 2, 2), 1.5),
              "Bisher: 2 Tüten, 1,50 € ausgegeben\n"
              "Aus deinen Tüten hast du 2 verschiedene Bilder (im Mittel hätten Sammler 1,9): mehr als "
              "10,00 % der Sammler nach so vielen Tüten haben\n");
}
