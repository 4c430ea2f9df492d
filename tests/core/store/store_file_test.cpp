// The database file itself: a new file and nothing else beside it, the
// files the store refuses (each left byte for byte as it was), a file
// without write permission, a full disk, a busy file, the default path and
// a folder whose name is not ASCII.
#include "core/files/file_system.h"
#include "core/store/album_store.h"
#include "core/store/store_failure.h"
#include "core/store/store_file.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

void RunSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store file with one album and some packets, closed.
void MakeStore(const std::string& path, int packets = 3)
{
    TAlbumStore store(path);
    store.Create("WM", SmallLayout(), SmallSettings());
    for (int i = 0; i < packets; ++i)
        store.RecordPacket("WM", {i % 20, (i * 7) % 20});
}

TEST(StoreFileTest, NewFileLeavesNothingElseInItsFolder)
{
    TTempFolder folder;
    MakeStore(folder.File("sammlung.db"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"sammlung.db"});
    TAlbumStore reopened(folder.File("sammlung.db"));
    EXPECT_EQ(reopened.Load("WM").Packets, 3);
    EXPECT_EQ(IntegrityCheck(folder.File("sammlung.db")), "ok");
}

struct TBadFile {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Phrase;  // part of the message
};

TEST(StoreFileTest, FilesNotOursAreRefusedAndLeftAsTheyWere)
{
    const std::vector<TBadFile> cases{
        {"empty", [](const std::string& path) { WriteBytes(path, ""); }, "ist leer"},
        {"text", [](const std::string& path) { WriteBytes(path, "Einkaufsliste: Milch, Brot\n"); },
         "keine Datenbank"},
        {"header only", [](const std::string& path) { WriteBytes(path, std::string("SQLite format 3\0", 16)); },
         "abgeschnitten"},
        {"truncated",
         [](const std::string& path) {
             MakeStore(path, 300);
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         },
         "abgeschnitten"},
        {"cut mid-page",
         [](const std::string& path) {
             MakeStore(path);
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() - 100));
         },
         "abgeschnitten"},
        {"corrupt pages",
         [](const std::string& path) {
             MakeStore(path, 300);
             std::string bytes = ReadBytes(path);
             for (std::size_t i = 4096; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(i * 131 % 251);
             WriteBytes(path, bytes);
         },
         "beschädigt"},
        {"another program's database",
         [](const std::string& path) { RunSql(path, "CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT)"); },
         "anderen Programms"},
        {"SQLite database without tables", [](const std::string& path) { RunSql(path, "PRAGMA user_version = 5"); },
         "anderen Programms"},
        {"newer version",
         [](const std::string& path) {
             MakeStore(path);
             RunSql(path, "PRAGMA user_version = " + std::to_string(StoreSchemaVersion + 1) +
                           "; CREATE TABLE pages (id INTEGER)");
         },
         "neueren Version"},
        {"our id without our tables",
         [](const std::string& path) {
             RunSql(path, "PRAGMA application_id = 1396853828; PRAGMA user_version = 2; CREATE TABLE x (y)");
         },
         "Tabellen von Sammelbilder fehlen"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "Ordner"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TTempFolder folder;
        const std::string path = folder.File("sammlung.db");
        bad.Make(path);
        const std::string before = ReadBytes(path);
        try {
            TAlbumStore store(path);
            store.List();
            store.Load("WM");
            store.RecordPacket("WM", {1});
            ADD_FAILURE() << "opened";
        } catch (const EStoreError& error) {
            EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(bad.Phrase), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().back(), '.');
        }
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(fs::exists(path + ".v1.bak"));
    }
}

// A crash in the middle of a checkpoint: the first page, with the grown
// page count in its header, is back in the file, the pages after it are
// still only in the WAL beside it. That is no damage: the store opens the
// file with every packet.
TEST(StoreFileTest, ACheckpointCutShortByACrashIsNoDamage)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    const std::string crashed = folder.File("abgestuerzt.db");
    MakeStore(path);
    {
        // A reader on the first state holds every later page in the WAL.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        {
            TAlbumStore store(path);
            for (int i = 0; i < 300; ++i)
                store.RecordPacket("WM", {i % 20, (i * 7) % 20});
        }
        WriteBytes(crashed, ReadBytes(path));
        WriteBytes(crashed + "-wal", ReadBytes(path + "-wal"));
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    // The last image of page 1 in the WAL (a 32-byte header, then frames of
    // a 24-byte header, whose first 4 bytes are the page number, and a page)
    // goes back into the file, as a checkpoint writes it first.
    const std::string wal = ReadBytes(crashed + "-wal");
    const auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(wal[at + i]);
        return value;
    };
    const std::size_t pageSize = bigEndian(8);
    std::string firstPage;
    for (std::size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
        if (bigEndian(frame) == 1)
            firstPage = wal.substr(frame + 24, pageSize);
    }
    ASSERT_EQ(firstPage.size(), pageSize);
    std::string bytes = ReadBytes(crashed);
    bytes.replace(0, pageSize, firstPage);
    WriteBytes(crashed, bytes);
    std::uint32_t pages = 0;
    for (std::size_t i = 28; i < 32; ++i)
        pages = pages << 8 | static_cast<unsigned char>(bytes[i]);
    ASSERT_LT(bytes.size(), pages * pageSize) << "the file must look cut off";

    TAlbumStore store(crashed);
    EXPECT_EQ(store.Load("WM").Packets, 303);
    EXPECT_EQ(IntegrityCheck(crashed), "ok");
}

