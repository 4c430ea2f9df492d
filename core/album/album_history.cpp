#include "core/album/album_history.h"

#include "core/album/album_errors.h"
#include "core/collection/layout.h"

#include <cmath>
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

void TakeEffect(THistoryStep& step, const THistoryStep& effect)
{
    step.PacketDelta = effect.PacketDelta;
    step.Cost = effect.Cost;
    step.SettingsBefore = effect.SettingsBefore;
    step.SettingsAfter = effect.SettingsAfter;
}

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

const THistoryStep* TAlbumHistory::BySeq(std::optional<std::int64_t> seq) const
{
    if (!seq || *seq < 1 || static_cast<std::size_t>(*seq) > Steps_.size())
        return nullptr;
    return &Steps_[static_cast<std::size_t>(*seq - 1)];
}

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

    // The stacks first: an undo or redo takes its effect from its target.
    std::vector<std::size_t> done = Done_;
    std::vector<std::size_t> undone = Undone_;
    const std::size_t index = Steps_.size();
    if (step.Kind == TStepKind::Undo) {
        if (done.empty() || Steps_[done.back()].Seq != step.Target)
            RefuseOutOfOrder();
        const THistoryStep& target = Steps_[done.back()];
        const THistoryStep& original = OriginalOf(target);
        TakeEffect(step, ReversalOf(TStepKind::Undo, target, original));
        done.pop_back();
        undone.push_back(static_cast<std::size_t>(original.Seq - 1));
    } else if (step.Kind == TStepKind::Redo) {
        if (undone.empty() || Steps_[undone.back()].Seq != step.Target)
            RefuseOutOfOrder();
        const THistoryStep& target = Steps_[undone.back()];
        TakeEffect(step, ReversalOf(TStepKind::Redo, target, target));
        undone.pop_back();
        done.push_back(index);
    } else {
        step.PacketDelta = step.Kind == TStepKind::Packet ? 1 : 0;
        if (step.Undoable()) {
            undone.clear();
            done.push_back(index);
        }
    }

    // Then the counts, refusing a copy given that is not there.
    std::vector<std::int32_t> copies = Copies_;
    std::optional<TSettingsState> settings = Settings_;
    if (!step.SettingsAfter.empty()) {
        settings = SettingsStateFromText(step.SettingsAfter);
        const auto pictures = static_cast<std::size_t>(TAlbumLayout::Parse(settings->LayoutText).PictureCount());
        for (std::size_t picture = pictures; picture < copies.size(); ++picture)
            if (copies[picture] > 0)
                throw EStoreRefused("Das Album „" + Name_ +
                                    "“ hat schon Einträge; seine Einteilung kann sich nur noch in den Faktoren und "
                                    "Namen ändern");
        copies.resize(pictures, 0);
    }
    for (const std::int32_t picture : step.Added) {
        if (picture < 0 || static_cast<std::size_t>(picture) >= copies.size())
            RefuseOutOfOrder();
        ++copies[static_cast<std::size_t>(picture)];
    }
    for (const std::int32_t picture : step.Removed) {
        if (picture < 0 || static_cast<std::size_t>(picture) >= copies.size())
            RefuseOutOfOrder();
        if (copies[static_cast<std::size_t>(picture)] == 0)
            throw EStoreRefused("Im Album „" + Name_ + "“ gibt ein Schritt ein Bild ab, das nicht da ist");
        --copies[static_cast<std::size_t>(picture)];
    }

    // A packet's cost (and its undo's) is money for packets, any other an
    // order's.
    if (step.PacketDelta != 0)
        PacketCost_ = RoundedMoney(PacketCost_ + step.Cost);
    else if (step.Cost != 0)
        OrderedCost_ = RoundedMoney(OrderedCost_ + step.Cost);
    Packets_ += step.PacketDelta;
    Copies_ = std::move(copies);
    Settings_ = std::move(settings);
    Done_ = std::move(done);
    Undone_ = std::move(undone);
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
    const THistoryStep& target = Steps_[Undone_.back()];
    return ReversalOf(TStepKind::Redo, target, target);
}

std::vector<std::vector<std::int32_t>> TAlbumHistory::PacketLog() const
{
    std::vector<std::vector<std::int32_t>> packets;
    for (const std::size_t index : Done_)
        if (Steps_[index].PacketDelta == 1)
            packets.push_back(Steps_[index].Added);
    return packets;
}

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
