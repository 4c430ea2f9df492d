// Export and import between two real database files: the round trip, the
// same text twice, a history carried on, two histories merged, and the
// texts that are refused.
#include "core/store/album_store.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

void ExpectSameAlbum(TAlbumStore& a, TAlbumStore& b, const std::string& name)
{
    const auto left = a.Load(name);
    const auto right = b.Load(name);
    EXPECT_EQ(left.Name, right.Name);
    EXPECT_EQ(left.Layout.Text(), right.Layout.Text());
    EXPECT_EQ(left.Settings.PacketSize, right.Settings.PacketSize);
    EXPECT_EQ(left.Settings.PacketPrice, right.Settings.PacketPrice);
    EXPECT_EQ(left.Settings.OrderPrice, right.Settings.OrderPrice);
    EXPECT_EQ(left.Settings.OrderFee, right.Settings.OrderFee);
    EXPECT_EQ(left.Settings.OrderCap, right.Settings.OrderCap);
    EXPECT_EQ(left.Settings.Budget, right.Settings.Budget);
    EXPECT_EQ(left.Copies, right.Copies);
    EXPECT_EQ(left.Packets, right.Packets);
    EXPECT_EQ(left.OrderedCost, right.OrderedCost);

    const auto leftSteps = a.History(name);
    const auto rightSteps = b.History(name);
    ASSERT_EQ(leftSteps.size(), rightSteps.size());
    for (std::size_t i = 0; i < leftSteps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(leftSteps[i].Id, rightSteps[i].Id);
        EXPECT_EQ(leftSteps[i].Kind, rightSteps[i].Kind);
        EXPECT_EQ(leftSteps[i].Time, rightSteps[i].Time);
        EXPECT_EQ(leftSteps[i].Added, rightSteps[i].Added);
        EXPECT_EQ(leftSteps[i].Removed, rightSteps[i].Removed);
        EXPECT_EQ(leftSteps[i].Source, rightSteps[i].Source);
        EXPECT_EQ(leftSteps[i].Cost, rightSteps[i].Cost);
        EXPECT_EQ(leftSteps[i].Target, rightSteps[i].Target);
        EXPECT_EQ(leftSteps[i].Note, rightSteps[i].Note);
    }
    EXPECT_EQ(a.PacketLog(name), b.PacketLog(name));
}

class AlbumTransferTest : public ::testing::Test {
protected:
    AlbumTransferTest() : Home(Folder.File("home.db")), Away(Folder.File("away.db"))
    {
        TAlbumSettings settings = SmallSettings();
        settings.OrderCap = 50;
        settings.Budget = 120.5;
        Home.Create("WM", TAlbumLayout::Parse("00, FWC 1-9, GL 1-5 x0.5"), settings);
        Home.RecordPacket("WM", {0, 1, 2, 14});
        Home.RecordPacket("WM", {2, 3});
        Home.AddPictures("WM", {4, 5}, TSource::Order);
        Home.GivePictures("WM", {2});
        Home.ApplySwap("WM", {6}, {1});
        Home.Undo("WM");
        Home.Undo("WM");
        Home.Redo("WM");
        Home.ChangeSettings("WM", settings, TAlbumLayout::Parse("00, FWC 1-9, GL 1-5 x0.25"), "Glitzer seltener");
    }

    TTempFolder Folder;
    TAlbumStore Home;
    TAlbumStore Away;
};

TEST_F(AlbumTransferTest, RoundTripGivesTheSameAlbum)
{
    const std::string text = Home.Export("WM");
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json.at("format"), "sammelbilder-album");
    EXPECT_EQ(json.at("history").at(1).at("added"), nlohmann::json({"00", "FWC 1", "FWC 2", "GL 5"}));

    const auto outcome = Away.Import(text);
    EXPECT_TRUE(outcome.Created);
    EXPECT_EQ(outcome.Album, "WM");
    EXPECT_EQ(outcome.StepsAdded, static_cast<std::int64_t>(Home.History("WM").size()));
    ExpectSameAlbum(Home, Away, "WM");
    EXPECT_EQ(Away.Export("WM"), text);

    // Undo and redo go on from where the other computer stopped.
    EXPECT_EQ(Home.Undo("WM").Target, Away.Undo("WM").Target);
    EXPECT_EQ(Home.Redo("WM").Target, Away.Redo("WM").Target);
}

