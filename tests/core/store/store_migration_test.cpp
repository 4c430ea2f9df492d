// A file of schema version 1, written with version 1's own script and
// filled as the program of that version did, opened by the current store:
// a backup first, then the migration, and every bit of the data survives.
#include "core/store/album_store.h"
#include "core/store/store_schema.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Album "Alt" (1-10, packets of 3 at 0.50): two packets, an order (which
// cost nothing before version 2), an undone gift; "Leer" with nothing yet.
const char* const Version1Data = R"sql(
INSERT INTO albums (id, name, layout, pictures, packet_size, packet_price, packets)
    VALUES (1, 'Alt', '1-10', 10, 3, 0.5, 2), (2, 'Leer', '1-4', 4, 2, NULL, 0);
INSERT INTO steps (id, album_id, seq, kind, time, added, removed, source, packet_delta, target, note) VALUES
    (1, 1, 1, 'create', '2024-05-01T10:00:00Z', '', '', NULL, 0, NULL, '1-10'),
    (2, 2, 1, 'create', '2024-05-01T10:01:00Z', '', '', NULL, 0, NULL, '1-4'),
    (3, 1, 2, 'packet', '2024-05-02T10:00:00Z', '0 1 2', '', NULL, 1, NULL, ''),
    (4, 1, 3, 'packet', '2024-05-03T10:00:00Z', '2 3 4', '', NULL, 1, NULL, ''),
    (5, 1, 4, 'add', '2024-05-04T10:00:00Z', '5', '', 'order', 0, NULL, ''),
    (6, 1, 5, 'add', '2024-05-05T10:00:00Z', '6', '', 'gift', 0, NULL, ''),
    (7, 1, 6, 'undo', '2024-05-05T10:05:00Z', '', '6', NULL, 0, 5, '');
INSERT INTO copies (album_id, picture, count) VALUES
    (1, 0, 1), (1, 1, 1), (1, 2, 2), (1, 3, 1), (1, 4, 1), (1, 5, 1), (1, 6, 0);
INSERT INTO done_steps (album_id, step_id) VALUES (1, 3), (1, 4), (1, 5);
INSERT INTO undone_steps (album_id, undo_id, step_id) VALUES (1, 7, 6);
PRAGMA user_version = 1;
)sql";

