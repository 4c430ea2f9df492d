// The store's steps on a real file: albums, packets, pictures got and
// given, money, undo and redo (also across a reopen), the packet log and
// the refusals that must leave everything as it was.
#include "core/store/album_store.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using TPictures = std::vector<std::int32_t>;

class AlbumStoreTest : public ::testing::Test {
protected:
    AlbumStoreTest() : Store(Folder.File("sammlung.db")) { Store.Create("WM", SmallLayout(), SmallSettings()); }

    std::vector<TStepKind> Kinds()
    {
        std::vector<TStepKind> kinds;
        for (const auto& step : Store.History("WM"))
            kinds.push_back(step.Kind);
        return kinds;
    }

    TTempFolder Folder;
    TAlbumStore Store;
};

TEST_F(AlbumStoreTest, AlbumsAreCreatedRenamedAndDeleted)
{
    Store.Create("EM", TAlbumLayout::Parse("1-5"), PacketsOf(2));
    Store.Rename("WM", "WM 2026");
    const auto list = Store.List();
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
    EXPECT_EQ(Store.History("EM").size(), 1u);
}

TEST_F(AlbumStoreTest, PacketTellsNewFromDoublesAndCounts)
{
    Store.AddPictures("WM", {3}, TSource::Gift);
    const auto outcome = Store.RecordPacket("WM", {0, 3, 7, 7, 19});
    EXPECT_EQ(outcome.New, (TPictures{0, 7, 19}));
    EXPECT_EQ(outcome.Doubles, (TPictures{3, 7}));

    const auto album = Store.Load("WM");
    EXPECT_EQ(album.Copies[0], 1);
    EXPECT_EQ(album.Copies[3], 2);
    EXPECT_EQ(album.Copies[7], 2);
    EXPECT_EQ(album.Packets, 1);
    EXPECT_EQ(album.Copies, ReplayCounts(Store.History("WM"), 20));

    const auto summary = Store.List().front();
    EXPECT_EQ(summary.Missing, 16);
    EXPECT_EQ(summary.Doubles, 2);
    EXPECT_EQ(summary.Packets, 1);
}

TEST_F(AlbumStoreTest, RefusedInputsRecordNothing)
{
    Store.RecordPacket("WM", {1, 2});
    const std::string before = Store.Export("WM");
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
             TAlbumSettings settings = SmallSettings();
             settings.PacketPrice = -1;
             Store.ChangeSettings("WM", settings, {}, "x");
         }},
        {"other pictures after packets",
         [&] { Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-21"), "x"); }},
        {"rename to a taken name",
         [&] {
             Store.Create("EM", SmallLayout(), SmallSettings());
             Store.Rename("EM", "WM");
         }},
    };
    for (const auto& [what, action] : refused) {
        SCOPED_TRACE(what);
        try {
            action();
            ADD_FAILURE() << "not refused";
        } catch (const EStoreRefused& error) {
            EXPECT_FALSE(error.Message().empty());
            EXPECT_NE(error.Message().back(), '.');
        }
        EXPECT_EQ(Store.Export("WM"), before);
    }
}

TEST_F(AlbumStoreTest, MoneyCountsPacketsAndOrdersApart)
{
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
    EXPECT_DOUBLE_EQ(Store.History("WM").at(3).Cost, 2.6);

    // Without prices an order costs nothing; undoing an order gives its cost back.
    Store.ChangeSettings("WM", PacketsOf(5), {}, "Preise entfernt");
    Store.AddPictures("WM", {10}, TSource::Order);
    album = Store.Load("WM");
    EXPECT_DOUBLE_EQ(album.OrderedCost, 2.6);
    EXPECT_DOUBLE_EQ(album.Spent(), 2.6);
    Store.Undo("WM");  // the free order
    Store.Undo("WM");  // the gift
    Store.Undo("WM");  // the swap
    const TStep undone = Store.Undo("WM");
    EXPECT_DOUBLE_EQ(undone.Cost, -2.6);
    EXPECT_DOUBLE_EQ(Store.Load("WM").OrderedCost, 0);
}

