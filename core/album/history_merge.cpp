#include "core/album/history_merge.h"

#include "core/album/album_errors.h"

#include <map>
#include <set>
#include <tuple>

namespace {

struct TSourced {
    const THistoryStep* Step;
    bool Theirs;
};

// The union of both lists in the order of time, each list's own order
// kept: a merge of two runs, taking a step seen before only once. A step
// already taken is passed over as soon as it heads its list, so that it
// never holds back the steps after it; which list is whose therefore
// does not change the order. The creation both begin with comes first,
// whatever a clock said.
std::vector<TSourced> UnionInTimeOrder(const std::vector<THistoryStep>& ours, const std::vector<THistoryStep>& theirs)
{
    std::vector<TSourced> merged{{&ours.front(), false}};
    std::set<std::string> taken{ours.front().Uid};
    std::size_t i = 1;
    std::size_t j = 1;
    const auto passTaken = [&] {
        while (i < ours.size() && taken.count(ours[i].Uid) > 0)
            ++i;
        while (j < theirs.size() && taken.count(theirs[j].Uid) > 0)
            ++j;
    };
    passTaken();
    while (i < ours.size() || j < theirs.size()) {
        // Equal times are ordered by id, so that both devices merging each
        // other's history come to the same order.
        const bool takeOurs = j == theirs.size() ||
                              (i < ours.size() && std::tie(ours[i].Time, ours[i].Uid) <= std::tie(theirs[j].Time, theirs[j].Uid));
        const THistoryStep& step = takeOurs ? ours[i++] : theirs[j++];
        taken.insert(step.Uid);
        merged.push_back({&step, !takeOurs});
        passTaken();
    }
    return merged;
}

bool SameCreation(const std::vector<THistoryStep>& ours, const std::vector<THistoryStep>& theirs)
{
    return !ours.empty() && !theirs.empty() && ours.front().Kind == TStepKind::Create &&
           theirs.front().Kind == TStepKind::Create && ours.front().Uid == theirs.front().Uid;
}

// The ids of a list's steps by their numbers there, for the targets of
// undo and redo.
std::map<std::int64_t, std::string> UidsBySeq(const std::vector<THistoryStep>& steps)
{
    std::map<std::int64_t, std::string> uids;
    for (const THistoryStep& step : steps)
        uids[step.Seq] = step.Uid;
    return uids;
}

}  // namespace

THistoryMerge MergeHistories(const std::vector<THistoryStep>& ours, const std::vector<THistoryStep>& theirs,
                             const std::string& name, std::int32_t pictures)
{
    if (!SameCreation(ours, theirs))
        throw EStoreRefused("Die beiden Geschichten des Albums „" + name +
                            "“ beginnen nicht mit demselben Anlegen; es sind verschiedene Alben");
    const std::map<std::int64_t, std::string> ourUids = UidsBySeq(ours);
    const std::map<std::int64_t, std::string> theirUids = UidsBySeq(theirs);
    std::map<std::string, std::int64_t> newSeq;  // by id, for the steps kept

    THistoryMerge merge;
    TAlbumHistory history(name, pictures);
    for (const TSourced& sourced : UnionInTimeOrder(ours, theirs)) {
        THistoryStep step = *sourced.Step;
        step.Seq = 0;
        if (step.Target) {
            const auto& uids = sourced.Theirs ? theirUids : ourUids;
            const auto uid = uids.find(*step.Target);
            const auto target = uid == uids.end() ? newSeq.end() : newSeq.find(uid->second);
            if (target == newSeq.end()) {
                merge.LeftOut.push_back({*sourced.Step, sourced.Theirs,
                                         "der Schritt, auf den er sich bezieht, fehlt oder wurde weggelassen"});
                continue;
            }
            step.Target = target->second;
        }
        try {
            history.Apply(step);
        } catch (const EStoreRefused& refused) {
            merge.LeftOut.push_back({*sourced.Step, sourced.Theirs, refused.Message()});
            continue;
        }
        newSeq[sourced.Step->Uid] = history.Steps().back().Seq;
    }
    merge.Steps = history.Steps();
    return merge;
}
