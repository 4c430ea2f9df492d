// Money as it was paid, on real files: each packet and order costs the
// album's prices when it was recorded, whatever the prices are later;
// undo gives back, and redo spends again, what the step itself cost; a
// reopened file, an export carried to another file and a file written by
// the previous version (schema 3) all keep those amounts.
#include "core/store/album_store.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Packets of 3 at 1.20, orders at 0.30 a picture plus 1.00.
TAlbumSettings StartSettings()
{
    TAlbumSettings settings;
    settings.PacketSize = 3;
    settings.PacketPrice = 1.2;
    settings.OrderPrice = 0.3;
    settings.OrderFee = 1.0;
    return settings;
}

// One action per word: "packet", "order" (two pictures), "undo", "redo",
// "price=X" (a new packet price; "price=-" takes it away).
void Play(TAlbumStore& store, const std::string& actions)
{
    std::istringstream words(actions);
    std::string word;
    std::int32_t next = 0;
    while (words >> word) {
        if (word == "packet") {
            store.RecordPacket("WM", {next % 30, (next + 1) % 30});
            next += 2;
        } else if (word == "order") {
            store.AddPictures("WM", {next % 30, (next + 1) % 30}, TSource::Order);
            next += 2;
        } else if (word == "undo") {
            store.Undo("WM");
        } else if (word == "redo") {
            store.Redo("WM");
        } else if (word.rfind("price=", 0) == 0) {
            TAlbumSettings settings = store.Load("WM").Settings;
            const std::string price = word.substr(6);
            settings.PacketPrice = price == "-" ? std::nullopt : std::optional<double>(std::stod(price));
            store.ChangeSettings("WM", settings, {}, "Tütenpreis");
        } else {
            FAIL() << "unknown action " << word;
        }
    }
}

struct TMoneyCase {
    const char* Name;
    const char* Actions;
    double Spent;
};

const TMoneyCase MoneyCases[] = {
    {"a price rise leaves earlier packets", "packet packet price=1.5 packet", 2 * 1.2 + 1.5},
    {"a price fall leaves earlier packets", "packet packet price=0.5 packet", 2 * 1.2 + 0.5},
    {"a price taken away leaves earlier packets", "packet price=- packet", 1.2},
    {"undo gives back the packet's own price", "packet price=1.5 packet undo", 1.2},
    {"undo of an old packet after a rise", "packet price=1.5 undo undo", 0},
    {"redo spends the price it was bought at", "packet price=1.5 undo undo redo redo", 1.2},
    {"an order keeps its price beside packets", "packet order price=2 packet", 1.2 + 1.6 + 2},
    {"undo and redo of an order after a rise", "order price=2 undo undo redo", 1.6},
};

TEST(AlbumMoneyTest, EachPacketAndOrderCostsThePricesOfItsTime)
{
    for (const TMoneyCase& c : MoneyCases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        const std::string path = folder.File("sammlung.db");
        {
            TAlbumStore store(path);
            store.Create("WM", TAlbumLayout::Parse("1-30"), StartSettings());
            Play(store, c.Actions);
            EXPECT_NEAR(store.Load("WM").Spent(), c.Spent, 1e-9);
            EXPECT_NEAR(store.List().front().Spent, c.Spent, 1e-9);
        }
        TAlbumStore reopened(path);
        EXPECT_NEAR(reopened.Load("WM").Spent(), c.Spent, 1e-9);

        // Another file that imports the export counts the same money, and
        // its undo gives back what the step cost here.
        TAlbumStore away(folder.File("away.db"));
        away.Import(reopened.Export("WM"));
        EXPECT_NEAR(away.Load("WM").Spent(), c.Spent, 1e-9);
        if (reopened.NextUndo("WM")) {
            reopened.Undo("WM");
            away.Undo("WM");
            EXPECT_NEAR(away.Load("WM").Spent(), reopened.Load("WM").Spent(), 1e-9);
        }
    }
}

