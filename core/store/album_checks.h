// The checks of what a caller hands the store, each refusing with
// EStoreRefused and a German message before anything is written.
#pragma once

#include "core/store/album_rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A name by the rule of names.h: one line of valid UTF-8, not blank, not too long.
void CheckAlbumName(const std::string& name);
// A packet size from 1 to the album's pictures, amounts not negative: the
// first setting that breaks the rule, with the German message.
enum class TSettingField { PacketSize, PacketPrice, OrderPrice, OrderFee, OrderCap, Budget };
struct TSettingProblem {
    TSettingField Field;
    std::string Message;
};
std::optional<TSettingProblem> SettingsProblem(const TAlbumSettings& settings, std::int32_t pictures);
void CheckSettings(const TAlbumSettings& settings, std::int32_t pictures);
// Every picture a picture of the album; `what` names the list ("Die Tüte").
void CheckPictures(const TAlbumRow& album, const std::vector<std::int32_t>& pictures, const std::string& what);
// Refuses a step that would leave a picture with fewer than no copies.
void CheckCopiesSuffice(TAlbumRows& rows, const TAlbumRow& album, const std::vector<std::int32_t>& added,
                        const std::vector<std::int32_t>& removed);
// The picture's code in the album's layout, for messages.
std::string PictureCode(const TAlbumRow& album, std::int32_t picture);
