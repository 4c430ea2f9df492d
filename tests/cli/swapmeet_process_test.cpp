// A swap meet recorded in the albums of a real database with real
// processes: the companion killed (SIGKILL, TerminateProcess) at random
// moments of `swapmeet --apply` leaves the meet recorded whole or not at
// all, and an album changed by another process after the meet was
// arranged, or a database that fails at the last album, leaves the whole
// meet unwritten.
#include "core/album/album_state.h"
#include "core/files/file_system.h"
#include "core/store/swap_meet_record.h"
#include "tests/core/store/store_test_support.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 40 albums of 200 pictures in a ring: album i misses the five pictures
// 5i+1 .. 5i+5 and has a spare copy of each picture album i+1 misses, so
// the fair meet moves all 200 pictures, five given and five got by each.
constexpr int Albums = 40;

std::string AlbumName(int i)
{
    return "Album" + std::to_string(100 + i);
}

void MakeRing(const std::string& path)
{
    TAlbumStore store(path);
    TAlbumSettings settings;
    settings.PacketSize = 5;
    for (int i = 0; i < Albums; ++i) {
        store.Create(AlbumName(i), TAlbumLayout::Parse("1-200"), settings);
        std::vector<std::int32_t> pictures;
        for (std::int32_t p = 0; p < 200; ++p) {
            if (p / 5 != i)
                pictures.push_back(p);
            if (p / 5 == (i + 1) % Albums)
                pictures.push_back(p);
        }
        store.AddPictures(AlbumName(i), pictures, TSource::Gift);
    }
}

// How many albums recorded a swap.
int AlbumsSwapped(const std::string& path)
{
    TAlbumStore store(path);
    int swapped = 0;
    for (int i = 0; i < Albums; ++i) {
        int swaps = 0;
        for (const TStep& step : store.History(AlbumName(i)))
            swaps += step.Kind == TStepKind::Swap ? 1 : 0;
        EXPECT_LE(swaps, 1) << AlbumName(i);
        swapped += swaps;
        const std::size_t missing = MissingPictures(store.Load(AlbumName(i))).size();
        EXPECT_EQ(missing, swaps == 1 ? 0u : 5u) << AlbumName(i);
    }
    return swapped;
}

// The companion as a child process, its output thrown away.
class TCompanion : public TChildProcess {
public:
    explicit TCompanion(std::vector<std::string> arguments)
        : TChildProcess(SAMMELBILDER_CLI_PATH, std::move(arguments), TChildOutput::Discarded)
    {
    }
};

std::vector<std::string> ApplyArguments(const std::string& db)
{
    std::vector<std::string> arguments{"swapmeet", "--db", db, "--apply"};
    for (int i = 0; i < Albums; ++i)
        arguments.insert(arguments.end(), {"--album", AlbumName(i)});
    return arguments;
}

void CopyDatabase(const std::string& from, const std::string& to)
{
    fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::overwrite_existing);
    if (fs::exists(NativePath(from + "-wal")))
        fs::copy_file(NativePath(from + "-wal"), NativePath(to + "-wal"), fs::copy_options::overwrite_existing);
}

TEST(SwapMeetProcessTest, AKillDuringApplyLeavesTheMeetWholeOrNotAtAll)
{
    TTempFolder folder;
    const std::string pristine = folder.File("ring.db");
    MakeRing(pristine);

    // One run to its end shows how long a run takes and that it records all.
    const std::string whole = folder.File("whole.db");
    CopyDatabase(pristine, whole);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(TCompanion(ApplyArguments(whole)).Wait(), 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(AlbumsSwapped(whole), Albums);

    // Kills spread over the whole run, its end included. A loaded machine
    // stretches the runs under the kills, so a window that saw only one
    // outcome for ten kills in a row widens or narrows towards the other.
    std::mt19937 random(std::random_device{}());
    long long upper = run.count() * 11 / 10;
    int none = 0;
    int all = 0;
    int noneInRow = 0;
    int allInRow = 0;
    for (int kill = 0; kill < 40 || ((none == 0 || all == 0) && kill < 160); ++kill) {
        const std::string db = folder.File("kill" + std::to_string(kill) + ".db");
        CopyDatabase(pristine, db);
        {
            TCompanion companion(ApplyArguments(db));
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<long long>(0, upper)(random)));
            companion.Kill();
            companion.Wait();
        }
        const int swapped = AlbumsSwapped(db);
        ASSERT_TRUE(swapped == 0 || swapped == Albums) << swapped << " of " << Albums << " albums recorded";
        (swapped == 0 ? none : all) += 1;
        noneInRow = swapped == 0 ? noneInRow + 1 : 0;
        allInRow = swapped == 0 ? 0 : allInRow + 1;
        if (noneInRow == 10) {
            upper *= 2;
            noneInRow = 0;
        } else if (allInRow == 10) {
            upper = std::max(upper / 2, 1LL);
            allInRow = 0;
        }
    }
    // Both outcomes are seen, so the kills did land around the writing.
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0);
}

