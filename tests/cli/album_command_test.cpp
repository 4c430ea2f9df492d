// sammelbilder-cli album, run in-process on real database files: a
// collector's steps, the JSON that scripts rely on, refusals that record
// nothing, swaps, forecasts against plan, and moving an album.
#include "tests/cli/album_test_support.h"

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace {

using nlohmann::ordered_json;

// Runs album commands through a fixture and checks what they leave behind. A typical test creates
// an album with new, records packets, gifts or swaps, and reads the state back as text or JSON; Ok
// and Json are for steps that must succeed, Album for those whose status or message matters. State
// passes between commands through the database file, which is why undo, redo and import can be
// tried as separate runs. A second path from Db plays another collector or computer. Keys and
// Contents turn an object or a file into something that compares exactly.
std::vector<std::string> Keys(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Eleven pictures, numbered from 0 in this order: 00 is picture 0 and MEX n is picture n. Tests
// that use an index instead of a code rely on this.
const std::string Layout = "00, MEX 1-10";

}  // namespace

TEST_F(AlbumCommandTest, PacketsAndListsFollowTheContract)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "3", "--packet-price", "1,20"});
    // ordered_json keeps members in order and compares them in order, so New before Doubles is
    // part of what is checked. A label and its number may come joined, as MEX1, or as two
    // arguments, as mex and 2.
    EXPECT_EQ(Json({"packet", "WM", "00", "MEX1", "mex", "2"}),
              ordered_json::parse(R"({"New":["00","MEX 1","MEX 2"],"Doubles":[]})"));
    // A bare number after a label is read in that label.
    EXPECT_EQ(Json({"packet", "WM", "MEX:", "2,", "3", "--partial"}),
              ordered_json::parse(R"({"New":["MEX 3"],"Doubles":["MEX 2"]})"));

    const ordered_json list = Json({"list"});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Keys(list[0]), (std::vector<std::string>{"Name", "Pictures", "Missing", "Doubles", "Packets", "Spent"}));
    EXPECT_EQ(list[0]["Pictures"], 11);
    EXPECT_EQ(list[0]["Missing"], 7);
    EXPECT_EQ(list[0]["Doubles"], 1);
    EXPECT_EQ(list[0]["Packets"], 2);
    // Two packets at 1.20 each: the partial one counts with the full price.
    EXPECT_DOUBLE_EQ(list[0]["Spent"].get<double>(), 2.4);

    EXPECT_EQ(Json({"missing", "WM"}),
              ordered_json::parse(R"({"Album":"WM","Missing":["MEX 4","MEX 5","MEX 6","MEX 7","MEX 8","MEX 9","MEX 10"]})"));
    EXPECT_EQ(Json({"doubles", "WM"}),
              ordered_json::parse(R"({"Album":"WM","Doubles":[{"Code":"MEX 2","Spare":1}]})"));
}

TEST_F(AlbumCommandTest, ListsAsTextReadBackToTheSameSets)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "5"});
    Ok({"packet", "WM", "00", "MEX 1", "MEX 2", "MEX 3", "MEX 9"});
    Ok({"packet", "WM", "MEX 2", "MEX 3", "MEX 9", "--partial"});
    // A third copy of MEX 9, which leaves 2 to spare and shows that a count above one survives the
    // round trip.
    Ok({"add", "WM", "MEX 9", "--via", "gift"});
    const TAlbumLayout layout = TAlbumLayout::Parse(Layout);

    // The printed text goes straight back through ReadPastedLists, so a change to the wording on
    // either side shows here. MEX 4 to 8 and MEX 10 are pictures 4 to 8 and 10.
    const TPastedLists missing = ReadPastedLists(layout, Ok({"missing", "WM"}));
    EXPECT_EQ(missing.Missing, (std::vector<std::int32_t>{4, 5, 6, 7, 8, 10}));
    EXPECT_TRUE(missing.NotRead.empty());

    const TPastedLists doubles = ReadPastedLists(layout, Ok({"doubles", "WM"}), TListKind::Doubles);
    ASSERT_EQ(doubles.Doubles.size(), 3u);
    EXPECT_EQ(doubles.Doubles[0].Picture, 2);
    EXPECT_EQ(doubles.Doubles[2].Picture, 9);
    EXPECT_EQ(doubles.Doubles[2].Count, 2);
}