std::int64_t UserVersion(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    const std::int64_t version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

class StoreMigrationTest : public ::testing::Test {
protected:
    StoreMigrationTest() : Path(Folder.File("sammlung.db"))
    {
        sqlite3* db = nullptr;
        sqlite3_open(Path.c_str(), &db);
        const std::string script = "BEGIN;" + StoreMigrations().at(0) + Version1Data + "COMMIT;";
        char* error = nullptr;
        const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        Version1Bytes = ReadBytes(Path);
    }

    TTempFolder Folder;
    std::string Path;
    std::string Version1Bytes;
};

TEST_F(StoreMigrationTest, Version1FileIsBackedUpAndKeepsItsData)
{
    ASSERT_EQ(UserVersion(Path), 1);
    TAlbumStore store(Path);
    EXPECT_EQ(UserVersion(Path), StoreSchemaVersion);
    ASSERT_TRUE(fs::exists(Path + ".v1.bak"));
    EXPECT_EQ(UserVersion(Path + ".v1.bak"), 1);
    EXPECT_EQ(IntegrityCheck(Path + ".v1.bak"), "ok");

    const auto album = store.Load("Alt");
    EXPECT_EQ(album.Copies, (std::vector<std::int32_t>{1, 1, 2, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(album.Packets, 2);
    EXPECT_EQ(album.Settings.PacketSize, 3);
    EXPECT_EQ(album.Settings.PacketPrice, 0.5);
    EXPECT_FALSE(album.Settings.OrderPrice);
    EXPECT_DOUBLE_EQ(album.Spent(), 1.0);
    EXPECT_EQ(store.History("Alt").size(), 6u);
    EXPECT_EQ(store.List().size(), 2u);
    EXPECT_EQ(store.PacketLog("Alt"), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {2, 3, 4}}));

    // Undo and redo continue the old history; new steps use the new columns.
    EXPECT_EQ(store.Redo("Alt").Target, 5);
    EXPECT_EQ(store.Undo("Alt").Target, 7);
    EXPECT_EQ(store.Undo("Alt").Target, 4);
    TAlbumSettings settings = PacketsOf(3);
    settings.OrderPrice = 0.3;
    store.ChangeSettings("Alt", settings, {}, "Nachbestellpreis");
    store.AddPictures("Alt", {9}, TSource::Order);
    EXPECT_DOUBLE_EQ(store.Load("Alt").OrderedCost, 0.3);
    store.RecordPacket("Leer", {0, 3});
    EXPECT_EQ(store.Load("Leer").Copies, (std::vector<std::int32_t>{1, 0, 0, 1}));
    EXPECT_EQ(store.Import(store.Export("Alt")).StepsAdded, 0);
}

TEST_F(StoreMigrationTest, MigratesOnceAndKeepsAnEarlierBackup)
{
    WriteBytes(Path + ".v1.bak", "an older backup");
    { TAlbumStore store(Path); }
    { TAlbumStore store(Path); }
    EXPECT_EQ(ReadBytes(Path + ".v1.bak"), "an older backup");
    EXPECT_EQ(UserVersion(Path + ".v1.2.bak"), 1);
    EXPECT_FALSE(fs::exists(Path + ".v1.3.bak"));
    EXPECT_EQ(IntegrityCheck(Path), "ok");
}

TEST_F(StoreMigrationTest, AMigrationTriedAgainMakesNoSecondBackup)
{
    // A file the migration fails on after its backup (a column it adds is
    // there already), opened again and again: one backup is enough.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE albums ADD COLUMN uid TEXT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = ReadBytes(Path);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_THROW(TAlbumStore store(Path), EStoreError);
    EXPECT_EQ(FolderEntries(Folder.Path()), (std::vector<std::string>{"sammlung.db", "sammlung.db.v1.bak"}));
    EXPECT_EQ(UserVersion(Path + ".v1.bak"), 1);
    EXPECT_EQ(ReadBytes(Path), bytes);
}

// A migration killed halfway: the file (in the old version's rollback
// journal mode) holds changed pages, their old images wait in a hot journal
// beside it. The store rolls the journal back and migrates again.
TEST_F(StoreMigrationTest, AMigrationKilledHalfwayIsRolledBackAndRunsAgain)
{
    const std::string crashed = Folder.File("abgebrochen.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    // A cache of one page writes changed pages into the file before the
    // commit; a copy taken then is the file as a kill leaves it.
    const char* const half = "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
                             "ALTER TABLE albums ADD COLUMN uid TEXT; UPDATE albums SET name = name || ' halb';"
                             "CREATE TABLE pad (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                             " WHERE i < 100) INSERT INTO pad SELECT randomblob(1000) FROM n;";
    ASSERT_EQ(sqlite3_exec(db, half, nullptr, nullptr, nullptr), SQLITE_OK);
    WriteBytes(crashed, ReadBytes(Path));
    WriteBytes(crashed + "-journal", ReadBytes(Path + "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_NE(ReadBytes(crashed), Version1Bytes);

    TAlbumStore store(crashed);
    EXPECT_EQ(UserVersion(crashed), StoreSchemaVersion);
    EXPECT_EQ(store.Load("Alt").Packets, 2);
    EXPECT_EQ(store.List().size(), 2u);
    EXPECT_FALSE(fs::exists(crashed + "-journal"));
    EXPECT_EQ(IntegrityCheck(crashed), "ok");
    EXPECT_EQ(UserVersion(crashed + ".v1.bak"), 1);
}

}  // namespace

namespace {

// A file as the previous version wrote it: schema 2, a packet, a settings
// change without its earlier state (which that version kept out of undo).
const char* const Version2Data = R"sql(
INSERT INTO albums (id, uid, name, layout, pictures, packet_size, packet_price, packets)
    VALUES (1, '0123456789abcdef0123456789abcdef', 'WM', '1-10', 10, 3, 0.8, 1);
INSERT INTO steps (id, album_id, seq, uid, kind, time, added, removed, source, packet_delta, target, note) VALUES
    (1, 1, 1, 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1', 'create', '2026-05-01T10:00:00Z', '', '', NULL, 0, NULL, '1-10'),
    (2, 1, 2, 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa2', 'packet', '2026-05-02T10:00:00Z', '0 1 2', '', NULL, 1, NULL, ''),
    (3, 1, 3, 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa3', 'settings', '2026-05-03T10:00:00Z', '', '', NULL, 0, NULL,
     'Einstellungen geändert');
INSERT INTO copies (album_id, picture, count) VALUES (1, 0, 1), (1, 1, 1), (1, 2, 1);
INSERT INTO done_steps (album_id, step_id) VALUES (1, 2);
PRAGMA user_version = 2;
)sql";

class StoreMigrationFromVersion2Test : public ::testing::Test {
protected:
    StoreMigrationFromVersion2Test() : Path(Folder.File("sammlung.db"))
    {
        sqlite3* db = nullptr;
        sqlite3_open(Path.c_str(), &db);
        const std::string script =
            "BEGIN;" + StoreMigrations().at(0) + StoreMigrations().at(1) + Version2Data + "COMMIT;";
        char* error = nullptr;
        const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    TTempFolder Folder;
    std::string Path;
};

TEST_F(StoreMigrationFromVersion2Test, OldSettingsChangesStayOutOfUndoAndNewOnesAreUndone)
{
    TAlbumStore store(Path);
    EXPECT_EQ(UserVersion(Path + ".v2.bak"), 2);
    // The old change has no earlier state to bring back: undo names and
    // takes the packet, as before.
    EXPECT_EQ(store.NextUndo("WM")->Kind, TStepKind::Packet);

    TAlbumSettings settings = PacketsOf(3);
    settings.PacketPrice = 1.0;
    store.ChangeSettings("WM", settings, {}, "Tütenpreis 1,00 €");
    EXPECT_EQ(store.NextUndo("WM")->Kind, TStepKind::Settings);
    EXPECT_EQ(store.Undo("WM").Target, 4);
    EXPECT_EQ(store.Load("WM").Settings.PacketPrice, 0.8);
    EXPECT_EQ(store.Undo("WM").Target, 2);
    EXPECT_EQ(store.Load("WM").Packets, 0);
    EXPECT_THROW(store.Undo("WM"), EStoreRefused);
    EXPECT_EQ(store.Redo("WM").Target, 2);
    EXPECT_EQ(store.Redo("WM").Target, 4);
    EXPECT_EQ(store.Load("WM").Settings.PacketPrice, 1.0);
    EXPECT_EQ(store.Import(store.Export("WM")).StepsAdded, 0);
}

}  // namespace

namespace {

bool HasTable(const std::string& path, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// A file written by the companion of schema 4, which kept the stacks of
// undo and redo in tables of their own. Album "WM" (1-20, packets of 5 at
// 1,50, orders 0,20 + 2,00): packets 1-5 and 5-9, an order of 20, the
// packet price changed to 2,00 (step 5), 5 given away (step 6); then
// undo (of 6), undo (of 5), redo (of 5, step 9). "Leer" (1-4) is empty.
// Its undo and redo now follow from the steps alone and go on as before.
TEST(StoreMigrationFromVersion4Test, UndoAndRedoGoOnAsTheFileKeptThem)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    fs::copy_file(SAMMELBILDER_STORE_V4_FIXTURE, path);
    ASSERT_TRUE(HasTable(path, "done_steps"));
    TAlbumStore store(path);
    EXPECT_EQ(UserVersion(path), StoreSchemaVersion);
    EXPECT_EQ(UserVersion(path + ".v4.bak"), 4);
    EXPECT_TRUE(HasTable(path + ".v4.bak", "undone_steps"));
    EXPECT_FALSE(HasTable(path, "done_steps"));
    EXPECT_FALSE(HasTable(path, "undone_steps"));
    EXPECT_EQ(IntegrityCheck(path), "ok");

    // What the old stacks said: undo reverses the redone change of
    // settings, redo repeats the gift.
    ASSERT_TRUE(store.NextUndo("WM"));
    EXPECT_EQ(store.NextUndo("WM")->Id, 5);
    ASSERT_TRUE(store.NextRedo("WM"));
    EXPECT_EQ(store.NextRedo("WM")->Id, 6);
    EXPECT_FALSE(store.NextUndo("Leer"));
    EXPECT_EQ(store.PacketLog("WM"), (std::vector<std::vector<std::int32_t>>{{0, 1, 2, 3, 4}, {4, 5, 6, 7, 8}}));
    EXPECT_EQ(store.Load("WM").Settings.PacketPrice, 2.0);

    EXPECT_EQ(store.Redo("WM").Target, 6);
    EXPECT_EQ(store.Load("WM").Copies[4], 1);
    EXPECT_EQ(store.Undo("WM").Target, 10);
    EXPECT_EQ(store.Undo("WM").Target, 9);
    EXPECT_EQ(store.Load("WM").Settings.PacketPrice, 1.5);
    EXPECT_EQ(store.Undo("WM").Target, 4);
    EXPECT_NEAR(store.Load("WM").Spent(), 3.0, 1e-9);
    store.RecordPacket("WM", {10});
    EXPECT_FALSE(store.NextRedo("WM"));
    EXPECT_EQ(store.NextUndo("WM")->Id, 14);
}

}  // namespace
