/*
 * Replays short hand-made step lists through TAlbumHistory and checks the state that comes out:
 * copies per picture, packets, money, and the stacks of steps in effect and undone. Steps go in
 * one by one, in order, because each is judged against the state left by those before it. A
 * reversal names its target by sequence number, so lists are numbered before the replay. Pictures
 * are indexes from 0, so picture 5 is the last of a six-picture album. A step that does not fit
 * throws EStoreRefused and must leave the history usable.
 */
#include "core/album/album_history.h"

#include "core/album/album_errors.h"
#include "core/album/settings_state.h"
#include "tests/core/album/history_test_steps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr auto Undo = TStepKind::Undo;
constexpr auto Redo = TStepKind::Redo;

// Does not catch a refusal: a step that does not fit throws out of here and fails the calling
// test. Six pictures means the valid indexes are 0 to 5.
TAlbumHistory Replayed(const std::vector<THistoryStep>& steps, std::int32_t pictures = 6)
{
    TAlbumHistory history("WM", pictures);
    for (const THistoryStep& step : steps)
        history.Apply(step);
    return history;
}

// Reduces steps to their numbers, so a whole stack can be compared with a short list, order
// included.
std::vector<std::int64_t> Seqs(const std::vector<THistoryStep>& steps)
{
    std::vector<std::int64_t> seqs;
    for (const THistoryStep& step : steps)
        seqs.push_back(step.Seq);
    return seqs;
}

struct TReplayCase {
    const char* Name;
    std::vector<THistoryStep> Steps;
    // Counts by picture index: {1, 2, 1, 0, 0, 1} means two copies of picture 1. PacketLog uses
    // the same type for lists of picture indexes instead.
    TPictures Copies;
    std::int64_t Packets;
    // Money for the packets still in effect; what was paid for ordered pictures is kept apart in
    // OrderedCost.
    double PacketCost;
    double OrderedCost;
    std::vector<std::int64_t> Done;    // seqs in effect, oldest first
    std::vector<std::int64_t> Undone;  // seqs undone, next redo last
    // The contents of each packet still in effect, oldest first; an undone packet drops out and a
    // redone one returns.
    std::vector<TPictures> PacketLog;
};

TEST(AlbumHistoryTest, ReplayYieldsCountsMoneyStacksAndPacketLog)
{
    // In the second case the packets are steps 2 and 3, both are undone by 4 and 5, and step 6
    // redoes 2. The redo counts under its own number, so Done is {6} and Undone keeps {3}, with
    // 1.0 spent. Undoing a redo, as in the third case, puts the original step 2 on the stack
    // rather than the redo 4. The creation, step 1, never appears in Done.
    const std::vector<TReplayCase> cases = {
        {"each packet keeps the price it was bought at",
         {Created(), Packet({0, 1}, 1.0), Packet({1, 2}, 1.2), Order({5}, 2.2)},
         {1, 2, 1, 0, 0, 1}, 2, 2.2, 2.2, {2, 3, 4}, {}, {{0, 1}, {1, 2}}},
        {"an undo gives back the undone packet's own price, a redo spends it again",
         {Created(), Packet({0}, 1.0), Packet({1}, 1.2), Reversal(Undo, 3, {}, {1}), Reversal(Undo, 2, {}, {0}),
          Reversal(Redo, 2, {0})},
         {1, 0, 0, 0, 0, 0}, 1, 1.0, 0, {6}, {3}, {{0}}},
        {"undoing a redo puts the original back on the undone stack",
         {Created(), Packet({0}, 1.0), Reversal(Undo, 2, {}, {0}), Reversal(Redo, 2, {0}),
          Reversal(Undo, 4, {}, {0})},
         {0, 0, 0, 0, 0, 0}, 0, 0, 0, {}, {2}, {}},
        {"a new step ends the chain of redo",
         {Created(), Packet({0}), Give({0}), Reversal(Undo, 3, {0}), Packet({4})},
         {1, 0, 0, 0, 1, 0}, 2, 0, 0, {2, 5}, {}, {{0}, {4}}},
        {"an order's undo gives back the order's money, not a packet's",
         {Created(), Packet({3}, 1.5), Order({4, 5}, 2.4), Reversal(Undo, 3, {}, {4, 5})},
         {0, 0, 0, 1, 0, 0}, 1, 1.5, 0, {2}, {3}, {{3}}},
        {"a change of settings without its earlier state takes no part in undo",
         {Created(), Packet({2}), Made(TStepKind::Settings, "s"), Reversal(Undo, 2, {}, {2})},
         {0, 0, 0, 0, 0, 0}, 0, 0, 0, {}, {2}, {}},
    };
    for (const TReplayCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAlbumHistory history = Replayed(Numbered(c.Steps));
        EXPECT_EQ(history.Copies(), c.Copies);
        EXPECT_EQ(history.Packets(), c.Packets);
        EXPECT_DOUBLE_EQ(history.PacketCost(), c.PacketCost);
        EXPECT_DOUBLE_EQ(history.OrderedCost(), c.OrderedCost);
        EXPECT_EQ(Seqs(history.Done()), c.Done);
        EXPECT_EQ(Seqs(history.Undone()), c.Undone);
        EXPECT_EQ(history.PacketLog(), c.PacketLog);
    }
}

