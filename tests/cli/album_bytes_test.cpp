// Bytes from outside, through the real program: names that are not UTF-8
// or break a line, friends' files from a Windows editor, hostile sizes and
// nesting, and imported albums held to the checks of new ones. Whatever
// comes in, the program ends with a result or a message, never a signal,
// and what it writes is valid UTF-8 (JSON that parses).
#include "core/text/utf8.h"
#include "tests/cli/cli_child.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Drives the real program as a child process, so that a crash shows as a status to check and
// cannot take the test run down with it. Commands on a collection go through Album, which puts the
// database path in front and checks status and encoding; Json and Ok build on it for results to
// read and for steps that just have to succeed. State passes from one command to the next through
// the database file in a temporary folder, made before each test and removed after it.
class AlbumBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "sammelbilder-bytes-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so it needs the string's own writable buffer; the
        // finished path is then in pattern itself.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload does not throw, so a failed removal cannot fail the test. If
        // SetUp stopped early, Folder_ is empty and nothing is removed.
        fs::remove_all(Folder_, ignored);
    }

    std::string File(const std::string& name) const { return (Folder_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }

    // `album --db DB ARGS...`; never ended by a signal, always UTF-8.
    TChildOutcome Album(std::vector<std::string> args, const std::string& db = "sammlung.db") const
    {
        // The arguments "show", "WM" become album --db PATH show WM. Another db name gives a
        // second, separate collection in the same folder.
        args.insert(args.begin(), {"album", "--db", File(db)});
        TChildOutcome outcome = RunChild(args);
        // A signal arrives as its negated number, so a crash stays apart from the exit codes,
        // which are zero or more.
        EXPECT_GE(outcome.Status, 0) << "ended by signal " << -outcome.Status;
        EXPECT_TRUE(IsValidUtf8(outcome.Out)) << outcome.Out;
        EXPECT_TRUE(IsValidUtf8(outcome.Err)) << outcome.Err;
        return outcome;
    }
    ordered_json Json(std::vector<std::string> args, const std::string& db = "sammlung.db") const
    {
        args.insert(args.end(), {"--format", "json"});
        const TChildOutcome outcome = Album(std::move(args), db);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        return ordered_json::parse(outcome.Out, nullptr, false);
    }
    void Ok(std::vector<std::string> args) const
    {
        const TChildOutcome outcome = Album(std::move(args));
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    }

private:
    fs::path Folder_;
};

// Changes the database behind the program's back, to store what its own checks refuse. The
// statement must take one parameter and return no rows.
void Sql(const std::string& path, const std::string& sql, const std::string& text)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    // Bound as a blob, the bytes go in unexamined and at their full length; SQLITE_TRANSIENT has
    // SQLite keep its own copy.
    sqlite3_bind_blob(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(AlbumBytesTest, NamesAreCheckedWhereTheyComeIn)
{
    Ok({"new", "WM", "--layout", "1-20", "--packet", "5"});
    struct TCase {
        std::string Name;
        std::string Says;
    };
    // The literal with \x85 is split because b is itself a hex digit and the escape would swallow
    // it. C2 85 is valid UTF-8 for the control character U+0085, so it must be refused as a
    // control character, not as bad encoding.
    const std::vector<TCase> cases = {
        {"caf\xE9", "UTF-8"},
        {"zwei\nZeilen", "Zeilenumbrüche"},
        {"\x1B[31mrot", "Steuerzeichen"},
        {"a\xC2\x85" "b", "Steuerzeichen"},
        {"", "leer"},
        {"   ", "leer"},
        {std::string(101, 'x'), "zu lang"},
        {std::string(100000, 'x'), "zu lang"},  // as long as an argument can be
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Says);
        const TChildOutcome made = Album({"new", c.Name, "--layout", "1-20", "--packet", "5"});
        EXPECT_EQ(made.Status, 1);
        EXPECT_NE(made.Err.find(c.Says), std::string::npos) << made.Err;
        EXPECT_LT(made.Err.size(), 400u);
        const TChildOutcome renamed = Album({"rename", "WM", c.Name});
        EXPECT_EQ(renamed.Status, 1);
        EXPECT_NE(renamed.Err.find(c.Says), std::string::npos) << renamed.Err;
    }
    const ordered_json list = Json({"list"});
    // Neither a refused new nor a refused rename left a trace: WM is alone and keeps its name.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["Name"], "WM");

    // 100 letters of two bytes each, 200 bytes, are accepted while 101 plain letters are refused:
    // the limit counts characters, not bytes.
    std::string longest;
    for (int i = 0; i < 100; ++i)
        longest += "ü";
    Ok({"new", longest, "--layout", "1-20", "--packet", "5"});
    Ok({"rename", "WM", "Grüße – WM 2026 ⚽"});
}

