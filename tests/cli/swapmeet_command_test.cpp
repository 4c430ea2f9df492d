// The swap meet command in-process: list files and albums of a real
// database in, rings and messages out, the swaps recorded as one undoable
// step per album, refused lists and usage errors.
#include "tests/cli/album_test_support.h"

#include "cli/cli_runner.h"

#include <fstream>

namespace {

class SwapMeetCommandTest : public AlbumCommandTest {
protected:
    std::string WriteList(const std::string& name, const std::string& text) const
    {
        const std::string path = File(name);
        // Binary mode keeps each \n as one byte on Windows too. The stream is a temporary, so it
        // is flushed and closed at the end of this statement, before a command reads the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TOutcome SwapMeet(Args args, const std::string& input = {}) const
    {
        // The subcommand and the database go in front, so a test passes only the options it is
        // about.
        args.insert(args.begin(), {"swapmeet", "--db", Db()});
        return RunCliWithInput(std::move(args), input);
    }

    nlohmann::ordered_json SwapMeetJson(Args args) const
    {
        args.insert(args.end(), {"--format", "json"});
        const TOutcome outcome = SwapMeet(std::move(args));
        // A failed status is reported with the error text but does not stop here, because ASSERT_
        // macros cannot be used in a function that returns a value. Empty output is then parsed as
        // "null", since parsing an empty string would throw and hide the real message.
        EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        return nlohmann::ordered_json::parse(outcome.Out.empty() ? "null" : outcome.Out);
    }
};

// No two of the three can swap directly: Anna has 12 for ben, ben has 40 for Cem, and Cem has 7
// for Anna. So the ring of three moves 3 pictures where pairs alone move 0. The lists also vary
// the words for missing and spare pictures, the case of the name line, a greeting and a "(2x)"
// count.
TEST_F(SwapMeetCommandTest, ThreeListsMakeOneRingNamedByTheirNameLineOrFile)
{
    const std::string anna = WriteList("anna.txt", "Name: Anna\nFehlen: 7\nDoppelte: 12\n");
    // Without a name line the collector is called after the file, here "ben" in lower case, as the
    // ring below expects.
    const std::string ben = WriteList("ben.txt", "Suche: 12\nBiete: 40\n");
    const std::string cem = WriteList("cem.txt", "Hallo!\nname: Cem\nFehlt: 40\nTausche: 7 (2x)\n");
    const auto json = SwapMeetJson({"--layout", "1-50", "--lists", anna, "--lists", ben, "--lists", cem});
    EXPECT_EQ(json["Mode"], "fair");
    EXPECT_EQ(json["Moved"], 3);
    EXPECT_EQ(json["PairsOnlyMoved"], 0);
    EXPECT_EQ(json["LongestRing"], 3);
    const auto ring = nlohmann::ordered_json::parse(
        R"([[{"From":"Anna","To":"ben","Picture":"12"},{"From":"ben","To":"Cem","Picture":"40"},)"
        R"({"From":"Cem","To":"Anna","Picture":"7"}]])");
    EXPECT_EQ(json["Rings"], ring);
    // Participants stand in the order of the --lists options, so index 2 is Cem, who misses only
    // 40 and gets it.
    EXPECT_EQ(json["Participants"][2]["MissingBefore"], 1);
    EXPECT_EQ(json["Participants"][2]["MissingAfter"], 0);
    EXPECT_GT(json["Participants"][2]["PacketsBefore"].get<double>(), 0);
    EXPECT_EQ(json["Participants"][2]["PacketsAfter"], 0.0);

    // The same meet as text: the ring on one line, and for each collector a message to send on,
    // checked here for Cem.
    const TOutcome text = SwapMeet({"--layout", "1-50", "--lists", anna, "--lists", ben, "--lists", cem});
    EXPECT_NE(text.Out.find("  1. Anna → ben: 12, ben → Cem: 40, Cem → Anna: 7\n"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Nachricht an Cem:\nHallo Cem,\nbeim Tauschtreffen gibst du 1 Bild:\n  an Anna: 7\n"
                            "und bekommst 1 Bild:\n  von ben: 40\nDanach ist dein Album voll.\n"),
              std::string::npos)
        << text.Out;
}

TEST_F(SwapMeetCommandTest, AppliesOneUndoableStepPerAlbumAndNothingForLists)
{
    Ok({"new", "Anna", "--layout", "1-20", "--packet", "5"});
    Ok({"new", "Ben", "--layout", "1-20", "--packet", "5"});
    // Anna misses 1 .. 10 and has 11 three times; Ben misses 11 .. 20 and has 1 twice.
    Ok({"add", "Anna", "11", "11", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "--via", "gift"});
    Ok({"add", "Ben", "1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "--via", "gift"});
    const std::string cem = WriteList("cem.txt", "Fehlen: 11\nDoppelte: 2\n");

    const auto json = SwapMeetJson({"--album", "Anna", "--album", "Ben", "--lists", cem, "--apply"});
    // Anna swaps her 11s for Ben's 1 and for Cem's 2; Cem's list is not recorded anywhere.
    EXPECT_EQ(json["Moved"], 4);
    // Only the two albums are named as applied; Cem takes part in the swaps but has no album to
    // write to.
    EXPECT_EQ(json["Applied"], nlohmann::ordered_json::parse(R"(["Anna","Ben"])"));
    // Each album started with 10 missing. Anna got 1 and 2, which leaves 8; Ben got only 11, which
    // leaves 9.
    EXPECT_EQ(Json({"missing", "Anna"})["Missing"].size(), 8u);
    EXPECT_EQ(Json({"missing", "Ben"})["Missing"].size(), 9u);
    // Anna's two swaps form one step, so a single undo takes her from 8 back to 10 missing. Ben's
    // album keeps its own step and stays at 9.
    Ok({"undo", "Anna"});
    EXPECT_EQ(Json({"missing", "Anna"})["Missing"].size(), 10u);
    EXPECT_EQ(Json({"missing", "Ben"})["Missing"].size(), 9u);
}

// Mama offers picture 3, which both lea and tom miss, and nobody has her picture 1, so one picture
// moves and nothing comes back for it. Running the meet once with each child as priority shows
// that the option decides, not the order of the lists.
TEST_F(SwapMeetCommandTest, FamilyModeGivesTheTieToThePriority)
{
    const std::string mama = WriteList("mama.txt", "Fehlen: 1\nDoppelte: 3\n");
    const std::string lea = WriteList("lea.txt", "Fehlen: 3\n");
    const std::string tom = WriteList("tom.txt", "Fehlen: 3\n");
    for (const std::string first : {"lea", "tom"}) {
        const auto json = SwapMeetJson({"--layout", "1-10", "--mode", "family", "--lists", mama, "--lists", lea,
                                        "--lists", tom, "--priority", first});
        EXPECT_EQ(json["Mode"], "family");
        EXPECT_EQ(json["Moved"], 1);
        // In list order lea is participant 1 and tom participant 2; the one named by --priority
        // must hold the single picture.
        EXPECT_EQ(json["Participants"][first == "lea" ? 1 : 2]["Receives"].size(), 1u);
    }
}

TEST_F(SwapMeetCommandTest, RefusesBadInputsWithStatusOne)
{
    Ok({"new", "Anna", "--layout", "1-20", "--packet", "5"});
    Ok({"new", "Welt", "--layout", "1-30", "--packet", "5"});
    const std::string good = WriteList("ben.txt", "Fehlen: 3\n");
    const std::string bad = WriteList("dora.txt", "Name: Dora\nFehlen: 3\nDoppelte: 4, 99\n");
    struct TCase {
        Args Arguments;
        std::string Message;
    };
    // Every case breaks one rule and expects the whole message. The last packet size is 2^32 + 1,
    // which would become a plausible 1 if it were cut to 32 bits, so it has to be refused as too
    // large.
    const TCase cases[] = {
        {{"--layout", "1-20", "--lists", good, "--lists", bad},
         "Liste von Dora, Zeile 3: „99“ ist kein Bild des Albums.\n"},
        {{"--album", "Anna", "--album", "Welt"}, "Das Album „Welt“ hat andere Bilder als „Anna“.\n"},
        {{"--layout", "1-20", "--lists", good, "--lists", good}, "Zwei Sammler heißen „ben“.\n"},
        {{"--layout", "1-20", "--lists", good}, "Zum Tauschtreffen gehören mindestens zwei Sammler.\n"},
        {{"--album", "Anna", "--lists", good, "--priority", "Zoe"}, "--priority: niemand heißt „Zoe“.\n"},
        {{"--album", "Anna", "--lists", good, "--packet", "4294967297"},
         "\"4294967297\" ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647).\n"},
    };
    for (const TCase& c : cases) {
        const TOutcome outcome = SwapMeet(c.Arguments);
        EXPECT_EQ(outcome.Status, ExitFailure);
        EXPECT_EQ(outcome.Err, c.Message);
        EXPECT_EQ(outcome.Out, "");
    }
}

TEST_F(SwapMeetCommandTest, UsageErrorsHaveStatusTwo)
{
    const std::string good = WriteList("ben.txt", "Fehlen: 3\n");
    // These fail on the options themselves: lists without a layout or an album, no options at all,
    // and an unknown mode. They end with ExitUsage, while bad contents in the test above end with
    // ExitFailure.
    for (const Args& args : {Args{"--lists", good}, Args{}, Args{"--layout", "1-9", "--mode", "alle"}}) {
        const TOutcome outcome = SwapMeet(args);
        EXPECT_EQ(outcome.Status, ExitUsage) << outcome.Err;
    }
}

}  // namespace