TStoreOptions FullAt(std::int64_t pages)
{
    TStoreOptions options;
    options.MaxPageCount = pages;
    return options;
}

TStoreOptions WaitingBriefly()
{
    TStoreOptions options;
    options.BusyWaitMilliseconds = 50;
    return options;
}

// Runs `check` without root's right to write anywhere (in a child process
// on POSIX systems); its result.
int RunUnprivileged(const std::function<int()>& check)
{
#ifdef _WIN32
    return check();
#else
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        int status = 101;
        try {
            status = check();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
#endif
}

// Takes write permission from a file (on Windows its read-only attribute)
// and gives it back at the end, so that the folder can be removed.
class TReadOnly {
public:
    explicit TReadOnly(const std::string& path) : Path_(NativePath(path))
    {
        fs::permissions(Path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    ~TReadOnly()
    {
        std::error_code ignored;
        fs::permissions(Path_, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    TReadOnly(const TReadOnly&) = delete;
    TReadOnly& operator=(const TReadOnly&) = delete;

private:
    fs::path Path_;
};

TEST(StoreFileTest, ReadOnlyFileReadsButRefusesToWrite)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    MakeStore(path);
    fs::permissions(NativePath(folder.Path()), fs::perms::all);
    const TReadOnly readOnly(path);
    const std::string before = ReadBytes(path);
    const int result = RunUnprivileged([&] {
        TAlbumStore store(path);
        if (store.Load("WM").Packets != 3)
            return 1;
        try {
            store.RecordPacket("WM", {1});
            return 2;
        } catch (const EStoreRefused&) {
            return 3;
        } catch (const EStoreError& error) {
            const bool clear = error.Message().find("schreibgeschützt") != std::string::npos &&
                               error.Message().find(path) != std::string::npos;
            return clear ? 0 : 4;
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(StoreFileTest, FullDiskKeepsEveryConfirmedStepAndNoHalfOne)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    MakeStore(path, 0);
    const auto pages = static_cast<std::int64_t>(fs::file_size(path) / 4096);
    std::vector<std::vector<std::int32_t>> confirmed;
    {
        TAlbumStore store(path, FullAt(pages + 3));
        try {
            for (int i = 0; i < 100000; ++i) {
                const std::vector<std::int32_t> packet = ChildPacket(7, i, 20, 5);
                store.AddPictures("WM", packet, TSource::Gift);  // many steps,
                store.RecordPacket("WM", packet);                // few copies rows
                confirmed.push_back(packet);
            }
            ADD_FAILURE() << "never full";
        } catch (const EStoreError& error) {
            EXPECT_NE(error.Message().find("voll"), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(path), std::string::npos);
        }
        EXPECT_EQ(store.PacketLog("WM"), confirmed);
    }
    TAlbumStore store(path);
    EXPECT_EQ(store.PacketLog("WM"), confirmed);
    EXPECT_EQ(store.Load("WM").Copies, ReplayCounts(store.Steps("WM"), 20));
    store.RecordPacket("WM", {1});
    EXPECT_EQ(IntegrityCheck(path), "ok");
}

TEST(StoreFileTest, BusyFileWaitsThenSaysSo)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    MakeStore(path);
    TAlbumStore store(path, WaitingBriefly());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        store.RecordPacket("WM", {1});
        ADD_FAILURE() << "not busy";
    } catch (const EStoreBusy& error) {
        EXPECT_NE(error.Message().find("ist belegt"), std::string::npos);
        EXPECT_NE(error.Message().find(path), std::string::npos);
    }
    EXPECT_EQ(store.Load("WM").Packets, 3);  // reading goes on meanwhile
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    store.RecordPacket("WM", {1});
    EXPECT_EQ(store.Load("WM").Packets, 4);
}

// Sets the environment variable `name` to `value` (UTF-8), or removes it.
void SetVariable(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    // In UTF-16, as a user's environment holds it.
    ::_wputenv_s(NativePath(name).c_str(), NativePath(value).c_str());
#else
    value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

// A user name that no single ANSI code page holds.
const std::string UserName = "Jürgen Łukasz";

class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"SAMMELBILDER_DB", "XDG_DATA_HOME", "HOME", "APPDATA"})
            Saved.emplace_back(name, EnvironmentValue(name));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : Saved)
            SetVariable(name, value);
    }

    TTempFolder Folder;
    std::vector<std::pair<std::string, std::string>> Saved;
};

TEST_F(DefaultPathTest, FollowsTheEnvironmentAndMakesTheFolder)
{
    SetVariable("SAMMELBILDER_DB", "");
#ifdef _WIN32
    const std::string appData = Folder.Path() + "\\Users\\" + UserName + "\\AppData\\Roaming";
    SetVariable("APPDATA", appData);
    EXPECT_EQ(TAlbumStore::DefaultPath(), appData + "\\Sammelbilder\\sammlung.db");
    EXPECT_TRUE(fs::is_directory(NativePath(appData + "\\Sammelbilder")));
#else
    SetVariable("XDG_DATA_HOME", Folder.File(UserName));
    EXPECT_EQ(TAlbumStore::DefaultPath(), Folder.File(UserName) + "/sammelbilder/sammlung.db");
    EXPECT_TRUE(fs::is_directory(Folder.File(UserName + "/sammelbilder")));

    SetVariable("XDG_DATA_HOME", "");
    SetVariable("HOME", Folder.Path());
    EXPECT_EQ(TAlbumStore::DefaultPath(), Folder.Path() + "/.local/share/sammelbilder/sammlung.db");
    EXPECT_TRUE(fs::is_directory(Folder.File(".local/share/sammelbilder")));
#endif

    SetVariable("SAMMELBILDER_DB", Folder.File(UserName + ".db"));
    EXPECT_EQ(TAlbumStore::DefaultPath(), Folder.File(UserName + ".db"));
}

// The store in a folder named by a user whose name is not ASCII: what a
// killed creation left there is removed at the next start, and the album
// is kept.
TEST(StoreFileTest, AFolderNamedInAnyScriptHoldsTheStore)
{
    TTempFolder top;
    const std::string folder = top.File(UserName);
    fs::create_directory(NativePath(folder));
    const std::string path = folder + "/sammlung.db";
    MakeStore(path);
    WriteBytes(folder + "/.sammlung.db.neu-Ab12Cd", "halb");
    WriteBytes(folder + "/.sammlung.db.neu-Ab12Cd-journal", "halb");
    WriteBytes(folder + "/.sammlung.db.neu-Zz99Yy-wal", "halb");
    {
        TAlbumStore store(path);
        EXPECT_EQ(store.Load("WM").Packets, 3);
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"sammlung.db"});
}

}  // namespace

