// The store under several processes, with the child program that records
// packets: two writing into one file at once, and one killed abruptly
// at random moments while it records, started again after every kill.
#include "core/store/album_store.h"
#include "tests/core/store/store_test_support.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// A running child program whose standard output is read line by line.
class TChild : public TChildProcess {
public:
    explicit TChild(std::vector<std::string> arguments)
        : TChildProcess(SAMMELBILDER_STORE_CHILD, std::move(arguments), TChildOutput::Piped)
    {
    }

    // The next confirmed packet's index; nothing once the child ended.
    std::optional<long long> NextConfirmed()
    {
        long long index = 0;
        if (std::fscanf(Output(), "%lld", &index) == 1)
            return index;
        return std::nullopt;
    }
};

TEST(StoreProcessTest, TwoProcessesWritingAtOnceLoseNothing)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    constexpr long long Packets = 150;
    {
        TAlbumStore store(path);
        store.Create("WM", TAlbumLayout::Parse("1-200"), PacketsOf(7));
    }
    TChild first({"record", path, "WM", "1", "0", std::to_string(Packets)});
    TChild second({"record", path, "WM", "2", "0", std::to_string(Packets)});
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);

    TAlbumStore store(path);
    const auto log = store.PacketLog("WM");
    ASSERT_EQ(log.size(), static_cast<std::size_t>(2 * Packets));
    // Each child's packets appear in its own order, interleaved with the other's.
    long long nextFirst = 0;
    long long nextSecond = 0;
    for (const auto& packet : log) {
        if (nextFirst < Packets && packet == ChildPacket(1, nextFirst, 200, 7))
            ++nextFirst;
        else if (nextSecond < Packets && packet == ChildPacket(2, nextSecond, 200, 7))
            ++nextSecond;
        else
            ADD_FAILURE() << "a packet of neither child, or out of order";
    }
    EXPECT_EQ(nextFirst, Packets);
    EXPECT_EQ(nextSecond, Packets);
    const auto album = store.Load("WM");
    EXPECT_EQ(album.Packets, 2 * Packets);
    EXPECT_EQ(album.Copies, ReplayCounts(store.Steps("WM"), 200));
    EXPECT_EQ(IntegrityCheck(path), "ok");
}

TEST(StoreProcessTest, KilledWhileRecordingKeepsEveryConfirmedPacket)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    constexpr long long Total = 5000;
    constexpr int Kills = 20;
    std::mt19937 random(std::random_device{}());
    long long lastConfirmed = -1;

    for (int kill = 0; kill <= Kills; ++kill) {
        TChild child({"resume", path, "WM", "9", std::to_string(Total)});
        if (kill == Kills) {
            while (const auto index = child.NextConfirmed()) {
                EXPECT_GT(*index, lastConfirmed);
                lastConfirmed = *index;
            }
            ASSERT_EQ(child.Wait(), 0);
            break;
        }
        // Kill after a random number of confirmations (none: while opening
        // or creating the file) and a random moment on top.
        const int confirmations = std::uniform_int_distribution<int>(0, 2 * Total / Kills / 3)(random);
        // A packet recorded but killed before it was printed is skipped by
        // the next run; a confirmed one is never repeated.
        const auto confirm = [&](std::optional<long long> index) {
            if (index) {
                EXPECT_GT(*index, lastConfirmed);
                lastConfirmed = *index;
            }
            return index.has_value();
        };
        for (int i = 0; i < confirmations && confirm(child.NextConfirmed()); ++i) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        child.Kill();
        child.Wait();
        while (confirm(child.NextConfirmed())) {
        }
    }
    EXPECT_EQ(lastConfirmed, Total - 1);

    TAlbumStore store(path);
    const auto log = store.PacketLog("WM");
    ASSERT_EQ(log.size(), static_cast<std::size_t>(Total));
    for (long long i = 0; i < Total; ++i)
        ASSERT_EQ(log[static_cast<std::size_t>(i)], ChildPacket(9, i, 200, 7)) << i;
    const auto history = store.History("WM");
    for (const auto& step : history) {
        if (step.Kind == TStepKind::Packet) {
            ASSERT_EQ(step.Added.size(), 7u);
        }
    }
    const auto album = store.Load("WM");
    EXPECT_EQ(album.Packets, Total);
    EXPECT_EQ(album.Copies, ReplayCounts(store.Steps("WM"), 200));
    EXPECT_EQ(IntegrityCheck(path), "ok");
}