TEST_F(AlbumCommandTest, RefusedStepsRecordNothing)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "3"});
    Ok({"packet", "WM", "MEX 1", "MEX 2", "--partial"});
    // Both views are kept: show would reveal a changed count, history a step that was recorded
    // without changing one.
    const std::string before = Ok({"show", "WM", "--format", "json"});
    const std::string history = Ok({"history", "WM", "--format", "json"});
    // RSA 1 comes after a valid MEX 2, and Zebra? after a valid MEX 3: one bad code has to refuse
    // the whole command, or the valid one would already be counted.
    const std::vector<Args> refused = {
        {"packet", "WM", "MEX 11"},                          // not in the album
        {"packet", "WM", "MEX 3", "MEX 4", "MEX 5", "00"},   // more than a packet holds
        {"packet", "WM", "MEX 3", "Zebra?"},                 // cannot be read
        {"give", "WM", "MEX 7"},                             // not held
        {"add", "WM", "MEX 2", "RSA 1"},                     // one of them not in the album
        {"packet", "Anderes", "MEX 3"},                      // no such album
        {"delete", "WM"},                                    // without --yes
    };
    for (const Args& args : refused) {
        const TOutcome outcome = Album(args);
        EXPECT_EQ(outcome.Status, ExitFailure) << args[0] << ' ' << args.back();
        EXPECT_TRUE(outcome.Out.empty());
        ASSERT_FALSE(outcome.Err.empty());
        EXPECT_EQ(outcome.Err.substr(outcome.Err.size() - 2), ".\n") << outcome.Err;
    }
    EXPECT_EQ(Ok({"show", "WM", "--format", "json"}), before);
    EXPECT_EQ(Ok({"history", "WM", "--format", "json"}), history);

    // An incomplete command line has a status of its own, apart from a complete one that cannot be
    // carried out.
    EXPECT_EQ(Album({}).Status, ExitUsage);
    EXPECT_EQ(Album({"new", "X", "--packet", "3"}).Status, ExitUsage);  // no layout
    EXPECT_EQ(Album({"packet", "WM"}).Status, ExitUsage);               // no codes
}

TEST_F(AlbumCommandTest, WholeNumbersAreRefusedInGerman)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "3"});
    const std::string tooLarge = " ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647).\n";
    // 4294967297 is 2 to the 32nd plus 1; cut to 32 bits it would be accepted as a packet of 1.
    // 1,5 is a number, yet not a whole one, although prices are written with a comma.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"new", "X", "--layout", "1-9", "--packet", "4294967297"}, "\"4294967297\"" + tooLarge},
        {{"new", "X", "--layout", "1-9", "--packet", "abc"}, "\"abc\" ist keine ganze Zahl.\n"},
        {{"settings", "WM", "--order-cap", "1,5"}, "\"1,5\" ist keine ganze Zahl.\n"},
    };
    for (const auto& [args, message] : cases) {
        const TOutcome outcome = Album(args);
        EXPECT_EQ(outcome.Status, ExitFailure) << args.back();
        EXPECT_EQ(outcome.Err, message);
    }
    EXPECT_EQ(Json({"list"}).size(), 1u);
}

TEST_F(AlbumCommandTest, MessagesQuoteOnlyAShortLineOfWhatWasTyped)
{
    const std::string longName(131000, 'A');
    for (const Args& args : std::vector<Args>{{"new", longName, "--layout", "1-9", "--packet", "3"},
                                              {"new", "Zwei\nZeilen", "--layout", "1-9", "--packet", "3"},
                                              {"packet", longName, "1"}}) {
        const TOutcome outcome = Album(args);
        EXPECT_EQ(outcome.Status, ExitFailure);
        EXPECT_LT(outcome.Err.size(), 300u) << outcome.Err.substr(0, 300);
        // The first line break is also the last character, so the break inside the typed name was
        // not passed on.
        EXPECT_EQ(outcome.Err.find('\n'), outcome.Err.size() - 1) << outcome.Err;
    }
    EXPECT_EQ(Json({"list"}).size(), 0u);
}

