// The store's steps on a real file: albums, packets, pictures got and
// given, money, undo and redo (also across a reopen), the packet log and
// the refusals that must leave everything as it was.
#include "core/album/album_history.h"
#include "core/store/album_store.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using TPictures = std::vector<std::int32_t>;

// Gives each test a database file of its own in a temporary folder, holding one album "WM" of 20
// pictures, numbered 0 to 19, in packets of 5 at 1.5 each. Creating the album is itself step 1 of
// the history, so the first step a test records has Id 2. The step numbers expected below count
// from there.
class AlbumStoreTest : public ::testing::Test {
protected:
    AlbumStoreTest() : Store(Folder.File("sammlung.db")) { Store.Create("WM", SmallLayout(), SmallSettings()); }

    // The kinds of all steps in recorded order. Undone steps stay in the history and the undo
    // follows as a step of its own, so nothing drops out of this list.
    std::vector<TStepKind> Kinds()
    {
        std::vector<TStepKind> kinds;
        for (const auto& step : Store.History("WM"))
            kinds.push_back(step.Kind);
        return kinds;
    }

    // Folder must stay declared before Store: members are built in this order, and Store needs the
    // path from Folder. Destruction runs the other way, so the store goes before its folder.
    TTempFolder Folder;
    TAlbumStore Store;
};

TEST_F(AlbumStoreTest, AlbumsAreCreatedRenamedAndDeleted)
{
    Store.Create("EM", TAlbumLayout::Parse("1-5"), PacketsOf(2));
    Store.Rename("WM", "WM 2026");
    const auto list = Store.List();
    // An ASSERT, since the lines below index into the list and must not run on a shorter one. EM
    // comes first although it was created later.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "EM");
    EXPECT_EQ(list[1].Name, "WM 2026");
    EXPECT_EQ(list[1].Pictures, 20);
    EXPECT_EQ(list[1].Missing, 20);
    EXPECT_THROW(Store.Load("WM"), EStoreRefused);

    Store.Delete("EM");
    ASSERT_EQ(Store.List().size(), 1u);
    EXPECT_THROW(Store.History("EM"), EStoreRefused);
    // The name is free again, with a history of its own.
    Store.Create("EM", TAlbumLayout::Parse("1-5"), PacketsOf(2));
    // Only the new Create step; nothing of the deleted album's history returns with its name.
    EXPECT_EQ(Store.History("EM").size(), 1u);
}

TEST_F(AlbumStoreTest, PacketTellsNewFromDoublesAndCounts)
{
    // One copy of picture 3 is there beforehand, so the 3 in the packet must count as a double.
    Store.AddPictures("WM", {3}, TSource::Gift);
    const auto outcome = Store.RecordPacket("WM", {0, 3, 7, 7, 19});
    // The packet is judged picture by picture: the first 7 is new, the second already a double of
    // it.
    EXPECT_EQ(outcome.New, (TPictures{0, 7, 19}));
    EXPECT_EQ(outcome.Doubles, (TPictures{3, 7}));

    const auto album = Store.Load("WM");
    EXPECT_EQ(album.Copies[0], 1);
    EXPECT_EQ(album.Copies[3], 2);
    EXPECT_EQ(album.Copies[7], 2);
    EXPECT_EQ(album.Packets, 1);
    // Counts kept by the store and counts worked out from the steps alone must agree.
    EXPECT_EQ(album.Copies, ReplayCounts(Store.Steps("WM"), 20));

    const auto summary = Store.List().front();
    // Four different pictures are there (0, 3, 7, 19), so 20 - 4 = 16 are missing. The doubles are
    // the second copies of 3 and 7.
    EXPECT_EQ(summary.Missing, 16);
    EXPECT_EQ(summary.Doubles, 2);
    EXPECT_EQ(summary.Packets, 1);
}

