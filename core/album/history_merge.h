// Merging two devices' histories of one album into one.
//
// Both lists start with the same creation of the album (the same id);
// steps are matched by their ids, so a step that both devices have is
// taken once. The union is put in the order of the steps' times (equal
// times by id), each device's own steps keeping their order (a clock that
// is off never reverses a device's steps), and replayed from the start, numbered anew
// with the undos and redos pointing at their steps' new numbers. A step
// that can no longer be applied in that order (a picture given away on
// both devices, an undo of a step that is no longer the latest in effect,
// the redo of an undo left out) is left out and reported with the reason;
// every other step is kept. Which list is whose does not matter: both
// devices merging the other's history get the same steps in the same
// order.
#pragma once

#include "core/album/album_history.h"
#include "core/album/history_step.h"

#include <cstdint>
#include <string>
#include <vector>

struct TLeftOutStep {
    THistoryStep Step;  // as its device numbered it
    bool Theirs = false;  // from the second list
    std::string Reason;   // German, as the replay refused it
};

struct THistoryMerge {
    std::vector<THistoryStep> Steps;  // the merged history, numbered from 1
    std::vector<TLeftOutStep> LeftOut;
};

// `ours` and `theirs`: the album's histories on two devices, each as its
// device numbered it, for an album created with `pictures` pictures and
// called `name` (for messages). Throws EStoreRefused when the two do not
// begin with the same creation (they are not the same album).
THistoryMerge MergeHistories(const std::vector<THistoryStep>& ours, const std::vector<THistoryStep>& theirs,
                             const std::string& name, std::int32_t pictures);
