// Files the program must not touch, through the real program: a database
// whose newer version still sits in its WAL, a damaged one, one that may
// only be read, a FIFO in place of the database, and the places an export
// may not replace. Each keeps its bytes (or stays what it was).
#include "tests/cli/cli_child.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Each test gets its own temporary folder, runs the real program there as a child process, and
// then compares bytes, file types and the folder's listing with what was there before. Album puts
// the database path in front of a test's arguments. Ok also expects exit status 0, and MakeAlbum
// builds the common starting state from such calls. Tests that damage, lock or replace something
// do so between child runs, so no program run has the database open at that moment.
class AlbumFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a mutable buffer, and the path
        // is taken from it afterwards. It creates the folder with mode 0700, which another user
        // could not enter.
        std::string pattern = (fs::temp_directory_path() / "sammelbilder-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Folder_ = pattern;
        ::chmod(Folder_.c_str(), 0755);  // for a child running as nobody
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test that stops early may leave the folder at 0555, where an ordinary user could not
        // delete its entries. Owner rights are therefore added back before the removal.
        fs::permissions(Folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Folder_, ignored);
    }

    std::string File(const std::string& name) const { return (Folder_ / name).string(); }
    const fs::path& Folder() const { return Folder_; }

    TChildOutcome Album(std::vector<std::string> args, const TChildOptions& options = {}) const
    {
        // The inserted words precede the subcommand: {"list"} becomes album --db
        // <folder>/sammlung.db list.
        args.insert(args.begin(), {"album", "--db", File("sammlung.db")});
        return RunChild(args, options);
    }
    void Ok(std::vector<std::string> args) const
    {
        // A failed expectation here is recorded but does not end the test, so later steps still
        // run.
        const TChildOutcome outcome = Album(std::move(args));
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    }
    // An album with three packets.
    void MakeAlbum() const
    {
        // Packets hold five pictures, so the shorter ones that follow need --partial.
        Ok({"new", "WM", "--layout", "1-20", "--packet", "5"});
        Ok({"packet", "WM", "1", "2", "--partial"});
        Ok({"packet", "WM", "2", "3", "--partial"});
        Ok({"packet", "WM", "4", "--partial"});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder_))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order. Sorting lets callers compare with a literal
        // list, in which a leftover -wal, -shm or temporary file shows up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path Folder_;
};

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must be released with its own function, which accepts
    // null.
    sqlite3_free(error);
}

TEST_F(AlbumFilesTest, ANewerVersionStillInTheWalIsNotCheckpointed)
{
    MakeAlbum();
    // A newer program commits its new schema version, and is killed before
    // anything is checkpointed into the file.
    const pid_t newer = ::fork();
    if (newer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(File("sammlung.db").c_str(), &db);
        // With automatic checkpoints off, the committed version 99 stays in the WAL. SIGKILL then
        // prevents a regular close, which as the last connection would copy the WAL into the
        // database and delete it.
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; PRAGMA user_version = 99;", nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(newer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string file = ChildFileText(File("sammlung.db"));
    const std::string wal = ChildFileText(File("sammlung.db-wal"));
    // Without a filled WAL the checks below would prove nothing about a version found only there.
    ASSERT_FALSE(wal.empty());

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"list"}, {"packet", "WM", "5", "--partial"}}) {
        const TChildOutcome outcome = Album(args);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_NE(outcome.Err.find("neueren Version"), std::string::npos) << outcome.Err;
    }
    // Comparing both files catches a checkpoint on either side: the database would change, or the
    // WAL would be emptied or removed.
    EXPECT_EQ(ChildFileText(File("sammlung.db")), file);
    EXPECT_EQ(ChildFileText(File("sammlung.db-wal")), wal);
    EXPECT_TRUE(fs::exists(File("sammlung.db-shm")));
}

TEST_F(AlbumFilesTest, ADamagedFileOfOursKeepsEveryByte)
{
    MakeAlbum();
    // An older file in a rollback journal, one of its tables' pages
    // overwritten.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File("sammlung.db").c_str(), &db), SQLITE_OK);
    // Leaving WAL mode moves all content into the database file and removes its side files, so the
    // bytes read below are the complete database.
    Exec(db, "PRAGMA journal_mode = DELETE");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'steps'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int page = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    const int pageSize = 4096;
    sqlite3_close(db);
    std::string bytes = ChildFileText(File("sammlung.db"));
    // Header bytes 18 and 19 are the write and read format versions: 1 means rollback journal, 2
    // WAL. The explicit length keeps the comparison to exactly these two.
    ASSERT_EQ(bytes.substr(18, 2), std::string("\x01\x01", 2)) << "rollback journal";
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(page * pageSize));
    // SQLite counts pages from 1, so root page 3 would cover bytes 8192 to 12287. The pattern
    // begins with 0xA5, which is no valid b-tree page type. Page 1 with the header stays intact,
    // so the file still opens as a database.
    for (int i = 0; i < pageSize; ++i)
        bytes[static_cast<std::size_t>((page - 1) * pageSize + i)] = static_cast<char>(0xA5 ^ i);
    std::ofstream(File("sammlung.db"), std::ios::binary | std::ios::trunc) << bytes;

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"list"}, {"packet", "WM", "5", "--partial"}}) {
        const TChildOutcome outcome = Album(args);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_NE(outcome.Err.find("beschädigt"), std::string::npos) << outcome.Err;
    }
    EXPECT_EQ(ChildFileText(File("sammlung.db")), bytes) << "header, change counter and pages unchanged";
    EXPECT_EQ(Entries(), std::vector<std::string>{"sammlung.db"});
}

