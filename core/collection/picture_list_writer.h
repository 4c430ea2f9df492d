// Writing lists of pictures as collectors send them: a heading with the
// total, then the codes in album order, one line per label in a labelled
// album and per name among the unlabelled sections, runs of three or more
// as ranges, counts as `(2x)`.
#pragma once

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <string>
#include <string_view>
#include <vector>

// `heading` ("Fehlen") followed by " (total):" and the lines of the
// pictures; a count above 1 is written after its code, and the total is the
// sum of the counts. Pictures named twice are merged (their counts added),
// counts below 1 are left out.
std::string WritePictureList(const TAlbumLayout& layout, std::string_view heading,
                             std::vector<TPictureCount> pictures);