TEST_F(AlbumTransferTest, ImportingTwiceOrAnOlderTextAddsNothing)
{
    const std::string older = Home.Export("WM");
    Home.RecordPacket("WM", {9});
    const std::string newer = Home.Export("WM");
    Away.Import(newer);
    EXPECT_EQ(Away.Import(newer).StepsAdded, 0);
    const auto outcome = Away.Import(older);
    EXPECT_EQ(outcome.StepsAdded, 0);
    EXPECT_FALSE(outcome.Created);
    ExpectSameAlbum(Home, Away, "WM");
}

TEST_F(AlbumTransferTest, ALongerHistoryAddsTheRest)
{
    Away.Import(Home.Export("WM"));
    Away.Rename("WM", "WM daheim");
    Home.RecordPacket("WM", {7, 8});
    Home.AddPictures("WM", {9}, TSource::Order);
    const auto outcome = Away.Import(Home.Export("WM"));
    EXPECT_EQ(outcome.StepsAdded, 2);
    EXPECT_EQ(outcome.Album, "WM daheim");
    EXPECT_EQ(Away.Load("WM daheim").Copies, Home.Load("WM").Copies);
    EXPECT_EQ(Away.Load("WM daheim").OrderedCost, Home.Load("WM").OrderedCost);
    EXPECT_EQ(Away.History("WM daheim").size(), Home.History("WM").size());
}

// Both devices went on from a common export; each imports the other's.
// Both end with the same album, steps and numbers included, and importing
// either side's export again changes nothing anywhere.
TEST_F(AlbumTransferTest, DivergedHistoriesMergeToTheSameAlbumOnBothSides)
{
    // Steps of the same second are ordered by their random ids, so the
    // steps on each side are ones that fit in any order (an undo that no
    // longer fits is the merge's own test).
    Away.Import(Home.Export("WM"));
    Home.RecordPacket("WM", {10, 11});
    Home.AddPictures("WM", {12}, TSource::Order);
    Home.ApplySwap("WM", {9}, {3});
    Away.RecordPacket("WM", {13});
    Away.GivePictures("WM", {0});
    Away.AddPictures("WM", {10}, TSource::Gift);
    Away.ChangeSettings("WM", SmallSettings(), {}, "Budget gestrichen");
    const std::string fromHome = Home.Export("WM");
    const std::string fromAway = Away.Export("WM");

    const TImportOutcome atHome = Home.Import(fromAway);
    EXPECT_TRUE(atHome.Merged);
    EXPECT_EQ(atHome.StepsAdded, 4);
    EXPECT_TRUE(atHome.LeftOut.empty());
    const TImportOutcome away = Away.Import(fromHome);
    EXPECT_TRUE(away.Merged);
    EXPECT_EQ(away.StepsAdded, 3);
    EXPECT_TRUE(away.LeftOut.empty());
    ExpectSameAlbum(Home, Away, "WM");
    EXPECT_EQ(Home.Export("WM"), Away.Export("WM"));
    const TAlbum merged = Home.Load("WM");
    EXPECT_EQ(merged.Copies[10], 2);
    EXPECT_EQ(merged.Copies[12], 1);
    EXPECT_EQ(merged.Copies[13], 1);
    EXPECT_EQ(merged.Copies[0], 0);
    EXPECT_FALSE(merged.Settings.Budget);

    const std::string mergedText = Home.Export("WM");
    for (TAlbumStore* store : {&Home, &Away})
        for (const std::string& text : {mergedText, fromHome, fromAway}) {
            const TImportOutcome again = store->Import(text);
            EXPECT_EQ(again.StepsAdded, 0);
            EXPECT_FALSE(again.Merged);
            EXPECT_EQ(store->Export("WM"), mergedText);
        }
    // Undo and redo go on from the merged history on both sides alike.
    EXPECT_EQ(Home.NextUndo("WM")->Id, Away.NextUndo("WM")->Id);
    EXPECT_EQ(Home.Undo("WM").Target, Away.Undo("WM").Target);
}