TEST_F(AlbumCommandTest, UndoAndRedoHoldAcrossRuns)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "3"});
    Ok({"packet", "WM", "MEX 1", "MEX 1", "MEX 2"});
    Ok({"give", "WM", "MEX 1"});
    // Looks the count up by picture number, which is the n of MEX n in this layout.
    const auto copies = [this](int picture) {
        return Json({"show", "WM"})["Pictures"][picture]["Copies"].get<int>();
    };
    EXPECT_EQ(copies(1), 1);
    // JSON carries the same words as the text, for front ends that show them.
    EXPECT_EQ(Json({"undo", "WM"})["Text"], "Rückgängig gemacht: Weggegeben: MEX 1");
    EXPECT_EQ(copies(1), 2);
    // A second undo goes further back, to the packet; it does not reverse the first undo. Both
    // copies of MEX 1 go, and the packet leaves the count.
    Ok({"undo", "WM"});
    EXPECT_EQ(copies(1), 0);
    EXPECT_EQ(Json({"list"})[0]["Packets"], 0);
    Ok({"redo", "WM"});
    EXPECT_EQ(copies(1), 2);
    EXPECT_EQ(Json({"list"})[0]["Packets"], 1);

    std::vector<std::string> kinds;
    const ordered_json history = Json({"history", "WM"});
    for (const auto& step : history["Steps"])
        kinds.push_back(step["Kind"]);
    // Undo and redo are added as steps of their own and remove nothing: six commands, six entries
    // in order.
    EXPECT_EQ(kinds, (std::vector<std::string>{"create", "packet", "give", "undo", "undo", "redo"}));
    EXPECT_EQ(history["Steps"][1]["Text"], "Tüte: MEX 1, MEX 1, MEX 2");
    EXPECT_EQ(history["Steps"][2]["Text"], "Weggegeben: MEX 1");
}

// Undo takes back the latest step whatever it is, and says which.
TEST_F(AlbumCommandTest, UndoTakesBackASettingsChangeAndSaysSo)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "3", "--packet-price", "1.20"});
    Ok({"packet", "WM", "MEX 1", "MEX 2", "MEX 3"});
    Ok({"settings", "WM", "--packet-price", "1.50"});
    EXPECT_NE(Ok({"undo", "WM"}).find("Rückgängig gemacht: Einstellungen geändert"), std::string::npos);
    EXPECT_DOUBLE_EQ(Json({"settings", "WM"})["PacketPrice"].get<double>(), 1.2);
    EXPECT_EQ(Json({"list"})[0]["Packets"], 1);
    EXPECT_NE(Ok({"redo", "WM"}).find("Wiederholt: Einstellungen geändert"), std::string::npos);
    EXPECT_DOUBLE_EQ(Json({"settings", "WM"})["PacketPrice"].get<double>(), 1.5);
    Ok({"undo", "WM"});  // the redo: named as the change it repeated
    EXPECT_NE(Ok({"redo", "WM"}).find("Wiederholt: Einstellungen geändert"), std::string::npos);
    EXPECT_NE(Ok({"undo", "WM"}).find("Rückgängig gemacht: Einstellungen geändert"), std::string::npos);
    EXPECT_NE(Ok({"undo", "WM"}).find("Rückgängig gemacht: Tüte: MEX 1"), std::string::npos);
}