TEST(SwapMeetProcessTest, AnAlbumChangedMeanwhileRefusesTheWholeMeet)
{
    TTempFolder folder;
    const std::string db = folder.File("ring.db");
    MakeRing(db);
    TAlbumStore store(db);

    const auto arrange = [&] {
        TSwapMeetInput input;
        input.Layout = TAlbumLayout::Parse("1-200");
        for (int i = 0; i < Albums; ++i) {
            const TAlbum album = store.Load(AlbumName(i));
            input.Participants.push_back({album.Name, MissingPictures(album), DoublePictures(album), {}, 5});
        }
        return input;
    };
    const TSwapMeetInput input = arrange();
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    ASSERT_EQ(result.Moved, 200);
    std::vector<std::string> albums;
    for (const auto& participant : input.Participants)
        albums.push_back(participant.Name);

    // Another process gives the last album one more copy of a picture it
    // has spare; the meet, arranged before, is refused whole.
    const std::string last = AlbumName(Albums - 1);
    ASSERT_EQ(TCompanion({"album", "--db", db, "add", last, "1"}).Wait(), 0);
    try {
        RecordSwapMeet(store, input, result, albums);
        ADD_FAILURE() << "recorded over a changed album";
    } catch (const EStoreRefused& error) {
        EXPECT_NE(error.Message().find(last), std::string::npos) << error.Message();
    }
    EXPECT_EQ(AlbumsSwapped(db), 0);

    // Arranged again on the albums as they are, it is recorded whole.
    const TSwapMeetInput again = arrange();
    const TSwapMeetResult redone = ArrangeSwapMeet(again);
    EXPECT_EQ(RecordSwapMeet(store, again, redone, albums).size(), static_cast<std::size_t>(Albums));
    EXPECT_EQ(AlbumsSwapped(db), Albums);
}

// The database fails while the meet is being written, after the steps of
// all albums but the last: nothing of the meet is recorded, and the meet
// is recorded whole once the database writes again.
TEST(SwapMeetProcessTest, ADatabaseFailingPartWayRecordsNothingOfTheMeet)
{
    TTempFolder folder;
    const std::string db = folder.File("ring.db");
    MakeRing(db);
    const auto exec = [&](const std::string& sql) {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &connection), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(connection);
    };
    exec("CREATE TRIGGER fail_last BEFORE INSERT ON steps WHEN NEW.album_id = (SELECT id FROM albums WHERE name = '" +
         AlbumName(Albums - 1) + "') AND NEW.kind = 'swap' BEGIN SELECT RAISE(ABORT, 'disk I/O'); END");

    TAlbumStore store(db);
    TSwapMeetInput input;
    input.Layout = TAlbumLayout::Parse("1-200");
    std::vector<std::string> albums;
    for (int i = 0; i < Albums; ++i) {
        const TAlbum album = store.Load(AlbumName(i));
        input.Participants.push_back({album.Name, MissingPictures(album), DoublePictures(album), {}, 5});
        albums.push_back(album.Name);
    }
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    ASSERT_EQ(result.Moved, 200);
    try {
        RecordSwapMeet(store, input, result, albums);
        ADD_FAILURE() << "recorded although the database failed";
    } catch (const EStoreError& error) {
        EXPECT_NE(error.Message().find("nichts gespeichert"), std::string::npos) << error.Message();
    }
    EXPECT_EQ(AlbumsSwapped(db), 0);

    exec("DROP TRIGGER fail_last");
    EXPECT_EQ(RecordSwapMeet(store, input, result, albums).size(), static_cast<std::size_t>(Albums));
    EXPECT_EQ(AlbumsSwapped(db), Albums);
}

}  // namespace