// Each device gave away the one copy of a picture: the later gift is
// left out and reported, with its reason, and every other step is kept.
TEST_F(AlbumTransferTest, APictureGivenAwayOnBothDevicesIsLeftOutOnce)
{
    Away.Import(Home.Export("WM"));
    ASSERT_EQ(Home.Load("WM").Copies[0], 1);
    Home.GivePictures("WM", {0});
    Home.RecordPacket("WM", {7});
    Away.GivePictures("WM", {0});
    Away.RecordPacket("WM", {8});
    const std::string fromHome = Home.Export("WM");
    const std::string fromAway = Away.Export("WM");
    const std::size_t before = Home.History("WM").size();

    const TImportOutcome atHome = Home.Import(fromAway);
    ASSERT_EQ(atHome.LeftOut.size(), 1u);
    EXPECT_EQ(atHome.LeftOut[0].Step.Kind, TStepKind::Give);
    EXPECT_EQ(atHome.LeftOut[0].Step.Removed, (std::vector<std::int32_t>{0}));
    EXPECT_NE(atHome.LeftOut[0].Reason.find("nicht da"), std::string::npos) << atHome.LeftOut[0].Reason;
    EXPECT_EQ(atHome.StepsAdded, atHome.LeftOut[0].FromFile ? 1 : 2);
    EXPECT_EQ(Home.History("WM").size(), before + 1);
    const TImportOutcome away = Away.Import(fromHome);
    ASSERT_EQ(away.LeftOut.size(), 1u);
    EXPECT_NE(away.LeftOut[0].FromFile, atHome.LeftOut[0].FromFile);
    ExpectSameAlbum(Home, Away, "WM");
    const TAlbum merged = Home.Load("WM");
    EXPECT_EQ(merged.Copies[0], 0);
    EXPECT_EQ(merged.Copies[7], 1);
    EXPECT_EQ(merged.Copies[8], 1);
    // The same file again: the gift stays out, nothing changes.
    const std::string mergedText = Home.Export("WM");
    EXPECT_EQ(Home.Import(fromAway).StepsAdded, 0);
    EXPECT_EQ(Home.Export("WM"), mergedText);
}

TEST_F(AlbumTransferTest, RefusedImportsWriteNothing)
{
    Away.Import(Home.Export("WM"));
    Away.RecordPacket("WM", {10});
    Home.RecordPacket("WM", {11});
    const std::string diverged = Home.Export("WM");
    const std::string awayBefore = Away.Export("WM");

    TTempFolder other;
    TAlbumStore third(other.File("third.db"));
    third.Create("WM", SmallLayout(), SmallSettings());

    auto tampered = nlohmann::json::parse(Home.Export("WM"));
    tampered["copies"]["FWC 9"] = 5;
    auto unknownCode = nlohmann::json::parse(Home.Export("WM"));
    unknownCode["history"][1]["added"][0] = "FWC 99";
    auto newer = nlohmann::json::parse(Home.Export("WM"));
    newer["version"] = 99;

    auto divergedTampered = nlohmann::json::parse(diverged);
    divergedTampered["copies"]["FWC 9"] = 5;
    auto divergedRenumbered = nlohmann::json::parse(diverged);
    divergedRenumbered["layout"] = "1-20";

    const std::vector<std::pair<TAlbumStore*, std::string>> refused{
        {&Away, divergedTampered.dump()},   // went another way, and its counts do not follow
        {&Away, divergedRenumbered.dump()}, // went another way with pictures numbered otherwise
        {&third, diverged},               // another album holds the name
        {&third, tampered.dump()},        // counts that do not follow from the history
        {&third, unknownCode.dump()},     // a picture the layout does not have
        {&third, newer.dump()},           // a format from a newer program
        {&third, "{\"format\": 1"},       // not JSON
        {&third, "{\"format\": \"x\"}"},  // not an album
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(refused[i].first->Import(refused[i].second), EStoreRefused);
    }
    EXPECT_EQ(Away.Export("WM"), awayBefore);
    ASSERT_EQ(third.List().size(), 1u);
    EXPECT_EQ(third.History("WM").size(), 1u);
    third.Rename("WM", "Andere");
    EXPECT_THROW(third.Import(tampered.dump()), EStoreRefused);
    EXPECT_EQ(third.List().size(), 1u);
}

}  // namespace
