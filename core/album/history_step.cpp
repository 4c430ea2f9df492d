/*
 * Narrows a history step to a TStep and decides from kind and kept state whether undo and redo may
 * touch it.
 */
#include "core/album/history_step.h"

TStep THistoryStep::ToStep() const
{
    TStep step;
    step.Id = Seq;
    step.Kind = Kind;
    step.Time = Time;
    step.Added = Added;
    step.Removed = Removed;
    // A missing source becomes Swap, indistinguishable afterwards from a real one.
    step.Source = Source.value_or(TSource::Swap);
    step.Cost = Cost;
    step.Target = Target;
    step.Note = Note;
    return step;
}

bool THistoryStep::Undoable() const
{
    if (Kind == TStepKind::Settings)
        return !SettingsBefore.empty();
    return Kind != TStepKind::Create && Kind != TStepKind::Undo;
}
