/*
 * Replays an album's steps one at a time through Apply, which checks a step completely before it
 * changes the counts, the money or the two stacks. Both stacks hold indexes into the list of
 * steps, which only grows, so an index stays valid. The queries read the same stacks: UndoStep and
 * RedoStep build, through ReversalOf, the very step that Apply would accept next.
 */
#include "core/album/album_history.h"

#include "core/album/album_errors.h"
#include "core/collection/layout.h"

#include <cmath>
#include <map>
#include <utility>

THistoryStep ReversalOf(TStepKind kind, const THistoryStep& target, const THistoryStep& original)
{
    THistoryStep step;
    step.Kind = kind;
    step.Target = target.Seq;
    if (kind == TStepKind::Undo) {
        step.Added = target.Removed;
        step.Removed = target.Added;
        step.PacketDelta = -target.PacketDelta;
        step.Cost = -target.Cost;
        step.SettingsBefore = original.SettingsAfter;
        step.SettingsAfter = original.SettingsBefore;
    } else {
        step.Added = target.Added;
        step.Removed = target.Removed;
        step.Source = target.Source;
        step.PacketDelta = target.PacketDelta;
        step.Cost = target.Cost;
        step.SettingsBefore = original.SettingsBefore;
        step.SettingsAfter = original.SettingsAfter;
    }
    return step;
}

// The pictures are not copied, because Apply has already refused a step whose pictures differ from
// the effect.
void TakeEffect(THistoryStep& step, const THistoryStep& effect)
{
    step.PacketDelta = effect.PacketDelta;
    step.Cost = effect.Cost;
    step.SettingsBefore = effect.SettingsBefore;
    step.SettingsAfter = effect.SettingsAfter;
}

// Binary sums leave residues: 0.1 + 0.2 - 0.3 is about 5.6e-17, which rounds to 0 here. The
// comparison also turns a negative zero into a plain one.
double RoundedMoney(double euros)
{
    const double rounded = std::round(euros * 1e9) / 1e9;
    return rounded == 0 ? 0.0 : rounded;
}

TAlbumHistory::TAlbumHistory(std::string name, std::int32_t pictures)
    : Name_(std::move(name)), Copies_(static_cast<std::size_t>(pictures > 0 ? pictures : 0), 0)
{
}

void TAlbumHistory::RefuseOutOfOrder() const
{
    throw EStoreRefused("Die Schritte für das Album „" + Name_ + "“ passen nicht zu seiner Geschichte");
}

// Apply accepts only consecutive numbers from 1, so step n sits at index n - 1. A missing or
// unknown number gives null.
const THistoryStep* TAlbumHistory::BySeq(std::optional<std::int64_t> seq) const
{
    if (!seq || *seq < 1 || static_cast<std::size_t>(*seq) > Steps_.size())
        return nullptr;
    return &Steps_[static_cast<std::size_t>(*seq - 1)];
}

// One hop is enough, because a redo always targets an ordinary step: the undone stack holds
// nothing else.
const THistoryStep& TAlbumHistory::OriginalOf(const THistoryStep& step) const
{
    if (step.Kind != TStepKind::Redo)
        return step;
    const THistoryStep* original = BySeq(step.Target);
    if (!original)
        RefuseOutOfOrder();
    return *original;
}

