// Export and import between two real database files: the round trip, the
// same text twice, a history carried on, and the texts that are refused.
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

    const std::vector<std::pair<TAlbumStore*, std::string>> refused{
        {&Away, diverged},                // the history went another way here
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
