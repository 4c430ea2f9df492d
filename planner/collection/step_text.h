// A step of the album's history in the collector's words ("Tüte: 12, 45,
// 230"), and which steps Undo and Redo take next, read from the history
// the way the store keeps it: a new step clears what could be redone, an
// undo moves the step it reverses (the original one when it reverses a
// redo) onto the redo stack, a redo moves it back.
#pragma once

#include "core/store/album_store.h"

#include <QString>

#include <vector>

struct TUndoStacks {
    std::vector<TStep> Done;    // last on top: what Undo reverses
    std::vector<TStep> Undone;  // last on top: what Redo repeats
};
TUndoStacks UndoStacksOf(const std::vector<TStep>& history);

// "Tüte: 12, 45, 230"; long lists are cut after a few codes ("…").
QString StepText(const TAlbumLayout& layout, const TStep& step);
// The codes as the layout writes them, separated by ", ".
QString CodesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, int most = 0);