void TAlbumHistory::Apply(THistoryStep step)
{
    if (step.Seq == 0)
        step.Seq = static_cast<std::int64_t>(Steps_.size()) + 1;
    if (step.Seq != static_cast<std::int64_t>(Steps_.size()) + 1)
        RefuseOutOfOrder();

    // Everything is checked before anything changes, without copying the
    // counts or the stacks: the store replays whole histories often.
    // An undo or redo takes its effect from its target, and must reverse
    // or repeat exactly its pictures.
    const std::size_t index = Steps_.size();
    std::optional<std::size_t> toUndone;  // an undo: the ordinary step it puts on the undone stack
    if (step.Kind == TStepKind::Undo || step.Kind == TStepKind::Redo) {
        const bool undo = step.Kind == TStepKind::Undo;
        const std::vector<std::size_t>& stack = undo ? Done_ : Undone_;
        // Only the top of the stack may be targeted. A step without a target compares unequal and
        // is refused too.
        if (stack.empty() || Steps_[stack.back()].Seq != step.Target)
            RefuseOutOfOrder();
        const THistoryStep& target = Steps_[stack.back()];
        const THistoryStep& original = undo ? OriginalOf(target) : target;
        const THistoryStep effect = ReversalOf(step.Kind, target, original);
        if (step.Added != effect.Added || step.Removed != effect.Removed)
            RefuseOutOfOrder();
        TakeEffect(step, effect);
        // The ordinary step is remembered, not the redo. With packet 2, undo 3 and redo 4, an undo
        // of 4 puts index 1 (step 2) back on the undone stack, so the next redo targets 2 again.
        if (undo)
            toUndone = static_cast<std::size_t>(original.Seq - 1);
    } else {
        step.PacketDelta = step.Kind == TStepKind::Packet ? 1 : 0;
    }

    // Then the counts, refusing a copy given that is not there.
    std::optional<TSettingsState> settings;
    // The picture count the album will have after this step. A new layout may shrink only over
    // pictures without copies: going from 670 to 600 requires indexes 600 to 669 to be empty.
    // Added pictures are checked against the new count, so a larger layout works as well.
    std::size_t pictures = Copies_.size();
    if (!step.SettingsAfter.empty()) {
        settings = SettingsStateFromText(step.SettingsAfter);
        pictures = static_cast<std::size_t>(TAlbumLayout::Parse(settings->LayoutText).PictureCount());
        for (std::size_t picture = pictures; picture < Copies_.size(); ++picture)
            if (Copies_[picture] > 0)
                throw EStoreRefused("Das Album „" + Name_ +
                                    "“ hat schon Einträge; seine Einteilung kann sich nur noch in den Faktoren und "
                                    "Namen ändern");
    }
    // Gains and losses are netted per picture, so a step may give away a copy it brings itself;
    // only a net change below zero copies is refused.
    std::map<std::int32_t, std::int64_t> change;
    for (const std::int32_t picture : step.Added) {
        if (picture < 0 || static_cast<std::size_t>(picture) >= pictures)
            RefuseOutOfOrder();
        ++change[picture];
    }
    for (const std::int32_t picture : step.Removed) {
        if (picture < 0 || static_cast<std::size_t>(picture) >= pictures)
            RefuseOutOfOrder();
        --change[picture];
    }
    for (const auto& [picture, delta] : change) {
        const auto at = static_cast<std::size_t>(picture);
        if ((at < Copies_.size() ? Copies_[at] : 0) + delta < 0)
            throw EStoreRefused("Im Album „" + Name_ + "“ gibt ein Schritt ein Bild ab, das nicht da ist");
    }

    // Nothing can fail from here on.
    Copies_.resize(pictures, 0);
    for (const auto& [picture, delta] : change)
        Copies_[static_cast<std::size_t>(picture)] += static_cast<std::int32_t>(delta);
    if (settings)
        Settings_ = std::move(settings);
    if (step.Kind == TStepKind::Undo) {
        Done_.pop_back();
        Undone_.push_back(*toUndone);
    } else if (step.Kind == TStepKind::Redo) {
        Undone_.pop_back();
        // The redo's own index goes on the stack, so the next undo must name the redo, not the
        // step it repeated.
        Done_.push_back(index);
    } else if (step.Undoable()) {
        Undone_.clear();
        Done_.push_back(index);
    }
    // A packet's cost (and its undo's) is money for packets, any other an
    // order's.
    if (step.PacketDelta != 0)
        PacketCost_ = RoundedMoney(PacketCost_ + step.Cost);
    else if (step.Cost != 0)
        OrderedCost_ = RoundedMoney(OrderedCost_ + step.Cost);
    Packets_ += step.PacketDelta;
    Steps_.push_back(std::move(step));
}

std::vector<THistoryStep> TAlbumHistory::Done() const
{
    std::vector<THistoryStep> steps;
    for (const std::size_t index : Done_)
        steps.push_back(Steps_[index]);
    return steps;
}

std::vector<THistoryStep> TAlbumHistory::Undone() const
{
    std::vector<THistoryStep> steps;
    for (const std::size_t index : Undone_)
        steps.push_back(Steps_[index]);
    return steps;
}

// Meant for showing what would be reversed: after a redo it returns the ordinary step, whereas the
// Target in UndoStep is the number of the redo itself.
std::optional<THistoryStep> TAlbumHistory::NextUndo() const
{
    if (Done_.empty())
        return std::nullopt;
    return OriginalOf(Steps_[Done_.back()]);
}

std::optional<THistoryStep> TAlbumHistory::NextRedo() const
{
    if (Undone_.empty())
        return std::nullopt;
    return Steps_[Undone_.back()];
}

std::optional<THistoryStep> TAlbumHistory::UndoStep() const
{
    if (Done_.empty())
        return std::nullopt;
    const THistoryStep& target = Steps_[Done_.back()];
    return ReversalOf(TStepKind::Undo, target, OriginalOf(target));
}

std::optional<THistoryStep> TAlbumHistory::RedoStep() const
{
    if (Undone_.empty())
        return std::nullopt;
    // Undone steps are ordinary ones, so the target is its own original.
    const THistoryStep& target = Steps_[Undone_.back()];
    return ReversalOf(TStepKind::Redo, target, target);
}

std::vector<std::vector<std::int32_t>> TAlbumHistory::PacketLog() const
{
    std::vector<std::vector<std::int32_t>> packets;
    // Undos never enter this stack, so a delta of 1 picks out packets and redos of packets.
    for (const std::size_t index : Done_)
        if (Steps_[index].PacketDelta == 1)
            packets.push_back(Steps_[index].Added);
    return packets;
}

// Compares the original's origin and returns that original, not the redo, so the caller sees the
// number and time of the swap as first recorded.
std::optional<THistoryStep> TAlbumHistory::SwapInEffectFrom(const std::string& origin) const
{
    // A redo in effect stands for the swap it repeated.
    std::optional<THistoryStep> latest;
    for (const std::size_t index : Done_) {
        const THistoryStep& original = OriginalOf(Steps_[index]);
        if (original.Kind == TStepKind::Swap && original.Origin == origin &&
            (!latest || original.Seq > latest->Seq))
            latest = original;
    }
    return latest;
}