TEST(AlbumHistoryTest, GivingBackWhatWasSpentLeavesExactlyNothing)
{
    // 0.1 + 0.2 - 0.1 - 0.2 is not 0 in doubles.
    const TAlbumHistory history = Replayed(Numbered({Created(), Packet({0}, 0.1), Packet({1}, 0.2),
                                                     Reversal(Undo, 3, {}, {1}), Reversal(Undo, 2, {}, {0})}));
    // Compared exactly: a running sum would keep a rest of about 2.8e-17 after both packets are
    // given back.
    EXPECT_EQ(history.PacketCost(), 0.0);
    // Minus zero compares equal to zero, so the check above would let it pass; the sign has to be
    // tested on its own.
    EXPECT_FALSE(std::signbit(history.PacketCost()));
}

TEST(AlbumHistoryTest, UndoAndRedoTakeTheirEffectFromTheirStepNotFromWhatTheySay)
{
    // An undo that claims no money and no packet still gives back both.
    THistoryStep undo = Reversal(Undo, 2, {}, {0});
    undo.Cost = 0;
    undo.PacketDelta = 0;
    const TAlbumHistory history = Replayed(Numbered({Created(), Packet({0}, 1.5), undo}));
    EXPECT_EQ(history.Packets(), 0);
    EXPECT_EQ(history.PacketCost(), 0.0);
    // The recorded step is corrected too: it holds -1 packet and -1.5, taken from the packet it
    // undoes, not the zeros it was given.
    EXPECT_EQ(history.Steps().back().PacketDelta, -1);
    EXPECT_DOUBLE_EQ(history.Steps().back().Cost, -1.5);
}

TEST(AlbumHistoryTest, NextUndoAndRedoStepsAreThoseTheStoreWouldWrite)
{
    TAlbumHistory history = Replayed(Numbered({Created(), Packet({0, 1}, 1.5), Give({1})}));
    EXPECT_EQ(history.NextUndo()->Seq, 3);
    EXPECT_FALSE(history.NextRedo());
    // UndoStep only builds the step; the history changes when it is applied below. The step undone
    // is a gift of picture 1, so its undo adds that picture again.
    const THistoryStep undo = *history.UndoStep();
    EXPECT_EQ(undo.Kind, Undo);
    EXPECT_EQ(undo.Target, 3);
    EXPECT_EQ(undo.Added, (TPictures{1}));
    history.Apply(undo);
    const THistoryStep redo = *history.RedoStep();
    // The redo names the original gift, step 3, and not the undo at 4.
    EXPECT_EQ(redo.Target, 3);
    EXPECT_EQ(redo.Removed, (TPictures{1}));
    history.Apply(redo);
    // A redo in effect: undo names the step it repeated.
    EXPECT_EQ(history.NextUndo()->Seq, 3);
    // The steps are now creation 1, packet 2, gift 3, undo 4, redo 5. NextUndo shows the gift a
    // user would recognize, while the step to be written must target the redo, the latest step in
    // effect.
    EXPECT_EQ(history.UndoStep()->Target, 5);
}

