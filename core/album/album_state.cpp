/*
 * Derives lists and forecast inputs from an album without changing it. Pictures are indexes into
 * Copies, counted from 0, and walking them in order makes the results ascending. The functions
 * that take a packet log count different pictures from the log alone, so swapped, ordered or given
 * pictures do not enter.
 */
#include "core/album/album_state.h"

#include <algorithm>
#include <set>

std::vector<std::int32_t> MissingPictures(const TAlbum& album)
{
    std::vector<std::int32_t> missing;
    for (std::size_t i = 0; i < album.Copies.size(); ++i) {
        if (album.Copies[i] == 0)
            missing.push_back(static_cast<std::int32_t>(i));
    }
    return missing;
}

// One copy stays in the album: 3 copies count as 2 spare.
std::vector<TPictureCount> DoublePictures(const TAlbum& album)
{
    std::vector<TPictureCount> doubles;
    for (std::size_t i = 0; i < album.Copies.size(); ++i) {
        if (album.Copies[i] > 1)
            doubles.push_back({static_cast<std::int32_t>(i), album.Copies[i] - 1});
    }
    return doubles;
}

TAlbumStanding AlbumStandingOf(const TAlbum& album)
{
    TAlbumStanding state;
    state.Factors.reserve(static_cast<std::size_t>(album.Layout.PictureCount()));
    for (std::int32_t i = 0; i < album.Layout.PictureCount(); ++i)
        state.Factors.push_back(album.Layout.Factor(i));
    state.Copies = album.Copies;
    return state;
}

TPlanInput AlbumPlanSettings(const TAlbum& album)
{
    TPlanInput input;
    const TAlbumSettings& s = album.Settings;
    input.PacketSize = s.PacketSize;
    input.PacketPrice = s.PacketPrice;
    input.OrderPrice = s.OrderPrice;
    input.OrderFee = s.OrderFee;
    input.OrderCap = s.OrderCap;
    // An order cap alone is no price, so it does not bring the budget in.
    const bool hasPrice = s.PacketPrice || s.OrderPrice || s.OrderFee;
    if (s.Budget && hasPrice) {
        input.Budget = s.Budget;
        input.BudgetSpent = std::max(0.0, album.Spent());
    }
    return input;
}

TOnTrack AlbumOnTrack(const TAlbum& album, const std::vector<std::vector<std::int32_t>>& packets)
{
    // Each packet counts as the pictures it brought: a torn one as fewer.
    std::set<std::int32_t> distinct;
    std::vector<std::int32_t> sizes;
    const std::int32_t pictures = album.Layout.PictureCount();
    for (const auto& packet : packets) {
        distinct.insert(packet.begin(), packet.end());
        // Sizes are kept between 1 and the picture count. The packets {3, 3, 8} and {8} give sizes
        // 3 and 1 with 2 different pictures.
        sizes.push_back(std::clamp(static_cast<std::int32_t>(packet.size()), 1, pictures));
    }
    return OnTrack(pictures, sizes, static_cast<std::int32_t>(distinct.size()));
}

std::vector<std::int32_t> DistinctPath(const std::vector<std::vector<std::int32_t>>& packets)
{
    std::set<std::int32_t> seen;
    // Starts with the point for no packets, so the path is one longer than the log: {1, 2} and {2,
    // 5} give 0, 2, 3.
    std::vector<std::int32_t> path{0};
    for (const auto& packet : packets) {
        seen.insert(packet.begin(), packet.end());
        path.push_back(static_cast<std::int32_t>(seen.size()));
    }
    return path;
}

std::vector<TDistinctBandPoint> AlbumDistinctBand(const TAlbum& album, std::int64_t packets)
{
    const std::int32_t pictures = album.Layout.PictureCount();
    // A packet size above the album's picture count is cut down to it, and one below 1 is raised
    // to 1.
    return DistinctBand(pictures, std::clamp(album.Settings.PacketSize, 1, pictures), packets);
}
