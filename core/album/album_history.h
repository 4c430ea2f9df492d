// The replay of an album's history: from its steps alone, the copies per
// picture, the packets bought, the money spent (each step at its own
// price), the stacks of undo and redo and the packet log.
//
// The rules of undo and redo live here: an ordinary step goes on the
// stack of steps in effect and ends the chain of redo; an undo reverses
// the latest step in effect and puts the ordinary step it stands for (for
// a redo, the step that redo repeated) on the stack of undone steps; a
// redo repeats the latest undone step and is in effect itself. Creating
// the album, the undos themselves and changes of settings written without
// their earlier state take no part. A step that does not fit (a copy given
// that is not there, an undo of another step than the latest in effect,
// an undo or redo whose pictures are not those it reverses or repeats) is
// refused and leaves the replay as it was.
//
// This is the one place of these rules: the store keeps the counts and
// money in its rows, but takes every step through this replay first and
// asks it what undo and redo would do; import, the merge of two histories
// and the tests replay with this too.
#pragma once

#include "core/album/history_step.h"
#include "core/album/settings_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The undo (`kind` Undo) or redo (Redo) of `target`: the pictures, the
// packet count and the money reversed or repeated, and the settings it
// leaves. `original` is the ordinary step `target` stands for: itself, or
// for a redo the step it repeated. No Seq, Uid or Time yet.
THistoryStep ReversalOf(TStepKind kind, const THistoryStep& target, const THistoryStep& original);

// Gives an undo or redo read from elsewhere (a row, an export) the effect
// that `ReversalOf` derived: its packets, money and settings, never what
// the step itself claimed.
void TakeEffect(THistoryStep& step, const THistoryStep& effect);

// A sum of euros rounded far below a cent, as the money is kept, so that
// giving back what was spent leaves exactly nothing, never -0,00 €.
double RoundedMoney(double euros);

class TAlbumHistory {
public:
    // The history of the album `name` (for messages), created with a
    // layout of `pictures` pictures.
    TAlbumHistory(std::string name, std::int32_t pictures);

    // Takes `step` as the next one; a Seq of 0 numbers it next. The packet
    // count's change follows from the kind, and an undo's or redo's money
    // and settings from the step it reverses or repeats, whatever `step`
    // says. Throws EStoreRefused for a step that does not fit.
    void Apply(THistoryStep step);

    // The steps as applied (with their derived effects), in order.
    const std::vector<THistoryStep>& Steps() const { return Steps_; }
    const std::vector<std::int32_t>& Copies() const { return Copies_; }
    std::int64_t Packets() const { return Packets_; }
    double PacketCost() const { return PacketCost_; }
    double OrderedCost() const { return OrderedCost_; }
    // The settings and layout the latest change (or its undo or redo) left;
    // none while no change that kept them was made.
    const std::optional<TSettingsState>& Settings() const { return Settings_; }

    // The steps in effect, oldest first (ordinary steps and redos), and the
    // ordinary steps undone, the one redo repeats next last.
    std::vector<THistoryStep> Done() const;
    std::vector<THistoryStep> Undone() const;
    // The step that undo would reverse (for a redo: the step it repeated)
    // and the one redo would repeat; none when there is nothing.
    std::optional<THistoryStep> NextUndo() const;
    std::optional<THistoryStep> NextRedo() const;
    // The undo and the redo to take next; none when there is nothing.
    std::optional<THistoryStep> UndoStep() const;
    std::optional<THistoryStep> RedoStep() const;
    // The packets in effect (opened or redone, not undone), oldest first.
    std::vector<std::vector<std::int32_t>> PacketLog() const;
    // The latest swap read from the list `origin` that is in effect.
    std::optional<THistoryStep> SwapInEffectFrom(const std::string& origin) const;

private:
    [[noreturn]] void RefuseOutOfOrder() const;
    const THistoryStep* BySeq(std::optional<std::int64_t> seq) const;
    const THistoryStep& OriginalOf(const THistoryStep& step) const;

    std::string Name_;
    std::vector<THistoryStep> Steps_;
    std::vector<std::int32_t> Copies_;
    std::int64_t Packets_ = 0;
    double PacketCost_ = 0;
    double OrderedCost_ = 0;
    std::optional<TSettingsState> Settings_;
    std::vector<std::size_t> Done_;    // indexes into Steps_
    std::vector<std::size_t> Undone_;  // indexes of the ordinary steps undone
};