TEST_F(AlbumBytesTest, AnOldNameThatIsNotUtf8IsShownSafelyAndCanBeRenamed)
{
    Ok({"new", "cafe", "--layout", "1-20", "--packet", "5"});
    Ok({"packet", "cafe", "1", "2", "--partial"});
    // As an older version let it in.
    const std::string old = "caf\xE9";
    // The cast makes the blob text again without changing its bytes. There is no WHERE, as the
    // database holds one album.
    Sql(File("sammlung.db"), "UPDATE albums SET name = CAST(?1 AS TEXT)", old);

    const ordered_json list = Json({"list"});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["Name"], "caf\uFFFD");
    // The replacement character is for display; the album is still looked up by its stored bytes.
    EXPECT_EQ(Json({"show", old})["Album"], "caf\uFFFD");
    EXPECT_EQ(Json({"history", old})["Album"], "caf\uFFFD");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"show", old}, {"missing", old}, {"settings", old}, {"history", old}}) {
        const TChildOutcome shown = Album(args);
        EXPECT_EQ(shown.Status, 0) << args[0] << ": " << shown.Err;
    }
    const TChildOutcome exported = Album({"export", old});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    // Without the lenient flag the parser throws on invalid UTF-8, so parsing alone shows that the
    // export is well formed.
    EXPECT_EQ(ordered_json::parse(exported.Out)["name"], "caf\uFFFD");

    Ok({"rename", old, "Café"});
    EXPECT_EQ(Json({"list"})[0]["Name"], "Café");
    EXPECT_EQ(Json({"list"})[0]["Packets"], 1);
}

