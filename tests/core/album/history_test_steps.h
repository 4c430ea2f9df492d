// Small histories for the replay's and the merge's tests: steps written
// in one line each, numbered in the order given.
#pragma once

#include "core/album/history_step.h"

#include <cstdint>
#include <string>
#include <vector>

using TPictures = std::vector<std::int32_t>;

// Steps with ids and times; `Seq` is set by Numbered.
inline THistoryStep Made(TStepKind kind, std::string uid, std::string time = "2026-12-16T10:00:00Z")
{
    THistoryStep step;
    step.Kind = kind;
    step.Uid = std::move(uid);
    step.Time = std::move(time);
    return step;
}
inline THistoryStep Created(std::string uid = "album")
{
    return Made(TStepKind::Create, std::move(uid), "2026-12-16T09:00:00Z");
}
inline THistoryStep Packet(TPictures pictures, double cost = 0, std::string uid = "", std::string time = "2026-12-16T10:00:00Z")
{
    THistoryStep step = Made(TStepKind::Packet, std::move(uid), std::move(time));
    step.Added = std::move(pictures);
    step.Cost = cost;
    return step;
}
inline THistoryStep Order(TPictures pictures, double cost)
{
    THistoryStep step = Made(TStepKind::Add, "");
    step.Added = std::move(pictures);
    step.Source = TSource::Order;
    step.Cost = cost;
    return step;
}
inline THistoryStep Give(TPictures pictures, std::string uid = "", std::string time = "2026-12-16T10:00:00Z")
{
    THistoryStep step = Made(TStepKind::Give, std::move(uid), std::move(time));
    step.Removed = std::move(pictures);
    return step;
}
// An undo or redo of step `target`, with the pictures it reverses or
// repeats as the store would write them.
inline THistoryStep Reversal(TStepKind kind, std::int64_t target, TPictures added = {}, TPictures removed = {},
                             std::string uid = "", std::string time = "2026-12-16T10:00:00Z")
{
    THistoryStep step = Made(kind, std::move(uid), std::move(time));
    step.Target = target;
    step.Added = std::move(added);
    step.Removed = std::move(removed);
    return step;
}

// The steps numbered from 1, with an id from their number where they
// have none.
inline std::vector<THistoryStep> Numbered(std::vector<THistoryStep> steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].Seq = static_cast<std::int64_t>(i) + 1;
        if (steps[i].Uid.empty())
            steps[i].Uid = "step-" + std::to_string(i + 1);
    }
    return steps;
}
