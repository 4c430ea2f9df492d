// Reading the lists that this program writes as JSON as a friend's lists:
// `missing --format json` ({"Album", "Missing": [codes]}), `doubles
// --format json` ({"Album", "Doubles": [{"Code", "Spare"}]}), `show
// --format json` ({"Album", "Pictures": [{"Code", "Copies"}]}) and an
// album's export ({"format": "sammelbilder-album", "layout", "copies"}),
// one of them or several one after the other in one text.
//
// Codes are read in the layout they are compared with; a code that it
// lacks is reported as not read, never dropped.
#pragma once

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <optional>
#include <string_view>

// Whether `text` opens like JSON (an object, after blanks and a byte order
// mark).
bool LooksLikeJsonLists(std::string_view text);

// The lists in `text`; throws EPictureTextError for JSON that is none of
// the program's lists.
TPastedLists ReadJsonLists(const TAlbumLayout& layout, std::string_view text);