TEST_F(AlbumCommandTest, SwapWithAFriendsPastedLists)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "5"});
    Ok({"packet", "WM", "00", "MEX 1", "MEX 2", "MEX 3", "MEX 4"});
    Ok({"packet", "WM", "00", "MEX 1", "MEX 2", "MEX 5", "MEX 6"});
    // I miss MEX 7-10 and have spare 00, MEX 1, MEX 2.
    const std::string friends = "Hallo! 😀\nSuche: MEX 1, MEX 2\nBiete: MEX 7, MEX 8, MEX 9, 00\n";
    const ordered_json swap = Json({"swap", "WM", "--friend", "-"}, friends);
    EXPECT_EQ(swap["CanGet"], ordered_json::parse(R"(["MEX 7","MEX 8","MEX 9"])"));
    EXPECT_EQ(swap["CanGive"], ordered_json::parse(R"(["MEX 1","MEX 2"])"));
    // Three can be had but two given, so the proposal is one for one: two each way. 00 is offered
    // but already held, so it is not among CanGet.
    EXPECT_EQ(swap["Get"].size(), 2u);
    EXPECT_EQ(swap["Give"], ordered_json::parse(R"(["MEX 1","MEX 2"])"));

    const std::string friendsFile = File("freund.txt");
    std::ofstream(friendsFile) << friends;
    // The proposal above recorded nothing, so the same lists, now from a file, give the same two
    // pictures when applied.
    const ordered_json applied = Json({"swap", "WM", "--friend", friendsFile, "--apply"});
    EXPECT_EQ(applied["Get"], swap["Get"]);
    const ordered_json list = Json({"list"});
    // Four were missing and two came in. MEX 1 and MEX 2 gave away their second copies.
    EXPECT_EQ(list[0]["Missing"], 2);
    EXPECT_EQ(list[0]["Doubles"], 1);  // 00 is left over
    EXPECT_EQ(list[0]["Packets"], 2);  // a swap buys nothing
}

// A friend's lists sent as this program writes them, in JSON or as an
// export from the friend's own collection, propose the same swap as the
// text lists; notes on how a text was read are shown.
TEST_F(AlbumCommandTest, SwapReadsTheFriendsJsonListsAndExport)
{
    const std::string friendDb = Db("freund.db");
    const auto friendOk = [&](Args args) {
        const TOutcome outcome = Album(std::move(args), {}, friendDb);
        EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        return outcome.Out;
    };
    friendOk({"new", "WM", "--layout", Layout, "--packet", "4"});
    friendOk({"packet", "WM", "MEX 7", "MEX 7", "MEX 8", "MEX 1"});
    // The friend can spare MEX 7 and MEX 9, holds MEX 8 just once, and lacks 00 and MEX 2. This
    // side will have 00, MEX 1 and MEX 2 spare, so 00 and MEX 2 can go over and MEX 7 and MEX 9
    // come back.
    friendOk({"packet", "WM", "MEX 9", "MEX 9", "MEX 9", "MEX 3"});
    Ok({"new", "WM", "--layout", Layout, "--packet", "5"});
    Ok({"packet", "WM", "00", "MEX 1", "MEX 2", "MEX 3", "MEX 4"});
    Ok({"packet", "WM", "00", "MEX 1", "MEX 2", "MEX 5", "MEX 6"});

    const std::string text = friendOk({"missing", "WM"}) + friendOk({"doubles", "WM"});
    // Two JSON documents end to end, as pasted one after the other; together they are not one
    // valid document, and the reader has to take both.
    const std::string json = friendOk({"missing", "WM", "--format", "json"}) +
                             friendOk({"doubles", "WM", "--format", "json"});
    friendOk({"export", "WM", "--output", File("freund.json")});
    const ordered_json fromText = Json({"swap", "WM", "--friend", "-"}, text);
    ASSERT_EQ(fromText["CanGet"], ordered_json::parse(R"(["MEX 7","MEX 9"])"));
    ASSERT_EQ(fromText["CanGive"], ordered_json::parse(R"(["00","MEX 2"])"));
    for (const auto& [name, input, file] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"JSON lists", json, "-"}, {"export", "", File("freund.json")}}) {
        SCOPED_TRACE(name);
        const ordered_json swap = Json({"swap", "WM", "--friend", file}, input);
        EXPECT_EQ(swap["CanGet"], fromText["CanGet"]);
        EXPECT_EQ(swap["CanGive"], fromText["CanGive"]);
        EXPECT_EQ(swap["NotRead"], ordered_json::array());
    }
    const std::string owned = Ok({"swap", "WM", "--friend", "-"}, "Suche: 00\nGot: MEX 2\n");
    EXPECT_NE(owned.find("Hinweis, Zeile 2: „Got“ nennt 1 Bild, die schon da sind"), std::string::npos) << owned;
}

