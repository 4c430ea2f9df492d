// One step of an album's history with everything it carries: what it
// gained and gave, its money, the step an undo or redo refers to, the
// settings a change left behind, the friend's list a swap was read from.
//
// The store keeps these as rows, an export as JSON; the replay
// (album_history.h) and the merge of two histories (history_merge.h) work
// on them alone. `Uid` is random and the same on every device the step
// travelled to; `Seq` numbers the steps of one album from 1.
#pragma once

#include "core/album/album.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct THistoryStep {
    std::int64_t Seq = 0;    // the step's number within its album, from 1
    std::string Uid;
    TStepKind Kind = TStepKind::Packet;
    std::string Time;
    std::vector<std::int32_t> Added;
    std::vector<std::int32_t> Removed;
    std::optional<TSource> Source;
    std::int32_t PacketDelta = 0;  // +1 a packet or its redo, -1 its undo, 0 otherwise
    double Cost = 0;
    std::optional<std::int64_t> Target;  // Seq of the step undone or redone
    std::string Note;
    // A change of settings: the settings and layout before and after it
    // (SettingsStateText). An undo or redo of one carries the state it
    // leaves as After. Empty for every other step, and for changes written
    // before they were kept, which therefore cannot be undone.
    std::string SettingsBefore;
    std::string SettingsAfter;
    // For a swap: a fingerprint of the friend's list it was read from.
    std::string Origin;

    TStep ToStep() const;
    // Whether the step takes part in undo and redo: every step but the
    // album's creation, the undos themselves and changes of settings that
    // were written without their earlier state.
    bool Undoable() const;
};
