/*
 * Merges two devices' histories of one album with MergeHistories and checks which steps are kept,
 * in what order, and which are reported as left out. Both sides start from the same two steps and
 * then add their own. Each side numbers its steps for itself, so the same number can mean
 * different steps; the tests therefore compare uids. Steps are ordered by time and each must still
 * fit at its new place, or it goes to LeftOut.
 */
#include "core/album/history_merge.h"

#include "core/album/album_errors.h"
#include "tests/core/album/history_test_steps.h"

#include <gtest/gtest.h>

namespace {

constexpr auto Undo = TStepKind::Undo;
constexpr auto Redo = TStepKind::Redo;

std::string T(int minute)
{
    // The minute is padded to two digits, so the times also sort correctly as text. It is meant
    // for 0 to 59.
    return "2026-12-16T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00Z";
}

std::vector<std::string> Uids(const std::vector<THistoryStep>& steps)
{
    std::vector<std::string> uids;
    for (const THistoryStep& step : steps)
        uids.push_back(step.Uid);
    return uids;
}

// Order counts here as well: the left-out steps are expected in the order in which the merge came
// upon them.
std::vector<std::string> LeftOutUids(const THistoryMerge& merge)
{
    std::vector<std::string> uids;
    for (const TLeftOutStep& step : merge.LeftOut)
        uids.push_back(step.Step.Uid);
    return uids;
}

// What both devices have: the album and one packet.
std::vector<THistoryStep> Shared()
{
    // Pictures 0 and 1 have one copy each, so a second gift of picture 0 cannot fit.
    return {Created(), Packet({0, 1}, 1.0, "shared", T(0))};
}

std::vector<THistoryStep> With(std::vector<THistoryStep> tail)
{
    std::vector<THistoryStep> steps = Shared();
    steps.insert(steps.end(), tail.begin(), tail.end());
    // Numbered after joining, so the first step of a tail is always 3; a Reversal in a tail uses
    // these numbers of its own device.
    return Numbered(steps);
}

TEST(HistoryMergeTest, BothDevicesStepsAreKeptInTimeOrderAndRenumbered)
{
    const auto ours = With({Packet({2}, 1.0, "o1", T(1)), Packet({3}, 1.0, "o2", T(5)),
                            Reversal(Undo, 4, {}, {3}, "o3", T(6))});
    const auto theirs = With({Packet({4}, 1.2, "t1", T(3)), Give({0}, "t2", T(7))});
    const THistoryMerge merge = MergeHistories(ours, theirs, "WM", 6);

    EXPECT_TRUE(merge.LeftOut.empty());
    // By minute the order is o1 at 1, t1 at 3, o2 at 5, o3 at 6, t2 at 7, after the two shared
    // steps.
    EXPECT_EQ(Uids(merge.Steps), (std::vector<std::string>{"album", "shared", "o1", "t1", "o2", "o3", "t2"}));
    for (std::size_t i = 0; i < merge.Steps.size(); ++i)
        EXPECT_EQ(merge.Steps[i].Seq, static_cast<std::int64_t>(i) + 1);
    // Our undo pointed at our step 4; in the merge that packet is step 5.
    EXPECT_EQ(merge.Steps[5].Target, 5);
    // Applying the merged steps to an empty history shows that they form a valid history by
    // themselves, since Apply throws on a step that does not fit.
    TAlbumHistory replay("WM", 6);
    for (const THistoryStep& step : merge.Steps)
        replay.Apply(step);
    // Pictures 0 and 1 come from the shared packet, 2 from o1 and 4 from t1. Picture 3 is undone
    // again and 0 is given away. The three packets left cost 1.0 + 1.0 + 1.2 = 3.2.
    EXPECT_EQ(replay.Copies(), (TPictures{0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(replay.Packets(), 3);
    EXPECT_DOUBLE_EQ(replay.PacketCost(), 3.2);
}

TEST(HistoryMergeTest, StepsBothDevicesHaveAreTakenOnce)
{
    const auto ours = With({Packet({2}, 0, "o1", T(1))});
    const auto theirs = With({Packet({2}, 0, "o1", T(1)), Packet({3}, 0, "t1", T(2))});
    // Their history is ours plus one step, so the merge must equal theirs whichever side comes
    // first.
    for (const auto& [first, second] : {std::pair{ours, theirs}, std::pair{theirs, ours}}) {
        const THistoryMerge merge = MergeHistories(first, second, "WM", 6);
        EXPECT_EQ(Uids(merge.Steps), Uids(theirs));
        EXPECT_TRUE(merge.LeftOut.empty());
    }
    EXPECT_EQ(Uids(MergeHistories(ours, ours, "WM", 6).Steps), Uids(ours));
}

TEST(HistoryMergeTest, APictureGivenAwayOnBothDevicesIsReportedOnceAndNothingElseLost)
{
    // Picture 0 has one copy; each device gave it away.
    const auto ours = With({Give({0}, "o1", T(2)), Packet({5}, 0, "o2", T(4))});
    const auto theirs = With({Give({0}, "t1", T(3)), Packet({4}, 0, "t2", T(5))});
    const THistoryMerge merge = MergeHistories(ours, theirs, "WM", 6);

    // Our gift at minute 2 comes before theirs at 3 and takes the only copy. Theirs is left out,
    // but their later packet t2 stays.
    EXPECT_EQ(LeftOutUids(merge), (std::vector<std::string>{"t1"}));
    EXPECT_TRUE(merge.LeftOut[0].Theirs);
    EXPECT_NE(merge.LeftOut[0].Reason.find("nicht da"), std::string::npos);
    EXPECT_EQ(Uids(merge.Steps), (std::vector<std::string>{"album", "shared", "o1", "o2", "t2"}));
}

TEST(HistoryMergeTest, AnUndoThatNoLongerFitsIsLeftOutWithTheStepsThatDependOnIt)
{
    // They undid their packet after ours came in between in time: the
    // undo is no longer of the latest step in effect, and their redo of
    // it has nothing to repeat.
    const auto ours = With({Packet({2}, 0, "o1", T(4))});
    // Both reversals target 3, their packet t1. In the merge o1 at minute 4 lies between that
    // packet and its undo at 5, so t2 and t3 fall out while the independent t4 stays.
    const auto theirs = With({Packet({3}, 0, "t1", T(3)), Reversal(Undo, 3, {}, {3}, "t2", T(5)),
                              Reversal(Redo, 3, {3}, {}, "t3", T(6)), Packet({5}, 0, "t4", T(7))});
    const THistoryMerge merge = MergeHistories(ours, theirs, "WM", 6);

    EXPECT_EQ(LeftOutUids(merge), (std::vector<std::string>{"t2", "t3"}));
    EXPECT_EQ(Uids(merge.Steps), (std::vector<std::string>{"album", "shared", "t1", "o1", "t4"}));
}

TEST(HistoryMergeTest, BothDevicesMergingTheOthersHistoryGetTheSameOne)
{
    // Steps of the same second on both devices, and a gift given twice.
    const auto ours = With({Packet({2}, 0, "b-ours", T(2)), Give({0}, "z-ours", T(3)), Packet({5}, 0, "c", T(4))});
    const auto theirs = With({Packet({3}, 0, "a-theirs", T(2)), Give({0}, "y-theirs", T(3)), Packet({4}, 0, "d", T(4))});
    // Each device runs the merge with itself as the first argument, so the result must not depend
    // on which side is ours.
    const THistoryMerge here = MergeHistories(ours, theirs, "WM", 6);
    const THistoryMerge there = MergeHistories(theirs, ours, "WM", 6);
    EXPECT_EQ(Uids(here.Steps), Uids(there.Steps));
    EXPECT_EQ(LeftOutUids(here), LeftOutUids(there));
    // Equal times are settled by uid: a-theirs before b-ours, c before d. So y-theirs comes before
    // z-ours, takes the single copy of picture 0, and z-ours is left out on both devices.
    EXPECT_EQ(Uids(here.Steps),
              (std::vector<std::string>{"album", "shared", "a-theirs", "b-ours", "y-theirs", "c", "d"}));
}

TEST(HistoryMergeTest, TheCreationStaysFirstWhateverADevicesClockSaid)
{
    const auto ours = Numbered({Created()});
    // The packet is stamped two hours before the time used for the shared packet elsewhere, yet
    // the creation has to come first, as the other steps need an album to act on.
    const auto theirs = Numbered({Created(), Packet({1}, 0, "early", "2026-12-16T08:00:00Z")});
    const THistoryMerge merge = MergeHistories(ours, theirs, "WM", 6);
    EXPECT_EQ(Uids(merge.Steps), (std::vector<std::string>{"album", "early"}));
    EXPECT_TRUE(merge.LeftOut.empty());
}

TEST(HistoryMergeTest, HistoriesOfDifferentAlbumsAreRefused)
{
    const auto ours = With({});
    auto theirs = ours;
    // Only the uid of the creation differs, which is enough to make it another album. An empty
    // history, as below, has no creation to match and is refused too.
    theirs[0].Uid = "another album";
    EXPECT_THROW(MergeHistories(ours, theirs, "WM", 6), EStoreRefused);
    EXPECT_THROW(MergeHistories(ours, {}, "WM", 6), EStoreRefused);
}

}  // namespace