TEST_F(AlbumCommandTest, ForecastWithEqualOddsIsThePlanOfTheMissingCount)
{
    Ok({"new", "Klein", "--layout", "1-50", "--packet", "5", "--packet-price", "0,90",
        "--order-price", "0,20", "--order-fee", "2", "--order-cap", "10"});
    Ok({"packet", "Klein", "1", "2", "3", "4", "5"});
    Ok({"packet", "Klein", "5", "6", "7", "8", "9"});
    // Added by hand, these count as owned but belong to no packet: 9 different from packets and 2
    // more make the 11 given to plan, while OnTrack has just the 9.
    Ok({"add", "Klein", "40", "41"});
    // 11 owned of 50.
    ordered_json forecast = Json({"forecast", "Klein", "--order-cheapest"});
    const TOutcome plan = RunCliWith({"plan", "--album", "50", "--packet", "5", "--owned", "11",
                                      "--packet-price", "0,90", "--order-price", "0,20", "--order-fee",
                                      "2", "--order-cap", "10", "--order-cheapest", "--format", "json"});
    ASSERT_EQ(plan.Status, ExitSuccess) << plan.Err;
    ASSERT_TRUE(forecast.contains("OnTrack"));
    const ordered_json track = forecast["OnTrack"];
    // OnTrack depends on the album's own packets, which plan is not told of. With it taken out,
    // the rest must match plan member for member.
    forecast.erase("OnTrack");
    EXPECT_EQ(forecast, ordered_json::parse(plan.Out));
    EXPECT_EQ(Keys(track), (std::vector<std::string>{"Packets", "Distinct", "ShareBehind", "Path", "Band"}));
    EXPECT_EQ(track["Packets"], 2);
    EXPECT_EQ(track["Distinct"], 9);
    EXPECT_GE(track["ShareBehind"].get<double>(), 0.0);
    // Two packets share no picture with a chance of C(45,5) / C(50,5), 1221759 of 2118760 or about
    // 0.58. So more than half of such collectors have 10 by now, and fewer than half can be behind
    // 9.
    EXPECT_LT(track["ShareBehind"].get<double>(), 0.5);  // a repeat in ten pictures: behind most
    // The chart's points: the own path from the packet log (the pictures
    // added by hand are no packet), the band for as many packets of five.
    EXPECT_EQ(track["Path"], ordered_json::parse("[0, 5, 9]"));
    ASSERT_EQ(track["Band"].size(), 3U);
    for (std::size_t n = 0; n < 3; ++n) {
        const ordered_json& point = track["Band"][n];
        EXPECT_EQ(point["Packets"], n);
        EXPECT_LE(point["Low"].get<int>(), point["High"].get<int>());
    }
    EXPECT_EQ(track["Band"][1]["Low"], 5);  // a packet holds no picture twice
    EXPECT_EQ(track["Band"][1]["High"], 5);
    EXPECT_EQ(track["Band"][2]["High"], 10);
    EXPECT_LT(track["Band"][2]["Low"].get<int>(), 10);
}

TEST_F(AlbumCommandTest, ExportAndImportMoveAnAlbumOnceOnly)
{
    // The section with a factor, the undone step and the picture that came by order give the copy
    // more to lose than plain packets would.
    Ok({"new", "WM", "--layout", "00, MEX 1-10, GLITZER 1-3 x0.5", "--packet", "3", "--packet-price", "1"});
    Ok({"packet", "WM", "00", "MEX 1", "GLITZER 2"});
    Ok({"add", "WM", "MEX 5", "--via", "order"});
    Ok({"undo", "WM"});
    Ok({"packet", "WM", "MEX 1", "MEX 2", "MEX 3"});
    const std::string backup = File("wm.json");
    Ok({"export", "WM", "--output", backup});

    const std::string other = Db("anderer-rechner.db");
    // The second pass imports the same file again: it succeeds but creates nothing, as the album
    // is recognised.
    for (int time = 0; time < 2; ++time) {
        const TOutcome imported = Album({"import", backup, "--format", "json"}, {}, other);
        ASSERT_EQ(imported.Status, ExitSuccess) << imported.Err;
        EXPECT_EQ(ordered_json::parse(imported.Out)["Created"], time == 0);
    }
    // Compared as raw output of both databases, the history with its undone step included. The
    // list would also show a second album left by the second import.
    for (const Args& view : std::vector<Args>{{"show", "WM", "--format", "json"},
                                              {"history", "WM", "--format", "json"},
                                              {"settings", "WM", "--format", "json"},
                                              {"list", "--format", "json"}}) {
        EXPECT_EQ(Album(view, {}, other).Out, Ok(view)) << view[0];
    }
}