// A merge replaces the album's whole history in one transaction: killed
// at any moment of an import (opening, replaying the file, merging,
// writing), the album is either as it was or fully merged, and the next
// import completes the merge.
TEST(StoreProcessTest, KilledWhileMergingLeavesTheAlbumWholeOrMerged)
{
    TTempFolder folder;
    std::string before;
    std::string fromAway;
    std::string merged;
    {
        TAlbumStore home(folder.File("daheim.db"));
        TAlbumStore away(folder.File("unterwegs.db"));
        home.Create("WM", TAlbumLayout::Parse("1-200"), PacketsOf(7));
        for (int i = 0; i < 200; ++i)
            home.RecordPacket("WM", ChildPacket(3, i, 200, 7));
        away.Import(home.Export("WM"));
        for (int i = 0; i < 300; ++i) {
            home.RecordPacket("WM", ChildPacket(4, i, 200, 7));
            away.RecordPacket("WM", ChildPacket(5, i, 200, 7));
        }
        before = home.Export("WM");
        fromAway = away.Export("WM");
        ASSERT_TRUE(home.Import(fromAway).Merged);
        merged = home.Export("WM");
        ASSERT_NE(merged, before);
    }
    const std::string file = folder.File("unterwegs.json");
    WriteBytes(file, fromAway);

    std::mt19937 random(std::random_device{}());
    std::chrono::microseconds whole{0};
    int untouched = 0;
    for (int run = 0; run < 16; ++run) {
        const std::string path = folder.File("daheim-" + std::to_string(run) + ".db");
        TAlbumStore(path).Import(before);
        TChild child({"import", path, file});
        if (run == 0) {
            // One whole import first, to spread the kills over its time.
            const auto started = std::chrono::steady_clock::now();
            ASSERT_EQ(child.NextConfirmed().value_or(-1), 0);
            whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long long>(0, whole.count())(random)));
        }
        child.Kill();
        child.Wait();

        {
            TAlbumStore store(path);
            const std::string now = store.Export("WM");
            ASSERT_TRUE(now == before || now == merged) << "run " << run << ": neither as it was nor merged";
            untouched += now == before ? 1 : 0;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok");
        TChild again({"import", path, file});
        ASSERT_EQ(again.Wait(), 0);
        EXPECT_EQ(TAlbumStore(path).Export("WM"), merged) << "run " << run;
    }
    RecordProperty("KilledBeforeTheMerge", untouched);
}

// The temporary files of a creation: ".sammlung.db.neu-XXXXXX" and those
// beside it.
std::vector<std::string> Temporary(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : FolderEntries(folder))
        if (name.find(".neu-") != std::string::npos)
            names.push_back(name);
    return names;
}

TEST(StoreProcessTest, WhatAKillWhileCreatingLeftIsRemovedAtTheNextStart)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    {
        TChild killed({"hold-new", path});
        ASSERT_TRUE(killed.NextConfirmed());
        killed.Kill();
        killed.Wait();
    }
    const std::vector<std::string> left = Temporary(folder.Path());
    ASSERT_EQ(left.size(), 3u) << "the file, its WAL and its shared memory";

    // A creation still running is left alone.
    TChild running({"hold-new", path});
    ASSERT_TRUE(running.NextConfirmed());
    std::vector<std::string> held;
    for (const std::string& name : Temporary(folder.Path()))
        if (std::find(left.begin(), left.end(), name) == left.end())
            held.push_back(name);
    ASSERT_EQ(held.size(), 3u);
    {
        TAlbumStore store(path);
        store.Create("WM", SmallLayout(), SmallSettings());
    }
    EXPECT_EQ(Temporary(folder.Path()), held);
    running.Kill();
    running.Wait();

    TAlbumStore store(path);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"sammlung.db", "sammlung.db-shm", "sammlung.db-wal"}));
    EXPECT_EQ(store.List().size(), 1u);
}

}  // namespace
