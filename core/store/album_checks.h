// The checks of what a caller hands the store, each refusing with
// EStoreRefused and a German message before anything is written.
#pragma once

#include "core/store/album_rows.h"

#include <cstdint>
#include <string>
#include <vector>

// A name with something else than blanks in it.
void CheckAlbumName(const std::string& name);
// A packet size from 1 to the album's pictures, amounts not negative.
void CheckSettings(const TAlbumSettings& settings, std::int32_t pictures);
// Every picture a picture of the album; `what` names the list ("Die Tüte").
void CheckPictures(const TAlbumRow& album, const std::vector<std::int32_t>& pictures, const std::string& what);
// Refuses a step that would leave a picture with fewer than no copies.
void CheckCopiesSuffice(TAlbumRows& rows, const TAlbumRow& album, const std::vector<std::int32_t>& added,
                        const std::vector<std::int32_t>& removed);
// The picture's code in the album's layout, for messages.
std::string PictureCode(const TAlbumRow& album, std::int32_t picture);