// A friend's export imported under a name of its own sits beside one's own
// album of the same name, even one it was copied from (without a name of
// its own the two histories would merge into one album), and takes the
// friend's later exports; a name taken by one's own album is refused.
TEST_F(AlbumCommandTest, ImportAsANameOfItsOwnKeepsAFriendsAlbumBesideOnesOwn)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "2"});
    Ok({"packet", "WM", "00", "MEX 1"});
    const std::string mine = File("mein.json");
    Ok({"export", "WM", "--output", mine});

    // The friend started from a copy of my album and went on.
    const std::string friendDb = Db("freund.db");
    const auto friendOk = [&](Args args) {
        const TOutcome outcome = Album(std::move(args), {}, friendDb);
        EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
    };
    friendOk({"import", mine});
    friendOk({"packet", "WM", "MEX 7", "MEX 8"});
    const std::string theirs = File("freund.json");
    friendOk({"export", "WM", "--output", theirs});
    // My album moves on too, after its export, so the two histories share their first two steps
    // and then part.
    Ok({"packet", "WM", "MEX 2", "MEX 3"});

    struct TImportCase {
        Args Arguments;
        bool Created;
        std::int64_t StepsAdded;
    };
    // StepsAdded counts history entries: new, my packet and the friend's make 3; the same file
    // again adds 0; my own export, taken before MEX 2 and MEX 3, has 2.
    for (const TImportCase& step : std::vector<TImportCase>{{{"import", theirs, "--as", "WM Tom"}, true, 3},
                                                             {{"import", theirs, "--as", "WM Tom"}, false, 0},
                                                             {{"import", mine, "--as", "WM Kopie"}, true, 2}}) {
        SCOPED_TRACE(step.Arguments.back());
        const ordered_json outcome = Json(step.Arguments);
        EXPECT_EQ(outcome["Album"], step.Arguments.back());
        EXPECT_EQ(outcome["Created"], step.Created);
        EXPECT_EQ(outcome["StepsAdded"], step.StepsAdded);
    }
    friendOk({"packet", "WM", "MEX 9", "MEX 9"});
    friendOk({"export", "WM", "--output", theirs});
    // The later export holds four steps, of which three are known under this name, so one is
    // added.
    EXPECT_EQ(Json({"import", theirs, "--as", "WM Tom"})["StepsAdded"], 1);

    // The own album is untouched by the imports: 00 and MEX 1 to 3 are held, 7 missing. WM Kopie
    // stays at the exported 00 and MEX 1, so there 9 are.
    EXPECT_EQ(Json({"missing", "WM"})["Missing"].size(), 7u);
    EXPECT_EQ(Json({"missing", "WM Tom"})["Missing"],
              ordered_json::parse(R"(["MEX 2","MEX 3","MEX 4","MEX 5","MEX 6","MEX 10"])"));
    EXPECT_EQ(Json({"missing", "WM Kopie"})["Missing"].size(), 9u);
    const std::string before = Ok({"list"});
    EXPECT_EQ(Album({"import", theirs, "--as", "WM"}).Status, ExitFailure);
    EXPECT_EQ(Album({"import", theirs, "--as", ""}).Status, ExitFailure);
    EXPECT_EQ(Ok({"list"}), before);
}

TEST_F(AlbumCommandTest, AFileThatIsNotADatabaseIsLeftAlone)
{
    const std::string notes = File("einkauf.txt");
    std::ofstream(notes) << "Milch, Brot, 3 Tüten Bilder\n";
    const std::string before = Contents(notes);
    // One command that reads and one that would write; neither may turn the file into a database
    // by opening it.
    for (const Args& args : std::vector<Args>{{"list"}, {"new", "WM", "--layout", "1-9", "--packet", "3"}}) {
        const TOutcome outcome = Album(args, {}, notes);
        EXPECT_EQ(outcome.Status, ExitFailure);
        EXPECT_NE(outcome.Err.find("einkauf.txt"), std::string::npos) << outcome.Err;
    }
    EXPECT_EQ(Contents(notes), before);
}

