// The steps a collector rarely means, run in-process on real database
// files: a packet shorter than the album's, a label without its number,
// the same friend's list applied twice, and giving away the last (glued)
// copy of a picture.
#include "tests/cli/album_test_support.h"

#include <tuple>

namespace {

const std::string Layout = "00, MEX 1-10";

}  // namespace

// Doubles go first: a gift that leaves at least one copy of every picture
// is recorded; one that takes a picture's last copy is refused without
// --last, naming the pictures, and with it is recorded.
TEST_F(AlbumCommandTest, GivingTheLastCopyNeedsLast)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "5"});
    // 00 once, MEX 1 twice, MEX 2 three times.
    Ok({"add", "WM", "00", "MEX 1", "MEX 1", "MEX 2", "MEX 2", "MEX 2"});
    const auto copies = [this] {
        const nlohmann::ordered_json shown = Json({"show", "WM"});
        std::vector<int> counts;
        for (const auto& picture : shown["Pictures"])
            counts.push_back(picture["Copies"].get<int>());
        counts.resize(3);
        return counts;
    };
    const std::vector<std::tuple<Args, std::string>> cases = {
        {{"MEX 1"}, ""},                       // a double
        {{"MEX 2", "MEX 2"}, ""},              // both doubles of one picture
        {{"00"}, "00 ist nur einmal da"},      // the glued one
        {{"MEX 1", "MEX 1"}, "MEX 1 ist nur einmal da"},  // the double, then the glued one
        {{"MEX 2 x3", "00"}, "MEX 2, 00 sind nur einmal da"},
    };
    for (const auto& [codes, refusal] : cases) {
        const std::vector<int> before = copies();
        Args give{"give", "WM"};
        give.insert(give.end(), codes.begin(), codes.end());
        const TOutcome outcome = Album(give);
        if (refusal.empty()) {
            EXPECT_EQ(outcome.Status, ExitSuccess) << codes[0] << ": " << outcome.Err;
            EXPECT_NE(copies(), before) << codes[0];
            Ok({"undo", "WM"});
            continue;
        }
        EXPECT_EQ(outcome.Status, ExitFailure) << codes[0];
        EXPECT_NE(outcome.Err.find(refusal), std::string::npos) << outcome.Err;
        EXPECT_NE(outcome.Err.find("--last"), std::string::npos) << outcome.Err;
        EXPECT_EQ(copies(), before) << codes[0];
        give.push_back("--last");
        Ok(give);
        EXPECT_NE(copies(), before) << codes[0];
        Ok({"undo", "WM"});
    }
    EXPECT_EQ(copies(), (std::vector<int>{1, 2, 3}));
}

// A friend's list once applied is stale: the same text again (as a
// messenger, a file or the clipboard may hand it over) is refused unless
// --again, as long as a swap from it is in effect; another list is not.
TEST_F(AlbumCommandTest, TheSameFriendsListIsAppliedOnceUnlessAgain)
{
    Ok({"new", "WM", "--layout", Layout, "--packet", "5"});
    Ok({"add", "WM", "MEX 1", "MEX 1", "MEX 1"});  // two to spare
    // One of MEX 1 for one of MEX 6-8: two swaps could follow from it.
    const std::string list = "Fehlen: MEX 1\nDoppelte: MEX 6, MEX 7, MEX 8\n";
    const auto apply = [this](const std::string& text, bool again = false) {
        Args args{"swap", "WM", "--friend", "-", "--apply"};
        if (again)
            args.push_back("--again");
        return Album(args, text);
    };
    const auto copies = [this] { return Ok({"show", "WM", "--format", "json"}); };

    Ok({"swap", "WM", "--friend", "-", "--apply"}, list);
    const std::string once = copies();
    for (const std::string& same : {list, std::string("\xEF\xBB\xBF") + list,
                                    std::string("Fehlen: MEX 1\r\nDoppelte: MEX 6, MEX 7, MEX 8\r\n"),
                                    std::string("\n  Fehlen:  MEX 1 \n\n\tDoppelte: MEX 6,  MEX 7, MEX 8")}) {
        const TOutcome outcome = apply(same);
        EXPECT_EQ(outcome.Status, ExitFailure) << same;
        EXPECT_NE(outcome.Err.find("schon eingetragen (Schritt 3 vom"), std::string::npos) << outcome.Err;
        EXPECT_NE(outcome.Err.find("--again"), std::string::npos) << outcome.Err;
        EXPECT_EQ(copies(), once);
    }
    // Reading it without --apply still proposes.
    EXPECT_EQ(Ok({"swap", "WM", "--friend", "-"}, list).find("schon"), std::string::npos);

    EXPECT_EQ(apply(list, true).Status, ExitSuccess);  // a second swap took place
    EXPECT_NE(copies(), once);
    Ok({"undo", "WM"});
    EXPECT_EQ(apply(list).Status, ExitFailure);  // the first one is still in effect
    Ok({"undo", "WM"});
    Ok({"redo", "WM"});
    EXPECT_EQ(apply(list).Status, ExitFailure);  // in effect again, by a redo
    Ok({"undo", "WM"});
    EXPECT_EQ(apply(list).Status, ExitSuccess);  // undone: the list is fresh
    // A friend's next list is another text.
    EXPECT_EQ(apply("Fehlen: MEX 1\nDoppelte: MEX 7, MEX 8\n").Status, ExitSuccess);
    EXPECT_EQ(Album({"swap", "WM", "--friend", "-", "--again"}, list).Status, ExitUsage);
}