TEST_F(AlbumBytesTest, FriendsFilesFromAWindowsEditorAreRead)
{
    Ok({"new", "WM", "--layout", "1-20", "--packet", "5"});
    Ok({"packet", "WM", "1", "2", "3", "--partial"});
    Ok({"packet", "WM", "3", "4", "--partial"});
    // Windows-1252: "Grüße!", "Süß" and a euro sign.
    Write("freund.txt", "Gr\xFC\xDF" "e!\nFehlen: 3, 5\nDoppelte: 6, 7\nS\xFC\xDF \x80\n");
    // Held are 1 to 4, with 3 twice. The friend's 6 and 7 are both missing here; of the wanted 3
    // and 5 just 3 is spare.
    const ordered_json swap = Json({"swap", "WM", "--friend", File("freund.txt")});
    EXPECT_EQ(swap["CanGet"], ordered_json::parse(R"(["6","7"])"));
    EXPECT_EQ(swap["CanGive"], ordered_json::parse(R"(["3"])"));
    ASSERT_EQ(swap["NotRead"].size(), 1u);
    EXPECT_EQ(swap["NotRead"][0]["Text"], "Süß");

    Write("a.txt", "Name: J\xFCrgen\nFehlen: 1, 2\nDoppelte: 3\n");
    Write("b.txt", "Name: Bj\xF6rn\nFehlen: 3\nDoppelte: 1\n");
    const TChildOutcome meet = RunChild({"swapmeet", "--layout", "1-20", "--lists", File("a.txt"), "--lists",
                                         File("b.txt"), "--format", "json"});
    ASSERT_EQ(meet.Status, 0) << meet.Err;
    const ordered_json participants = ordered_json::parse(meet.Out)["Participants"];
    ASSERT_EQ(participants.size(), 2u);
    EXPECT_EQ(participants[0]["Name"], "Jürgen");
    EXPECT_EQ(participants[1]["Name"], "Björn");

    // A "Name:" line is a name like any other: one line, not a megabyte.
    Write("c.txt", "Name: " + std::string(1 << 20, 'x') + "\nFehlen: 3\n");
    const TChildOutcome refused = RunChild({"swapmeet", "--layout", "1-20", "--lists", File("a.txt"), "--lists",
                                            File("c.txt"), "--format", "json"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("zu lang"), std::string::npos) << refused.Err;
}

TEST_F(AlbumBytesTest, ImportRefusesWhatNewRefusesNamingTheField)
{
    Ok({"new", "WM", "--layout", "1-20", "--packet", "5", "--packet-price", "1,20", "--budget", "50"});
    for (int i = 0; i < 6; ++i)
        Ok({"packet", "WM", std::to_string(i + 1), "--partial"});
    const TChildOutcome exported = Album({"export", "WM"});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    const ordered_json good = ordered_json::parse(exported.Out);

    struct TCase {
        std::string Field;
        std::function<void(ordered_json&)> Change;
    };
    // 4294967297 is 2 to the 32nd plus 1 and would pass as a packet of 1 if it were cut to 32
    // bits; 21 is one more than the album's 20 pictures. The length given with a\0b keeps the
    // string from ending at its zero byte.
    const std::vector<TCase> cases = {
        {"name", [](ordered_json& j) { j["name"] = "zwei\nZeilen"; }},
        {"name", [](ordered_json& j) { j["name"] = "\x1B[2J"; }},
        {"name", [](ordered_json& j) { j["name"] = std::string("a\0b", 3); }},
        {"name", [](ordered_json& j) { j["name"] = ""; }},
        {"name", [](ordered_json& j) { j["name"] = std::string(1 << 20, 'x'); }},
        {"settings.packetPrice", [](ordered_json& j) { j["settings"]["packetPrice"] = -1.2; }},
        {"settings.budget", [](ordered_json& j) { j["settings"]["budget"] = -50; }},
        {"settings.packetSize", [](ordered_json& j) { j["settings"]["packetSize"] = 4294967297LL; }},
        {"settings.packetSize", [](ordered_json& j) { j["settings"]["packetSize"] = 21; }},
        {"settings.packetSize", [](ordered_json& j) { j["settings"]["packetSize"] = 0; }},
        {"settings.orderCap", [](ordered_json& j) { j["settings"]["orderCap"] = -3; }},
        {"history", [](ordered_json& j) { j["history"] = ordered_json::array(); }},
        {"history.time", [](ordered_json& j) { j["history"][1]["time"] = "gestern\n"; }},
        {"id", [](ordered_json& j) { j["id"] = "x"; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        // A fresh copy each time, so that one field alone is wrong and the message has to name
        // that one.
        ordered_json changed = good;
        c.Change(changed);
        Write("import.json", changed.dump());
        // Imported into a database of its own, which must still be empty after each refusal; in
        // the first one WM already exists.
        const TChildOutcome imported = Album({"import", File("import.json")}, "andere.db");
        EXPECT_EQ(imported.Status, 1);
        EXPECT_NE(imported.Err.find("Feld „" + c.Field + "“"), std::string::npos) << imported.Err;
        EXPECT_LT(imported.Err.size(), 400u);
        EXPECT_EQ(Json({"list"}, "andere.db"), ordered_json::array());
    }
    // The unchanged export passes the same way, so the refusals above come from the changed
    // fields.
    Write("import.json", good.dump());
    EXPECT_EQ(Album({"import", File("import.json")}, "andere.db").Status, 0);
    EXPECT_EQ(Json({"list"}, "andere.db")[0]["Packets"], 6);
}

TEST_F(AlbumBytesTest, ImportRefusesHugeAndDeeplyNestedTexts)
{
    // The spaces are one byte over the size limit. The open brackets are well below it, so their
    // depth has to stop them. The third text is balanced, valid JSON of 101 levels, refused for
    // its depth and not for its grammar.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(16 * 1024 * 1024 + 1, ' '), "16 MiB"},
        {std::string(4 * 1024 * 1024, '['), "verschachtelt"},
        {"{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "verschachtelt"},
    };
    for (const auto& [text, says] : cases) {
        Write("import.json", text);
        const TChildOutcome imported = Album({"import", File("import.json")});
        EXPECT_EQ(imported.Status, 1);
        EXPECT_NE(imported.Err.find(says), std::string::npos) << imported.Err;
    }
    EXPECT_EQ(Json({"list"}), ordered_json::array());
}

}  // namespace
