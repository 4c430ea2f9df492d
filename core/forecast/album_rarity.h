// The rarity test on an album's opened packets: each section named as the
// report names it ("MEX 1-20"), with the pictures of its own found in the
// packets. Every front end tests with this input, so the companion's and
// the window's reports agree to the last figure.
#pragma once

#include "core/collection/layout.h"
#include "core/forecast/rarity_test.h"

#include <cstdint>
#include <vector>

// One entry per section of `layout`, in its order. Every picture of
// `packets` must be a picture of the album.
std::vector<TRaritySectionInput> RaritySections(const TAlbumLayout& layout,
                                                const std::vector<std::vector<std::int32_t>>& packets);

// TestRarity on RaritySections, one packet per entry of `packets`.
TRarityReport TestAlbumRarity(const TAlbumLayout& layout, const std::vector<std::vector<std::int32_t>>& packets);