TEST_F(AlbumStoreTest, RefusedInputsRecordNothing)
{
    // Leaves one copy each of 1 and 2. The mixed cases below build on it: {1, 3} has a picture
    // that could be given and one that could not, and {2, 2} asks for two copies of one.
    Store.RecordPacket("WM", {1, 2});
    const std::string before = Store.Export("WM");
    // The actions run only in the loop below, in this order and on the same store. Most pair a
    // valid part with a bad one, such as {1, 20} where 19 is the last picture, so a step recorded
    // in part would show in the export.
    const std::vector<std::pair<const char*, std::function<void()>>> refused{
        {"packet too big", [&] { Store.RecordPacket("WM", {1, 2, 3, 4, 5, 6}); }},
        {"empty packet", [&] { Store.RecordPacket("WM", {}); }},
        {"picture past the album", [&] { Store.RecordPacket("WM", {1, 20}); }},
        {"negative picture", [&] { Store.AddPictures("WM", {-1}, TSource::Order); }},
        {"give without copy", [&] { Store.GivePictures("WM", {1, 3}); }},
        {"give a copy twice", [&] { Store.GivePictures("WM", {2, 2}); }},
        {"swap away what is not there", [&] { Store.ApplySwap("WM", {5}, {9}); }},
        {"unknown album", [&] { Store.RecordPacket("XY", {1}); }},
        {"name taken", [&] { Store.Create("WM", SmallLayout(), SmallSettings()); }},
        {"empty name", [&] { Store.Create("  ", SmallLayout(), SmallSettings()); }},
        {"packet bigger than album", [&] { Store.Create("A", SmallLayout(), PacketsOf(21)); }},
        {"negative price",
         [&] {
             // Starts from valid settings, so the negative price is the only ground for refusal.
             TAlbumSettings settings = SmallSettings();
             settings.PacketPrice = -1;
             Store.ChangeSettings("WM", settings, {}, "x");
         }},
        {"other pictures after packets",
         [&] { Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-21"), "x"); }},
        {"rename to a taken name",
         [&] {
             // This Create succeeds and EM stays in the store; only the Rename is to be refused.
             // The comparison after each action looks at WM alone, so EM does not disturb it.
             Store.Create("EM", SmallLayout(), SmallSettings());
             Store.Rename("EM", "WM");
         }},
    };
    for (const auto& [what, action] : refused) {
        SCOPED_TRACE(what);
        try {
            action();
            // Notes the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "not refused";
        } catch (const EStoreRefused& error) {
            EXPECT_FALSE(error.Message().empty());
            // Messages of refusals end without a full stop.
            EXPECT_NE(error.Message().back(), '.');
        }
        // Compares the whole exported text, which carries the history as well as the counts, so
        // even a step without effect on the counts would be noticed.
        EXPECT_EQ(Store.Export("WM"), before);
    }
}

TEST_F(AlbumStoreTest, MoneyCountsPacketsAndOrdersApart)
{
    // The two packets hold three pictures and one, yet cost 1.5 each: the price is per packet, not
    // per picture.
    Store.RecordPacket("WM", {1, 2, 3});
    Store.RecordPacket("WM", {4});
    Store.AddPictures("WM", {5, 6, 7}, TSource::Order);  // 3 * 0.20 + 2
    Store.AddPictures("WM", {8}, TSource::Swap);
    Store.AddPictures("WM", {9}, TSource::Gift);
    auto album = Store.Load("WM");
    EXPECT_EQ(album.Packets, 2);
    EXPECT_DOUBLE_EQ(album.OrderedCost, 2.6);
    EXPECT_DOUBLE_EQ(album.Spent(), 2 * 1.5 + 2.6);
    EXPECT_DOUBLE_EQ(Store.List().front().Spent, 2 * 1.5 + 2.6);
    // Index 3 is the order: Create is at 0 and the packets at 1 and 2.
    EXPECT_DOUBLE_EQ(Store.History("WM").at(3).Cost, 2.6);

    // Without prices an order costs nothing, and the packets bought keep
    // their price; undoing an order gives its cost back.
    Store.ChangeSettings("WM", PacketsOf(5), {}, "Preise entfernt");
    Store.AddPictures("WM", {10}, TSource::Order);
    album = Store.Load("WM");
    EXPECT_DOUBLE_EQ(album.OrderedCost, 2.6);
    // The packets still count 2 * 1.5 although the current settings have no price, so this sum
    // cannot be worked out from the settings in effect now.
    EXPECT_DOUBLE_EQ(album.Spent(), 2 * 1.5 + 2.6);
    Store.Undo("WM");  // the free order
    Store.Undo("WM");  // the prices taken away
    Store.Undo("WM");  // the gift
    Store.Undo("WM");  // the swap
    // The fifth undo reaches the order, step 4, after steps 8, 7, 6 and 5. Its cost is the order's
    // with the sign turned, so adding up the costs of the steps gives 0.
    const TStep undone = Store.Undo("WM");
    EXPECT_DOUBLE_EQ(undone.Cost, -2.6);
    EXPECT_DOUBLE_EQ(Store.Load("WM").OrderedCost, 0);
}

TEST_F(AlbumStoreTest, UndoReversesAndRedoRepeatsInOrder)
{
    // These calls become steps 2 to 5: packet, give, settings, packet. The three undos that follow
    // are steps 6 to 8.
    Store.RecordPacket("WM", {1, 2});
    Store.GivePictures("WM", {1});
    Store.ChangeSettings("WM", PacketsOf(4), {}, "Tüten mit 4 Bildern");
    Store.RecordPacket("WM", {3});

    TStep undo = Store.Undo("WM");
    EXPECT_EQ(undo.Kind, TStepKind::Undo);
    EXPECT_EQ(undo.Target, 5);
    // An undo mirrors its target: what the packet added is now removed, and further down what the
    // give removed is added.
    EXPECT_EQ(undo.Removed, (TPictures{3}));
    // Asking for the next undo records nothing; the list of kinds below has no step for it.
    EXPECT_EQ(Store.NextUndo("WM")->Kind, TStepKind::Settings);
    undo = Store.Undo("WM");  // the settings change, the latest step in effect
    EXPECT_EQ(undo.Target, 4);
    EXPECT_EQ(Store.Load("WM").Settings.PacketSize, 5);
    EXPECT_EQ(Store.Load("WM").Settings.PacketPrice, 1.5);
    undo = Store.Undo("WM");
    EXPECT_EQ(undo.Target, 3);
    EXPECT_EQ(undo.Added, (TPictures{1}));
    EXPECT_EQ(Store.Load("WM").Packets, 1);
    EXPECT_EQ(Store.NextRedo("WM")->Id, 3);

    const TStep redo = Store.Redo("WM");  // the give again
    EXPECT_EQ(redo.Kind, TStepKind::Redo);
    EXPECT_EQ(redo.Target, 3);
    EXPECT_EQ(Store.Load("WM").Copies[1], 0);
    // Names the give, step 3, and not the redo that repeated it, step 9.
    EXPECT_EQ(Store.NextUndo("WM")->Id, 3);  // the step the redo repeated
    Store.Undo("WM");  // undoes the redo
    Store.Redo("WM");  // and repeats the give once more
    EXPECT_EQ(Store.History("WM").back().Target, 3);
    EXPECT_EQ(Store.Redo("WM").Target, 4);  // the settings change again
    EXPECT_EQ(Store.Load("WM").Settings.PacketSize, 4);
    EXPECT_FALSE(Store.Load("WM").Settings.PacketPrice);

    // Step 5, the packet {3}, could still have been repeated up to here. A new step drops that
    // chance for good.
    Store.RecordPacket("WM", {9});  // ends the chain of redo
    EXPECT_THROW(Store.Redo("WM"), EStoreRefused);
    EXPECT_FALSE(Store.NextRedo("WM"));
    EXPECT_EQ(Kinds(), (std::vector<TStepKind>{TStepKind::Create, TStepKind::Packet, TStepKind::Give,
                                                TStepKind::Settings, TStepKind::Packet, TStepKind::Undo,
                                                TStepKind::Undo, TStepKind::Undo, TStepKind::Redo,
                                                TStepKind::Undo, TStepKind::Redo, TStepKind::Redo,
                                                TStepKind::Packet}));
    const auto album = Store.Load("WM");
    EXPECT_EQ(album.Copies, ReplayCounts(Store.Steps("WM"), 20));
    // The packets {1, 2} and {9} are in effect; {3} was undone and never repeated, so it is
    // missing from the packet log too.
    EXPECT_EQ(album.Packets, 2);
    EXPECT_EQ(Store.PacketLog("WM"), (std::vector<TPictures>{{1, 2}, {9}}));

    // Undoes until the store refuses. Steps 13, 4, 3 and 2 are taken back; the Create step cannot
    // be undone, so the album itself remains, empty and with its first settings.
    while (true) {
        try {
            Store.Undo("WM");
        } catch (const EStoreRefused&) {
            break;
        }
    }
    EXPECT_EQ(Store.Load("WM").Copies, TPictures(20, 0));
    EXPECT_EQ(Store.Load("WM").Packets, 0);
    EXPECT_EQ(Store.Load("WM").Settings.PacketSize, 5);
    EXPECT_TRUE(Store.PacketLog("WM").empty());
    EXPECT_FALSE(Store.NextUndo("WM"));
}

// The store keeps its counts, money and stacks in rows, step by step; the
// replay of its steps alone must arrive at the same album.
TEST_F(AlbumStoreTest, TheStoreAgreesWithTheReplayOfItsSteps)
{
    // Steps 2 to 6 are packet, settings, packet, order and swap. Steps 7 to 13 take back the swap
    // and the order, repeat the order, take back the order, the second packet and the settings,
    // and repeat the settings. The give is step 14, the packet {5} step 15 and its undo step 16,
    // which leaves steps 2, 3 and 14 in effect.
    Store.RecordPacket("WM", {1, 2, 2});
    TAlbumSettings dearer = SmallSettings();
    dearer.PacketPrice = 1.9;
    Store.ChangeSettings("WM", dearer, TAlbumLayout::Parse("1-20"), "teurer");
    Store.RecordPacket("WM", {3, 4});
    Store.AddPictures("WM", {7, 8}, TSource::Order);
    Store.ApplySwap("WM", {9}, {2}, "liste");
    Store.Undo("WM");
    Store.Undo("WM");
    Store.Redo("WM");
    Store.Undo("WM");
    Store.Undo("WM");
    Store.Undo("WM");  // the change of settings
    Store.Redo("WM");
    Store.GivePictures("WM", {1});
    Store.RecordPacket("WM", {5});
    Store.Undo("WM");

    // The replay starts with nothing but the name and the number of pictures; all else must come
    // from the steps, applied in recorded order.
    TAlbumHistory replay("WM", 20);
    for (const THistoryStep& step : Store.Steps("WM"))
        replay.Apply(step);
    const TAlbum album = Store.Load("WM");
    EXPECT_EQ(replay.Copies(), album.Copies);
    EXPECT_EQ(replay.Packets(), album.Packets);
    EXPECT_DOUBLE_EQ(replay.PacketCost(), album.PacketCost);
    EXPECT_DOUBLE_EQ(replay.OrderedCost(), album.OrderedCost);
    EXPECT_EQ(replay.Settings()->Settings.PacketPrice, album.Settings.PacketPrice);
    EXPECT_EQ(replay.PacketLog(), Store.PacketLog("WM"));
    // Both sides number the steps alike: the next undo is the give, step 14, and the next redo the
    // packet, step 15.
    EXPECT_EQ(replay.NextUndo()->Seq, Store.NextUndo("WM")->Id);
    EXPECT_EQ(replay.NextRedo()->Seq, Store.NextRedo("WM")->Id);
    // The swap of "liste" was undone and not repeated, so neither side may report it as in effect.
    EXPECT_EQ(replay.SwapInEffectFrom("liste").has_value(), Store.SwapFromList("WM", "liste").has_value());
    // And the undo it would take next is the one the store takes.
    const THistoryStep expected = *replay.UndoStep();
    const TStep undo = Store.Undo("WM");
    EXPECT_EQ(undo.Target, expected.Target);
    EXPECT_EQ(undo.Added, expected.Added);
    EXPECT_EQ(undo.Removed, expected.Removed);
    EXPECT_DOUBLE_EQ(undo.Cost, expected.Cost);
}

// The collector's case: a settings change, an undo, a new packet. The undo
// took back the change, so the packet before it stays recorded.
TEST_F(AlbumStoreTest, UndoAfterSettingsChangeKeepsThePacketBefore)
{
    Store.RecordPacket("WM", {1, 2, 3});
    TAlbumSettings dearer = SmallSettings();
    dearer.PacketPrice = 2.0;
    Store.ChangeSettings("WM", dearer, {}, "Tütenpreis 2,00 €");
    Store.Undo("WM");
    Store.RecordPacket("WM", {4});
    const auto album = Store.Load("WM");
    EXPECT_EQ(album.Packets, 2);
    EXPECT_EQ(album.Settings.PacketPrice, 1.5);
    EXPECT_EQ(Store.PacketLog("WM"), (std::vector<TPictures>{{1, 2, 3}, {4}}));
}

// Layouts are part of a settings change: undo and redo bring back the
// pictures, codes and factors, also across a reopen and an export.
TEST_F(AlbumStoreTest, UndoAndRedoOfLayoutChanges)
{
    // 10 + 5 = 15 pictures, so number 14 is GL 5. Going from 20 to 15 is possible here because no
    // pictures were recorded yet.
    Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-10, GL 1-5"), "Glitzer dazu");
    Store.RecordPacket("WM", {14});
    Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-10, GL 1-5 x0.5"), "Glitzer seltener");

    // A second store on the same file while the first is open; it must find the steps to undo in
    // the file.
    TAlbumStore reopened(Store.Path());
    reopened.Undo("WM");
    // A code written without a factor has the factor 1.
    EXPECT_DOUBLE_EQ(reopened.Load("WM").Layout.Factor(14), 1.0);
    reopened.Undo("WM");  // the packet
    reopened.Undo("WM");  // 15 pictures back to 20
    auto album = reopened.Load("WM");
    EXPECT_EQ(album.Layout.Text(), SmallLayout().Text());
    // The counts take the size of the restored layout, 20 again, and not the 15 of the one undone.
    EXPECT_EQ(album.Copies, TPictures(20, 0));
    // Redo goes forward from the earliest undone step: the 15 pictures, the packet, then the
    // factor.
    reopened.Redo("WM");
    reopened.Redo("WM");
    reopened.Redo("WM");
    album = reopened.Load("WM");
    EXPECT_EQ(album.Layout.PictureCount(), 15);
    EXPECT_DOUBLE_EQ(album.Layout.Factor(14), 0.5);
    EXPECT_EQ(album.Copies[14], 1);

    TTempFolder other;
    TAlbumStore copy(other.File("kopie.db"));
    // The import brings the steps with their layouts, so the copy can undo back to the 20 pictures
    // without the first file.
    copy.Import(Store.Export("WM"));
    copy.Undo("WM");
    EXPECT_DOUBLE_EQ(copy.Load("WM").Layout.Factor(14), 1.0);
    copy.Undo("WM");
    copy.Undo("WM");
    EXPECT_EQ(copy.Load("WM").Layout.PictureCount(), 20);
}

TEST_F(AlbumStoreTest, UndoAndRedoReachBackPastAReopen)
{
    Store.RecordPacket("WM", {1});
    Store.RecordPacket("WM", {2});
    {
        // The undos are steps 4 and 5, and this store is closed again before the next one opens.
        TAlbumStore other(Store.Path());
        other.Undo("WM");
        other.Undo("WM");
    }
    TAlbumStore reopened(Store.Path());
    EXPECT_EQ(reopened.Redo("WM").Target, 2);
    EXPECT_EQ(Store.Redo("WM").Target, 3);  // the first store sees the other's steps
    EXPECT_THROW(reopened.Redo("WM"), EStoreRefused);
    EXPECT_EQ(reopened.PacketLog("WM"), (std::vector<TPictures>{{1}, {2}}));
    // The redo of packet {2} was step 7. Undoing a repeated step names the redo as its target,
    // whereas NextUndo names the step that was repeated.
    EXPECT_EQ(reopened.Undo("WM").Target, 7);
}

TEST_F(AlbumStoreTest, LayoutChangesOnlyInFactorsOnceRecorded)
{
    Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-10, GL 1-5"), "Glitzer dazu");
    EXPECT_EQ(Store.Load("WM").Layout.PictureCount(), 15);
    Store.RecordPacket("WM", {14});
    Store.Undo("WM");
    // Also 15 pictures, but with other codes. The undone packet is still in the history, so it
    // goes on barring such a change.
    EXPECT_THROW(Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-15"), "x"), EStoreRefused);
    Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-10, GL 1-5 x0.5"), "Glitzer seltener");
    const auto album = Store.Load("WM");
    EXPECT_DOUBLE_EQ(album.Layout.Factor(14), 0.5);
    EXPECT_EQ(album.Copies.size(), 15u);
    const auto history = Store.History("WM");
    EXPECT_EQ(history.back().Kind, TStepKind::Settings);
    EXPECT_EQ(history.back().Note, "Glitzer seltener");
}

TEST_F(AlbumStoreTest, StepsCarryTheirUtcTimeAndNumbers)
{
    Store.RecordPacket("WM", {1});
    const auto history = Store.History("WM");
    // Each d stands for a digit; every other character must match as it is.
    const std::string form = "dddd-dd-ddTdd:dd:ddZ";
    const auto utc = [&](const std::string& time) {
        // The lengths must agree first, as the loop reads time at every position of form.
        if (time.size() != form.size())
            return false;
        for (std::size_t i = 0; i < form.size(); ++i)
            if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i])) : time[i] != form[i])
                return false;
        return true;
    };
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_TRUE(utc(history[i].Time)) << history[i].Time;
        // Ids run from 1 without gaps: the Create step is 1, the packet 2.
        EXPECT_EQ(history[i].Id, static_cast<std::int64_t>(i) + 1);
    }
}

}  // namespace
