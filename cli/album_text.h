// What the album's commands share in their output: codes as the layout
// writes them, money and counts in German, JSON lists of codes, and the
// reading of typed codes that refuses a step with anything it cannot use.
#pragma once

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"
#include "core/album/album_state.h"
#include "core/album/step_text.h"
#include "core/text/excerpt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// "Neu (3): 12, 45, 230" or "Neu: keine", with a line break.
std::string CountedLine(const std::string& name, const TAlbumLayout& layout,
                        const std::vector<std::int32_t>& pictures);
// ["12", "45", "230"].
nlohmann::ordered_json CodeJson(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures);

// "17.12.2026 19:04" in the machine's local time, from a step's UTC time
// "2026-12-17T18:04:00Z"; a time it cannot read is shown as it stands.
std::string LocalTimeText(const std::string& utc);

// How many columns a terminal gives a UTF-8 text (one per code point).
std::size_t Columns(const std::string& text);

// The pictures typed for one step, the arguments read as one text (see
// step_pictures.h).
std::vector<std::int32_t> TypedPictures(const TAlbumLayout& layout, const std::vector<std::string>& codes);