// Fewer codes than a packet holds are refused with a hint unless
// --partial; a label typed without its number is refused even then.
TEST_F(AlbumCommandTest, AShortPacketNeedsPartialAndALabelNeedsItsNumber)
{
    Ok({"new", "WM", "--layout", "00, MEX 1-10, KOR 1-10", "--packet", "3"});
    const std::vector<std::tuple<Args, std::string>> cases = {
        {{"MEX 1", "MEX 2", "00"}, ""},
        {{"MEX 1", "MEX 2"}, "Die Tüte hat nur 2 von 3 Bildern; nichts eingetragen"},
        {{"MEX 1", "MEX 2", "--partial"}, ""},
        {{"MEX 6 KOR", "MEX 7"}, "Nicht im Album oder nicht lesbar: KOR"},
        {{"MEX 6 KOR", "--partial"}, "Nicht im Album oder nicht lesbar: KOR"},
        {{"MEX 6", "KOR", "MEX 7", "MEX 8"}, "Nicht im Album oder nicht lesbar: KOR"},
        {{"MEX 6 KOR 1", "MEX 7"}, ""},
    };
    for (const auto& [codes, refusal] : cases) {
        const std::string before = Ok({"history", "WM", "--format", "json"});
        Args packet{"packet", "WM"};
        packet.insert(packet.end(), codes.begin(), codes.end());
        const TOutcome outcome = Album(packet);
        if (refusal.empty()) {
            EXPECT_EQ(outcome.Status, ExitSuccess) << codes[0] << ": " << outcome.Err;
            continue;
        }
        EXPECT_EQ(outcome.Status, ExitFailure) << codes[0];
        EXPECT_NE(outcome.Err.find(refusal), std::string::npos) << outcome.Err;
        EXPECT_EQ(Ok({"history", "WM", "--format", "json"}), before) << codes[0];
    }
    EXPECT_NE(Album({"packet", "WM", "00"}).Err.find("mit --partial eintragen"), std::string::npos);
    EXPECT_EQ(Json({"list"})[0]["Packets"], 3);
}

// Against other collectors a torn packet counts as the pictures it held:
// four pictures, a packet of two and a torn one of one picture; the third
// different picture beats half of the collectors, not 1/6 as after two
// full packets.
TEST_F(AlbumCommandTest, TheForecastComparesATornPacketByItsPictures)
{
    Ok({"new", "Klein", "--layout", "1-4", "--packet", "2"});
    Ok({"packet", "Klein", "1", "2"});
    Ok({"packet", "Klein", "3", "--partial"});
    const nlohmann::ordered_json track = Json({"forecast", "Klein", "--seed", "1"})["OnTrack"];
    EXPECT_EQ(track["Packets"], 2);
    EXPECT_EQ(track["Distinct"], 3);
    EXPECT_NEAR(track["ShareBehind"].get<double>(), 0.5, 1e-12);
}