// An album kept as its checklist ("001-006 Rusija", one section a line):
// the numbers are the codes, the names head `show` and the lists, stand for
// their sections in packets, friends' lists and `rarity --take`, and may
// change after packets are recorded.
TEST_F(AlbumCommandTest, AChecklistLayoutNamesItsSections)
{
    // 6, 11 and 5 pictures make 22. The numbers jump from 017 to 305, so a code is not a position.
    const std::string checklist = "001-006 Rusija\n007-017 Urugvaj\n305-309 Tko Sve Nedostaje?\n";
    EXPECT_NE(Ok({"new", "WM 2018", "--layout", checklist, "--packet", "3"}).find("22 Bilder"), std::string::npos);
    // A number after a section name is the printed number, not a place in the section: Urugvaj 7
    // is 007, the section's first picture.
    EXPECT_EQ(Json({"packet", "WM 2018", "Rusija", "2", "Urugvaj", "7", "8"}),
              ordered_json::parse(R"({"New":["002","007","008"],"Doubles":[]})"));
    const std::string show = Ok({"show", "WM 2018"});
    // A row of show takes ten pictures, so the 11 of Urugvaj break after 016; a dot stands for a
    // picture not held, 1 for one copy.
    EXPECT_NE(show.find("\nRusija\n001 – 006  ·  1  ·  ·  ·  ·\nUrugvaj\n007 – 016 "), std::string::npos) << show;
    EXPECT_NE(show.find("\nTko Sve Nedostaje?\n305 – 309 "), std::string::npos) << show;
    EXPECT_EQ(Ok({"missing", "WM 2018"}),
              "Fehlen (19):\nRusija: 001, 003-006\nUrugvaj: 009-017\nTko Sve Nedostaje?: 305-309\n");

    // The name is matched without regard to case or to its question mark. 2 lies outside 007 to
    // 017, so Urugvaj 2 is reported as not read instead of taken as 008.
    const ordered_json swap =
        Json({"swap", "WM 2018", "--friend", "-"}, "Biete: Rusija 1, Tko sve nedostaje 305, Urugvaj 2\n");
    EXPECT_EQ(swap["CanGet"], ordered_json::parse(R"(["001","305"])"));
    EXPECT_EQ(swap["NotRead"][0]["Text"], "Urugvaj 2");

    const ordered_json rarity = Json({"rarity", "WM 2018"});
    EXPECT_EQ(rarity["Sections"][2]["Name"], "Tko Sve Nedostaje? (305-309)");
    // The section is found, as the message gives its full name, but a single packet is too little
    // to judge rarity by.
    const TOutcome take = Album({"rarity", "WM 2018", "--take", "tko sve nedostaje"});
    EXPECT_EQ(take.Status, ExitFailure);
    EXPECT_NE(take.Err.find("„Tko Sve Nedostaje? (305-309)“ gibt es noch zu wenige Tüten"), std::string::npos)
        << take.Err;

    // Names are no pictures: they change after packets, and undo brings the old ones back.
    Ok({"settings", "WM 2018", "--layout", "001-006 Russland, 007-017 Uruguay, 305-309"});
    EXPECT_EQ(Ok({"missing", "WM 2018"}), "Fehlen (19):\nRussland: 001, 003-006\nUruguay: 009-017\n305-309\n");
    Ok({"undo", "WM 2018"});
    EXPECT_EQ(Json({"settings", "WM 2018"})["Layout"],
              "001-006 Rusija, 007-017 Urugvaj, 305-309 Tko Sve Nedostaje?");
}