// A disk that fills up while the file is being made: the message names the
// file the user asked for, never the hidden one it is built in, and
// nothing is left behind.
TEST(StoreFileTest, FullDiskWhileCreatingNamesTheUsersFile)
{
    TTempFolder folder;
    const std::string path = folder.File("sammlung.db");
    std::string hidden;
    try {
        CreateFileInPlace(path, [&](const std::string& building) {
            hidden = building;
            ThrowSqliteFailure(building, SQLITE_FULL, "database or disk is full");
        });
        ADD_FAILURE() << "not refused";
    } catch (const EStoreError& error) {
        EXPECT_NE(error.Message().find("„" + path + "“"), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find("voll"), std::string::npos) << error.Message();
        EXPECT_EQ(error.Message().find(hidden), std::string::npos) << error.Message();
    }
    EXPECT_NE(hidden.find(".neu-"), std::string::npos);
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// SQLite's own English words never reach the user.
TEST(StoreFileTest, DatabaseRefusalsAreGerman)
{
    const std::vector<std::pair<int, const char*>> cases{
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: packet_size > 0"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: steps.uid"},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: albums.id"},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: steps.kind"},
        {SQLITE_MISMATCH, "datatype mismatch"},
        {SQLITE_ERROR, "no such table: albums"},
    };
    for (const auto& [rc, detail] : cases) {
        try {
            ThrowSqliteFailure("/tmp/x.db", rc, detail);
        } catch (const EStoreError& error) {
            EXPECT_EQ(error.Message().find("constraint"), std::string::npos) << error.Message();
            EXPECT_EQ(error.Message().find(detail), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find("„/tmp/x.db“"), std::string::npos) << error.Message();
        }
    }
}
