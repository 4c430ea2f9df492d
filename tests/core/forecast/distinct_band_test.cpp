// The expected band of a collector's path against the comparison with other
// collectors: both come from one law, so the band's 5 % and 95 % points are
// where the share of collectors behind crosses those levels, and its mean
// is the closed form N (1 - (1 - p/N)^n).
#include "core/forecast/album_forecast.h"
#include "core/forecast/distinct_band.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DistinctBand, QuantilesAndMeanAgreeWithTheLawOfOtherCollectors)
{
    struct TCase {
        std::int32_t Album, Packet;
        std::int64_t Packets;
    };
    for (const TCase c : {TCase{10, 1, 40}, TCase{50, 5, 60}, TCase{980, 7, 400}}) {
        const auto band = DistinctBand(c.Album, c.Packet, c.Packets);
        ASSERT_EQ(band.size(), static_cast<std::size_t>(c.Packets) + 1);
        for (const TDistinctBandPoint& point : band) {
            if (point.Packets == 0)
                continue;
            const auto behind = [&](std::int32_t distinct) {
                return OnTrack(c.Album, c.Packet, point.Packets, distinct).ShareBehind;
            };
            EXPECT_LE(point.Low, point.High);
            if (point.Low < c.Album) {
                EXPECT_LT(behind(point.Low), 0.05 + 1e-9) << c.Album << " after " << point.Packets;
                EXPECT_GE(behind(point.Low + 1), 0.05 - 1e-9) << c.Album << " after " << point.Packets;
            }
            if (point.High < c.Album) {
                EXPECT_GE(behind(point.High + 1), 0.95 - 1e-9) << c.Album << " after " << point.Packets;
            }
            const double expected = c.Album * (1 - std::pow(1 - static_cast<double>(c.Packet) / c.Album,
                                                           static_cast<double>(point.Packets)));
            EXPECT_NEAR(point.Mean, expected, 1e-6 * c.Album);
        }
    }
}
