// An album's settings and layout as one text, the state that a change of
// settings leaves behind and its undo brings back.
//
// The text is a small JSON object; it is written into the history (before
// and after each change) and into an album's export, so its keys never
// change meaning.
#pragma once

#include "core/album/album.h"

#include <nlohmann/json.hpp>

#include <string>

struct TSettingsState {
    TAlbumSettings Settings;
    std::string LayoutText;
};

nlohmann::ordered_json SettingsJson(const TAlbumSettings& settings);
TAlbumSettings SettingsFromJson(const nlohmann::ordered_json& json);

std::string SettingsStateText(const TSettingsState& state);
// Throws EStoreError for a text that is not such a state.
TSettingsState SettingsStateFromText(const std::string& text);
