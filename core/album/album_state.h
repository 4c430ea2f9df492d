// What an album's state gives the lists, the swaps and the forecasts: the
// pictures missing and the doubles, the plan's settings from the album's
// own (with the budget that is left), and how the collector stands against
// others after as many packets.
//
// Every front end (the companion's `album` commands, the planner window)
// derives these the same way through these functions, so the same album
// gives the same figures everywhere.
#pragma once

#include "core/collection/picture_text.h"
#include "core/forecast/album_forecast.h"
#include "core/forecast/distinct_band.h"
#include "core/album/album.h"

#include <cstdint>
#include <vector>

// The pictures without a copy, ascending.
std::vector<std::int32_t> MissingPictures(const TAlbum& album);
// The pictures held more than once with their spare copies, ascending.
std::vector<TPictureCount> DoublePictures(const TAlbum& album);

// The album's factors and copies, in album order.
TAlbumStanding AlbumStandingOf(const TAlbum& album);

// The plan's settings from the album's: packet size, prices, the order cap,
// the budget and what was spent of it, each packet and order at its own
// price (a budget without any price says nothing and is left out).
TPlanInput AlbumPlanSettings(const TAlbum& album);

// The collector against the exact law after the packets opened (`packets`,
// the album's packet log): the different pictures those packets brought,
// against collectors who opened packets of the same sizes (a torn packet
// counts as the pictures it held, not as a full one).
TOnTrack AlbumOnTrack(const TAlbum& album, const std::vector<std::vector<std::int32_t>>& packets);

// The collector's own path for the forecast's chart: the different pictures
// after the first n packets of the log, for n = 0 .. packets.size().
std::vector<std::int32_t> DistinctPath(const std::vector<std::vector<std::int32_t>>& packets);

// The band the path is drawn over: the 5 % to 95 % of collectors opening as
// many full packets of the album's packet size, for 0 .. `packets` packets.
std::vector<TDistinctBandPoint> AlbumDistinctBand(const TAlbum& album, std::int64_t packets);