TEST_F(AlbumCommandTest, RarityFoundInPacketsGoesIntoTheLayout)
{
    Ok({"new", "WM", "--layout", "A 1-10, B 1-10", "--packet", "2"});
    // 120 packets in which B turns up about a fifth as often as A.
    for (int i = 0; i < 120; ++i) {
        const std::string first = "A" + std::to_string(i % 10 + 1);
        // i % 6 == 0 holds for 20 of the 120 packets, so there are 20 pictures from B and 220 from
        // A. The shift by 3 keeps the two A codes of a packet apart: i = 8 gives A9 and A2.
        const std::string second = i % 6 == 0 ? "B" + std::to_string(i % 10 + 1) : "A" + std::to_string((i + 3) % 10 + 1);
        Ok({"packet", "WM", first, second});
    }
    const ordered_json rarity = Json({"rarity", "WM", "--take", "b"});
    ASSERT_EQ(rarity["Sections"].size(), 2u);
    EXPECT_LT(rarity["PValue"].get<double>(), 0.001);
    EXPECT_LT(rarity["Sections"][1]["Factor"].get<double>(), 0.5);
    EXPECT_EQ(rarity["Sections"][1]["Verdict"], "seltener");
    EXPECT_EQ(rarity["Sections"][0]["Verdict"], "häufiger");
    EXPECT_LT(rarity["Sections"][1]["AdjustedPValue"].get<double>(), 0.001);
    EXPECT_EQ(rarity["Tests"], 1);  // two sections: one comparison
    const std::string layout = Json({"settings", "WM"})["Layout"];
    EXPECT_NE(layout.find("B 1-10 x0."), std::string::npos) << layout;
    const ordered_json history = Json({"history", "WM"})["Steps"];
    EXPECT_EQ(history.back()["Kind"], "settings");
}

// `rarity --take` finds a section by a name or label that is not ASCII, in
// any case of its name: the factor goes to that section and no other.
TEST_F(AlbumCommandTest, RarityTakesASectionNamedBeyondAscii)
{
    struct TAlbumCase {
        const char* Layout;
        std::vector<std::string> Takes;
        const char* Taken;  // the rare section as the layout writes it, with its factor
    };
    // Names can be given in any case; 2 picks the second section by its place. 0.09 is 20 rare
    // pictures divided by 220 common ones, from the packets below.
    const TAlbumCase albums[] = {
        {"001-010 Österreich\n011-020 Ägypten\n", {"Ägypten", "ägypten", "ÄGYPTEN", "2"}, "011-020 x0.09 Ägypten"},
        {"ÖST 1-10, ÄGY 1-10", {"ÄGY", "Ägy", "ägy"}, "ÄGY 1-10 x0.09"},
    };
    for (const TAlbumCase& a : albums) {
        SCOPED_TRACE(a.Layout);
        // The address difference is the case's index, 0 or 1, and gives each layout its own
        // database, so both can call their album WM.
        const std::string db = Db("rarity-" + std::to_string(&a - albums) + ".db");
        auto run = [&](Args args) {
            const TOutcome outcome = Album(std::move(args), {}, db);
            EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
            return outcome.Out;
        };
        run({"new", "WM", "--layout", a.Layout, "--packet", "2"});
        const bool labels = std::string(a.Layout).find('\n') == std::string::npos;
        // code(1, 3) is ÄGY 3 with labels and 013 without. The highest, 020, fits the four bytes
        // with its closing zero.
        auto code = [&](int section, int n) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%03d", section * 10 + n);
            return labels ? std::string(section == 0 ? "ÖST " : "ÄGY ") + std::to_string(n) : std::string(digits);
        };
        // 120 packets in which the second section turns up about a fifth as often.
        for (int i = 0; i < 120; ++i)
            run({"packet", "WM", code(0, i % 10 + 1), i % 6 == 0 ? code(1, i % 10 + 1) : code(0, (i + 3) % 10 + 1)});
        const std::string before = run({"settings", "WM", "--format", "json"});
        for (const std::string& take : a.Takes) {
            SCOPED_TRACE(take);
            const TOutcome outcome = Album({"rarity", "WM", "--take", take}, {}, db);
            ASSERT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
            const std::string layout = ordered_json::parse(run({"settings", "WM", "--format", "json"}))["Layout"];
            EXPECT_NE(layout.find(a.Taken), std::string::npos) << layout;
            // The layouts have no x of their own, so a single x means that one section got a
            // factor and the other none.
            EXPECT_EQ(std::count(layout.begin(), layout.end(), 'x'), 1) << layout;
            // Each spelling starts from the same settings; without the undo the next one would
            // meet a layout that already has a factor.
            run({"undo", "WM"});
            EXPECT_EQ(run({"settings", "WM", "--format", "json"}), before);
        }
    }
}