TEST_F(AlbumFilesTest, AReadOnlyDatabaseIsReadAndChangesAreRefused)
{
    MakeAlbum();
    const std::string file = ChildFileText(File("sammlung.db"));
    // As root, permissions hold only for another user.
    const TChildOptions asNobody{"", true, 30};
    struct TCase {
        const char* Name;
        fs::perms Folder;
        fs::perms File;
    };
    // The first case prevents side files from being created next to the database; the second
    // allows them but locks the database itself, so the listing below would reveal any left
    // behind.
    const std::vector<TCase> cases = {
        {"folder without write permission", fs::perms(0555), fs::perms(0644)},
        {"read-only file", fs::perms(0777), fs::perms(0444)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::permissions(Folder(), c.Folder);
        fs::permissions(File("sammlung.db"), c.File);
        const TChildOutcome list = Album({"list", "--format", "json"}, asNobody);
        ASSERT_EQ(list.Status, 0) << list.Err;
        EXPECT_EQ(ordered_json::parse(list.Out)[0]["Packets"], 3);
        const TChildOutcome show = Album({"missing", "WM"}, asNobody);
        EXPECT_EQ(show.Status, 0) << show.Err;
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"packet", "WM", "5", "--partial"}, {"undo", "WM"}, {"rename", "WM", "EM"}}) {
            const TChildOutcome change = Album(args, asNobody);
            EXPECT_EQ(change.Status, 1) << args[0];
            EXPECT_NE(change.Err.find("schreibgeschützt"), std::string::npos) << change.Err;
        }
        fs::permissions(Folder(), fs::perms(0755));
        EXPECT_EQ(ChildFileText(File("sammlung.db")), file);
        EXPECT_EQ(Entries(), std::vector<std::string>{"sammlung.db"});
    }
}

TEST_F(AlbumFilesTest, SomethingElseThanARegularFileIsRefusedAtOnce)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so the type has to be
    // noticed before a plain open.
    ASSERT_EQ(::mkfifo(File("sammlung.db").c_str(), 0600), 0);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"new", "WM", "--layout", "1-20", "--packet", "5"}}) {
        const TChildOutcome outcome = Album(args, TChildOptions{"", false, 10});
        EXPECT_EQ(outcome.Status, 1) << "a hang ends with SIGALRM (" << -outcome.Status << ")";
        EXPECT_NE(outcome.Err.find("keine gewöhnliche Datei"), std::string::npos) << outcome.Err;
    }
    struct stat status {};
    // lstat inspects the entry without opening it, so the check cannot block either.
    ASSERT_EQ(::lstat(File("sammlung.db").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(AlbumFilesTest, ExportWritesRegularFilesAndReplacesNothingElse)
{
    MakeAlbum();
    // Without --output the export goes to standard output, and this text is the reference for
    // every file written below.
    const TChildOutcome shown = Album({"export", "WM"});
    ASSERT_EQ(shown.Status, 0);
    const std::string json = shown.Out;

    // Written: a new file, a regular file replaced (its permissions kept),
    // and the file a link names (the link stays).
    std::ofstream(File("alt.json")) << "alt";
    // Mode 0640 differs from the 0644 a new file usually gets, so a replacement that loses the old
    // permissions is noticed.
    fs::permissions(File("alt.json"), fs::perms(0640));
    std::ofstream(File("ziel.json")) << "ziel";
    fs::create_symlink(File("ziel.json"), File("verweis.json"));
    for (const char* name : {"neu.json", "alt.json", "verweis.json"}) {
        const TChildOutcome outcome = Album({"export", "WM", "--output", File(name)});
        EXPECT_EQ(outcome.Status, 0) << name << ": " << outcome.Err;
        EXPECT_EQ(ChildFileText(File(name)), json) << name;
    }
    EXPECT_EQ(fs::status(File("alt.json")).permissions(), fs::perms(0640));
    // Renaming a new file onto the link would replace the link itself and leave ziel.json with its
    // old text.
    EXPECT_TRUE(fs::is_symlink(File("verweis.json")));
    EXPECT_EQ(ChildFileText(File("ziel.json")), json);

    // Refused: a FIFO, a link to a device, a folder, a link to nothing.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", File("null"));
    fs::create_directory(File("ordner"));
    fs::create_symlink(File("fehlt"), File("ins-leere"));
    for (const char* name : {"fifo", "null", "ordner", "ins-leere"}) {
        const TChildOutcome outcome = Album({"export", "WM", "--output", File(name)}, TChildOptions{"", false, 10});
        EXPECT_EQ(outcome.Status, 1) << name;
        EXPECT_NE(outcome.Err.find(name), std::string::npos) << outcome.Err;
    }
    // symlink_status does not follow links, so this looks at the entry itself.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(File("fifo"))));
    EXPECT_EQ(fs::read_symlink(File("null")), "/dev/null");
    EXPECT_TRUE(fs::is_character_file(fs::status("/dev/null")));
    EXPECT_TRUE(fs::is_directory(File("ordner")));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(File("fehlt")));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"alt.json", "fifo", "ins-leere", "neu.json", "null", "ordner",
                                                   "sammlung.db", "verweis.json", "ziel.json"}))
        << "no temporary file left";
}

}  // namespace