TEST(AlbumMoneyTest, HistoryShowsEachPacketsPrice)
{
    TTempFolder folder;
    TAlbumStore store(folder.File("sammlung.db"));
    store.Create("WM", TAlbumLayout::Parse("1-30"), StartSettings());
    Play(store, "packet price=1.5 packet undo");
    const auto history = store.History("WM");
    ASSERT_EQ(history.size(), 5u);
    EXPECT_DOUBLE_EQ(history[1].Cost, 1.2);
    EXPECT_DOUBLE_EQ(history[3].Cost, 1.5);
    EXPECT_DOUBLE_EQ(history[4].Cost, -1.5);
}

// An export of the version before packets kept their price: no packet
// cost in its steps; every packet costs its album's packet price.
TEST(AlbumMoneyTest, AnOlderExportsPacketsCostItsPacketPrice)
{
    TTempFolder folder;
    TAlbumStore home(folder.File("home.db"));
    home.Create("WM", TAlbumLayout::Parse("1-30"), StartSettings());
    Play(home, "packet packet order packet undo");
    auto json = nlohmann::ordered_json::parse(home.Export("WM"));
    json["version"] = 1;
    json.erase("packetCost");
    for (auto& step : json["history"])
        if (step["kind"] != "add")
            step["cost"] = 0;
    json["settings"]["packetPrice"] = 0.9;  // the price these packets were counted at

    TAlbumStore away(folder.File("away.db"));
    away.Import(json.dump());
    EXPECT_NEAR(away.Load("WM").Spent(), 2 * 0.9 + 1.6, 1e-9);
    away.Undo("WM");  // the order: the last step in effect
    EXPECT_NEAR(away.Load("WM").Spent(), 2 * 0.9, 1e-9);
}

// A file as the previous version of the program wrote it (schema 3):
// album "WM" (1-20, packets of 3, orders 0,30 + 1,00, budget 10,00)
// with three packets at 1,20, an order of two (1,60), the packet price
// changed to 1,50, a fourth packet and a fifth undone; "Leer" (no price)
// with one packet. That version counted every packet at 1,50: 7,60 €.
TEST(AlbumMoneyTest, AFileOfTheVersionBeforeKeepsItsMoneyAndGoesOn)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    fs::copy_file(SAMMELBILDER_STORE_V3_FIXTURE, path);
    TAlbumStore store(path);
    ASSERT_TRUE(fs::exists(path + ".v3.bak"));
    EXPECT_EQ(IntegrityCheck(path + ".v3.bak"), "ok");
    EXPECT_EQ(IntegrityCheck(path), "ok");

    EXPECT_NEAR(store.Load("WM").Spent(), 7.6, 1e-9);
    EXPECT_EQ(store.Load("WM").Packets, 4);
    EXPECT_NEAR(store.Load("Leer").Spent(), 0, 1e-9);
    EXPECT_NEAR(store.List().back().Spent, 7.6, 1e-9);
    const auto history = store.History("WM");
    ASSERT_EQ(history.size(), 9u);
    EXPECT_DOUBLE_EQ(history[1].Cost, 1.5);   // a packet, at the price counted until now
    EXPECT_DOUBLE_EQ(history[4].Cost, 1.6);   // the order, as it was
    EXPECT_DOUBLE_EQ(history[8].Cost, -1.5);  // the undo of the fifth packet

    // The undone packet comes back at its price; new packets cost the new one.
    store.Redo("WM");
    EXPECT_NEAR(store.Load("WM").Spent(), 9.1, 1e-9);
    TAlbumSettings settings = store.Load("WM").Settings;
    settings.PacketPrice = 2.0;
    store.ChangeSettings("WM", settings, {}, "Tütenpreis 2,00 €");
    store.RecordPacket("WM", {16, 17, 18});
    EXPECT_NEAR(store.Load("WM").Spent(), 11.1, 1e-9);
    store.Undo("WM");
    store.Undo("WM");
    EXPECT_NEAR(store.Load("WM").Spent(), 9.1, 1e-9);
    EXPECT_EQ(store.Load("WM").Settings.PacketPrice, 1.5);

    // The export of a migrated album carries the same money to another file.
    TAlbumStore away(folder.File("away.db"));
    away.Import(store.Export("WM"));
    EXPECT_NEAR(away.Load("WM").Spent(), 9.1, 1e-9);
}

}  // namespace