TEST_F(AlbumStoreTest, UndoReversesAndRedoRepeatsInOrder)
{
    Store.RecordPacket("WM", {1, 2});
    Store.GivePictures("WM", {1});
    Store.ChangeSettings("WM", PacketsOf(4), {}, "Tüten mit 4 Bildern");
    Store.RecordPacket("WM", {3});

    TStep undo = Store.Undo("WM");
    EXPECT_EQ(undo.Kind, TStepKind::Undo);
    EXPECT_EQ(undo.Target, 5);
    EXPECT_EQ(undo.Removed, (TPictures{3}));
    undo = Store.Undo("WM");  // passes over the settings change, which stays
    EXPECT_EQ(undo.Target, 3);
    EXPECT_EQ(undo.Added, (TPictures{1}));
    EXPECT_EQ(Store.Load("WM").Settings.PacketSize, 4);
    EXPECT_EQ(Store.Load("WM").Packets, 1);

    const TStep redo = Store.Redo("WM");  // the give again
    EXPECT_EQ(redo.Kind, TStepKind::Redo);
    EXPECT_EQ(redo.Target, 3);
    EXPECT_EQ(Store.Load("WM").Copies[1], 0);
    Store.Undo("WM");  // undoes the redo
    Store.Redo("WM");  // and repeats the give once more
    EXPECT_EQ(Store.History("WM").back().Target, 3);

    Store.RecordPacket("WM", {9});  // ends the chain of redo
    EXPECT_THROW(Store.Redo("WM"), EStoreRefused);
    EXPECT_EQ(Kinds(), (std::vector<TStepKind>{TStepKind::Create, TStepKind::Packet, TStepKind::Give,
                                                TStepKind::Settings, TStepKind::Packet, TStepKind::Undo,
                                                TStepKind::Undo, TStepKind::Redo, TStepKind::Undo,
                                                TStepKind::Redo, TStepKind::Packet}));
    const auto album = Store.Load("WM");
    EXPECT_EQ(album.Copies, ReplayCounts(Store.History("WM"), 20));
    EXPECT_EQ(album.Packets, 2);
    EXPECT_EQ(Store.PacketLog("WM"), (std::vector<TPictures>{{1, 2}, {9}}));

    while (true) {
        try {
            Store.Undo("WM");
        } catch (const EStoreRefused&) {
            break;
        }
    }
    EXPECT_EQ(Store.Load("WM").Copies, TPictures(20, 0));
    EXPECT_EQ(Store.Load("WM").Packets, 0);
    EXPECT_TRUE(Store.PacketLog("WM").empty());
}

TEST_F(AlbumStoreTest, UndoAndRedoReachBackPastAReopen)
{
    Store.RecordPacket("WM", {1});
    Store.RecordPacket("WM", {2});
    {
        TAlbumStore other(Store.Path());
        other.Undo("WM");
        other.Undo("WM");
    }
    TAlbumStore reopened(Store.Path());
    EXPECT_EQ(reopened.Redo("WM").Target, 2);
    EXPECT_EQ(Store.Redo("WM").Target, 3);  // the first store sees the other's steps
    EXPECT_THROW(reopened.Redo("WM"), EStoreRefused);
    EXPECT_EQ(reopened.PacketLog("WM"), (std::vector<TPictures>{{1}, {2}}));
    EXPECT_EQ(reopened.Undo("WM").Target, 7);
}

TEST_F(AlbumStoreTest, LayoutChangesOnlyInFactorsOnceRecorded)
{
    Store.ChangeSettings("WM", SmallSettings(), TAlbumLayout::Parse("1-10, GL 1-5"), "Glitzer dazu");
    EXPECT_EQ(Store.Load("WM").Layout.PictureCount(), 15);
    Store.RecordPacket("WM", {14});
    Store.Undo("WM");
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
    const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_TRUE(std::regex_match(history[i].Time, utc)) << history[i].Time;
        EXPECT_EQ(history[i].Id, static_cast<std::int64_t>(i) + 1);
    }
}

}  // namespace