TEST(AlbumHistoryTest, AStepThatDoesNotFitIsRefusedAndChangesNothing)
{
    const std::vector<THistoryStep> start = Numbered({Created(), Packet({0}, 1.0), Packet({1}, 1.0)});
    struct TBadCase {
        const char* Name;
        THistoryStep Step;
    };
    // Each step fails against the same start, where pictures 0 and 1 have one copy each and step 3
    // is the latest in effect. Give({0, 0}) needs its two copies counted together, as each one
    // alone would be there.
    const std::vector<TBadCase> cases = {
        {"giving a picture that is not there", Give({2})},
        {"giving one copy twice", Give({0, 0})},
        {"a picture outside the album", Packet({6})},
        {"an undo of a step that is not the latest in effect", Reversal(Undo, 2, {}, {0})},
        {"a redo with nothing undone", Reversal(Redo, 3, {1})},
        {"an undo that takes back other pictures than its step's", Reversal(Undo, 3, {}, {0})},
        {"an undo that takes back nothing", Reversal(Undo, 3)},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAlbumHistory history = Replayed(start);
        // The refusal must come before any change: steps, copies, packets and the next undo are
        // all compared with the start afterwards.
        EXPECT_THROW(history.Apply(c.Step), EStoreRefused);
        EXPECT_EQ(history.Steps().size(), 3u);
        EXPECT_EQ(history.Copies(), (TPictures{1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(history.Packets(), 2);
        EXPECT_EQ(history.NextUndo()->Seq, 3);
        history.Apply(Give({0}));  // the replay goes on as before
        EXPECT_EQ(history.Copies()[0], 0);
    }
    TAlbumHistory gap = Replayed(start);
    THistoryStep numbered = Packet({2});
    // The next number would be 4. The unnumbered gift above was accepted, but a step that carries
    // a number has to continue the sequence without a gap.
    numbered.Seq = 7;
    EXPECT_THROW(gap.Apply(numbered), EStoreRefused);
}

TEST(AlbumHistoryTest, ChangesOfSettingsAndLayoutAreUndoneAndRedone)
{
    const TSettingsState six{TAlbumSettings{}, "1-6"};
    TAlbumSettings smaller;
    smaller.PacketSize = 3;
    smaller.PacketPrice = 0.9;
    const TSettingsState four{smaller, "1-4"};
    THistoryStep change = Made(TStepKind::Settings, "s");
    // With the states before and after both recorded, undo and redo can restore settings and
    // layout; a change without its earlier state cannot be undone.
    change.SettingsBefore = SettingsStateText(six);
    change.SettingsAfter = SettingsStateText(four);

    TAlbumHistory history = Replayed(Numbered({Created(), change}));
    // The counts follow the layout, so shrinking it from 1-6 to 1-4 leaves four entries, and the
    // undo brings back six.
    EXPECT_EQ(history.Copies().size(), 4u);
    EXPECT_EQ(history.Settings()->Settings.PacketSize, 3);
    history.Apply(*history.UndoStep());
    EXPECT_EQ(history.Copies().size(), 6u);
    EXPECT_EQ(history.Settings()->LayoutText, "1-6");
    history.Apply(Packet({5}));  // ends the redo of the smaller layout
    EXPECT_FALSE(history.RedoStep());

    // A layout without a picture that is held is refused.
    THistoryStep shrink = change;
    shrink.Uid = "t";
    // Picture 5 is held here, and the layout 1-4 keeps only the indexes 0 to 3, so the change
    // would lose a copy.
    TAlbumHistory held = Replayed(Numbered({Created(), Packet({5})}));
    EXPECT_THROW(held.Apply(shrink), EStoreRefused);
    EXPECT_EQ(held.Copies().size(), 6u);
}

}  // namespace
