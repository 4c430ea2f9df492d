// A step of the album's history in the collector's words ("Tüte: 12, 45,
// 230"), as the Edit menu names what Undo and Redo take next.
#pragma once

#include "core/store/album_store.h"

#include <QString>

#include <vector>

// "Tüte: 12, 45, 230"; long lists are cut after a few codes ("…").
QString StepText(const TAlbumLayout& layout, const TStep& step);
// The codes as the layout writes them, separated by ", ".
QString CodesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, int most = 0);
