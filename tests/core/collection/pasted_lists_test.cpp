/*
 * Runs pasted texts and the program's own JSON through ReadPastedLists and compares the missing
 * pictures, the doubles, the unread pieces and the notes with tables of expected values. The
 * writers are checked the other way: first against exact text, then by reading back what they
 * wrote. Pictures travel as indexes into a parsed TAlbumLayout, so an index has a meaning just for
 * the layout it came from, and Codes turns indexes into printed codes for the tables. The reader's
 * lists come back in album order, not in the order of the text, and the expected lists must be
 * written that way.
 */
#include "core/collection/picture_text.h"
#include "tests/core/collection/not_read_texts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// "MEX 1" for a missing picture, "MEX 1 x2" for a double with two spares.
std::vector<std::string> Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    // Keeps the order of the list, so comparing the result checks the order of the pictures as
    // well as which ones they are.
    std::vector<std::string> codes;
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

// Count holds the spare copies. One spare gets no suffix, so {MEX 7, 1} becomes "MEX 7" and {MEX
// 7, 2} becomes "MEX 7 x2"; a wrong count of 0 would still show, as " x0".
std::vector<std::string> Codes(const TAlbumLayout& layout, const std::vector<TPictureCount>& pictures)
{
    std::vector<std::string> codes;
    for (const TPictureCount& picture : pictures)
        codes.push_back(layout.Code(picture.Picture) +
                        (picture.Count == 1 ? "" : " x" + std::to_string(picture.Count)));
    return codes;
}

// One text with the album it is read for. Notes are not part of the case, so a row here does not
// show whether the reader remarked on something.
struct TPastedCase {
    const char* Name;
    const char* Layout;
    const char* Text;
    // Codes as the layout prints them, in album order: "ita 1" in a text is expected as "ITA01",
    // and ARG 5 named before GER 3 is expected after it.
    std::vector<std::string> Missing;
    std::vector<std::string> Doubles;
    std::vector<std::string> NotRead;
    // The list that takes pictures standing before or without a heading. The default lets most
    // rows leave it out; with Doubles, "3 5 (3x)" gives the doubles 3 and 5 x3 and nothing
    // missing.
    TListKind Unheaded = TListKind::Missing;
};

// Each case's text read in its layout gives its lists and its unread pieces.
void ExpectReadAsShown(const std::vector<TPastedCase>& cases)
{
    for (const TPastedCase& pasted : cases) {
        // Puts the row's name into each failure below, which would otherwise point at the same
        // lines for all rows of the tables that share this helper.
        SCOPED_TRACE(pasted.Name);
        const TAlbumLayout layout = TAlbumLayout::Parse(pasted.Layout);
        const TPastedLists lists = ReadPastedLists(layout, pasted.Text, pasted.Unheaded);
        // EXPECT rather than ASSERT, so a wrong missing list does not hide what happened to the
        // doubles and the unread pieces.
        EXPECT_EQ(Codes(layout, lists.Missing), pasted.Missing);
        EXPECT_EQ(Codes(layout, lists.Doubles), pasted.Doubles);
        EXPECT_EQ(NotReadTexts(lists.NotRead), pasted.NotRead);
    }
}

// 120 pictures: 00, 19 of FWC and five sections of 20. The order of the sections sets the order of
// the expected lists, so MEX 9 stands before BRA 4 even when the text names BRA first.
const char* const WorldCup = "00, FWC 1-19, MEX 1-20, GER 1-20, BRA 1-20, ARG 1-20, ESP 1-20";

TEST(PastedLists, ReadsTheTextsCollectorsSend)
{
    const std::vector<TPastedCase> cases = {
        {"WhatsApp message with emoji and flags", WorldCup,
         "Hallo zusammen 👋\n"
         "❌ *Suche (6):*\n"
         "🇲🇽 MEX 1, 4-6\n"
         "🇩🇪 GER 12 🙏\n"
         "\n"
         "✅ *Biete:*\n"
         "FWC 3 x2, MEX 7 (2) 🔥 GER 1, 2x GER 5\n"
         "Melde dich einfach! 😊\n",
         {"MEX 1", "MEX 4", "MEX 5", "MEX 6", "GER 12"},
         {"FWC 3 x2", "MEX 7 x2", "GER 1", "GER 5 x2"},
         {"8:Melde dich einfach"}},
        {"forum post", WorldCup,
         "Fehlliste (Stand Mai):\n"
         "00; FWC1; FWC2; FWC3\n"
         "BRA: 2, 3, 17 – 19\n"
         "Tauschliste:\n"
         "ARG-1, ARG-2, ARG-2, ESP 20 [3x]\n",
         {"00", "FWC 1", "FWC 2", "FWC 3", "BRA 2", "BRA 3", "BRA 17", "BRA 18", "BRA 19"},
         {"ARG 1", "ARG 2 x2", "ESP 20 x3"},
         {}},
        {"tracker app export with a title line", WorldCup,
         "Panini FIFA World Cup 2026 - List\n"
         "Missing (4)\n"
         "MEX1, MEX2, MEX3, ESP10\n"
         "Duplicates (2)\n"
         "GER5 x2\n",
         {"MEX 1", "MEX 2", "MEX 3", "ESP 10"},
         {"GER 5 x2"},
         {}},
        {"Spanish", WorldCup,
         "Me faltan:\nARG 1-3, esp 7\nRepetidas:\nBRA 4 (2), MEX 9\n",
         {"ARG 1", "ARG 2", "ARG 3", "ESP 7"},
         {"MEX 9", "BRA 4 x2"},
         {}},
        {"Portuguese", WorldCup,
         "Faltam: BRA 1, BRA 2\nRepetidos: ARG 5\nTroco GER 3\nObrigado!\n",
         {"BRA 1", "BRA 2"},
         {"GER 3", "ARG 5"},
         {"4:Obrigado"}},
        {"English", "1-980",
         "Need: 1, 4, 7-9\nSwaps: 12 x2, 980\n",
         {"1", "4", "7", "8", "9"},
         {"12 x2", "980"},
         {}},
        {"inline headings and a count on a code in a plain album", "1-980",
         "Suche 1 5 7; Biete 2, 3, 10\n12x2 2x 13\n", {"1", "5", "7"}, {"2", "3", "10", "12 x2", "13 x2"}, {}},
        {"plain album without headings", "1-980", "3 5 7\n9-11, 990\n", {"3", "5", "7", "9", "10", "11"}, {}, {"2:990"}},
        {"plain doubles without headings", "1-980", "3 5 (3x)", {}, {"3", "5 x3"}, {}, TListKind::Doubles},
        {"zero-padded codes", "ITA01-ITA18, ESP01-ESP18",
         "Suche ita 1, ITA03-05\nDoppel: esp2 ESP-02 ESP018\n",
         {"ITA01", "ITA03", "ITA04", "ITA05"},
         {"ESP02 x2", "ESP18"},
         {}},
        {"headings in other words and counts before the colon", "1-100",
         "Das suche ich noch: 5\nFehlen 87: 6\nI need 7\nBiete zum Tausch (2 Stück): 8, 9\n",
         {"5", "6", "7"},
         {"8", "9"},
         {}},
        {"a code the album lacks under a heading", "00, FWC 1-19",
         "Fehlen (2):\n00, FWC 20, 2\nDoppelte (0):\n",
         {"00", "FWC 2"},
         {},
         {"2:FWC 20"}},
    };
    ExpectReadAsShown(cases);
}

// "line:words" for every note, for comparing with the start of each
// expected note.
struct TNotedCase {
    const char* Name;
    const char* Text;
    std::vector<std::string> Missing;
    std::vector<std::string> Doubles;
    std::vector<std::string> NotRead;
    std::vector<std::string> Notes;  // "line:" and the note's first words
};

// A heading for what the friend owns ends the list before it, and its pictures are just counted in
// a note: "MEX 3-5, GER 1" makes 4. "Tengo repetidas" is nevertheless a doubles heading. In "MEX 1
// x2 x3, 4x" the first count belongs to MEX 1, while x3 and 4x find no code and are reported. Four
// messenger headers give one note, the first quoted and "3 weitere".
TEST(PastedLists, ReadsWhatFriendsHaveInlineHeadingsCountsOnCodesAndChats)
{
    const std::vector<TNotedCase> cases = {
        {"what the friend has is added to no list", "Need: MEX 1, 2\nGot: MEX 3-5, GER 1\nSwaps: GER 7\n",
         {"MEX 1", "MEX 2"}, {"GER 7"}, {}, {"2:„Got“ nennt 4 Bilder, die schon da sind"}},
        {"German, Spanish and Portuguese owned headings", "Suche: 00\nHab schon: FWC 1\nHabe 2x GER 2\n"
         "Tengo: GER 3\nTenho MEX 9\nTengo repetidas: MEX 10\n",
         {"00"}, {"MEX 10"}, {},
         {"2:„Hab schon“ nennt 1 Bild", "3:„Habe“ nennt 1 Bild", "4:„Tengo“", "5:„Tenho“"}},
        {"headings inline on one line", "Suche MEX 1 5 7; Biete MEX 2, 3, 10\n",
         {"MEX 1", "MEX 5", "MEX 7"}, {"MEX 2", "MEX 3", "MEX 10"}, {}, {}},
        {"inline headings with colons and an owned one between", "Fehlen: 00, FWC 2 Have: FWC 3 Doppelte: FWC 4\n",
         {"00", "FWC 2"}, {"FWC 4"}, {}, {"1:„Have“ nennt 1 Bild"}},
        {"counts written onto codes", "Doppelte: MEX 3x2, MEX4x2, 2xGER5, GER6×3, 2xMEX 7\n",
         {}, {"MEX 3 x2", "MEX 4 x2", "MEX 7 x2", "GER 5 x2", "GER 6 x3"}, {}, {}},
        {"a count that finds no code is reported", "Doppelte: MEX 1 x2 x3, 4x\n",
         {}, {"MEX 1 x2"}, {"1:x3", "1:4x"}, {}},
        {"messenger headers told once, their messages read",
         "[17.12.26, 18:04] Anna: Suche MEX 1, 2\n"
         "[17.12.26, 18:05] Anna: Biete GER 12\n"
         "17.12.26, 18:06 - Ben: GER 13\n"
         "12/17/26, 6:07 PM - Anna joined\n",
         {"MEX 1", "MEX 2"}, {"GER 12", "GER 13"}, {},
         {"1:Kopfzeile des Messengers übergangen: „[17.12.26, 18:04] Anna: “ und 3 weitere"}},
        {"no heading at all", "MEX 1, 2\nGER 3\n", {"MEX 1", "MEX 2", "GER 3"}, {}, {},
         {"1:Keine Überschrift wie „Fehlen:“ oder „Doppelte:“: alles als fehlende Bilder gelesen"}},
        {"codes before the first heading", "MEX 1\nBiete: MEX 2\n", {"MEX 1"}, {"MEX 2"}, {},
         {"1:Vor der ersten Überschrift: als fehlende Bilder gelesen"}},
        {"a title with a number is passed over with a note", "Panini WM 2026 - Liste\nFehlen: 00\n", {"00"}, {}, {},
         {"1:Als Titel übergangen: „Panini WM 2026 - Liste“"}},
    };
    // Shared by all rows, so their expected codes run 00, FWC, MEX, GER whatever order the text
    // has.
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-19, MEX 1-20, GER 1-20");
    for (const TNotedCase& pasted : cases) {
        SCOPED_TRACE(pasted.Name);
        // No list is named for pictures without a heading, so they count as missing; the rows with
        // such pictures expect a note that says so.
        const TPastedLists lists = ReadPastedLists(layout, pasted.Text);
        EXPECT_EQ(Codes(layout, lists.Missing), pasted.Missing);
        EXPECT_EQ(Codes(layout, lists.Doubles), pasted.Doubles);
        EXPECT_EQ(NotReadTexts(lists.NotRead), pasted.NotRead);
        // Must stop the test on a mismatch: the loop below uses one index for both vectors and
        // would run past the end of the shorter expected one.
        ASSERT_EQ(lists.Notes.size(), pasted.Notes.size());
        for (std::size_t i = 0; i < lists.Notes.size(); ++i) {
            const std::string note = std::to_string(lists.Notes[i].Line) + ":" + lists.Notes[i].Text;
            // Compares just as many bytes as the expected text has, so "4:„Tengo“" accepts any
            // ending of that note. The whole note is printed on failure.
            EXPECT_EQ(note.substr(0, std::string(pasted.Notes[i]).size()), pasted.Notes[i]) << note;
        }
    }
}

// A friend's list that names sections by their names or flags, and one of
// an album kept as a checklist ("001-006 Rusija", its numbers the codes).
TEST(PastedLists, ReadsSectionsByTheirNamesAndFlags)
{
    // Guinea is also the beginning of Guinea-Bissau, and both sections have numbers 1-3. Taking
    // the shorter name for "Guinea Bissau 3" would therefore give the wrong code GUI 3 instead of
    // an unread piece.
    const char* const countries = "00, GER Deutschland 🇩🇪 1-20, MEX 1-20 Mexiko / México 🇲🇽, GUI Guinea 1-3, "
                                  "GNB Guinea-Bissau 1-3";
    // The numbers themselves are the codes here, and a name admits just the numbers of its own
    // section. In "Urugvaj 8 18" the 8 is 008, within 007-017, but 18 belongs to the next section
    // and is reported as "4:18".
    const char* const checklist = "001-006 Rusija\n007-017 Urugvaj\n018-020 Bosna i Hercegovina\n"
                                  "305-309 Tko Sve Nedostaje?\n";
    const std::vector<TPastedCase> cases = {
        {"names and flags for labels", countries,
         "Suche: Deutschland 15, 🇩🇪 16, deutschland: 3-4\nBiete 🇲🇽 2 (2x), México 3, Guinea-Bissau 2\n",
         {"GER 3", "GER 4", "GER 15", "GER 16"}, {"MEX 2 x2", "MEX 3", "GNB 2"}, {}},
        {"a first line that opens with a name is no title", countries, "Deutschland 15\nGuinea 1, Guinea Bissau 3",
         {"GER 15", "GUI 1", "GNB 3"}, {}, {}},
        {"a name right after a heading without a colon", countries, "Suche Deutschland 1 Biete Mexiko 2",
         {"GER 1"}, {"MEX 2"}, {}},
        {"a flag the album does not name is decoration", countries, "Suche: 🇫🇷 GER 1", {"GER 1"}, {}, {}},
        {"a checklist's names, each for its own numbers", checklist,
         "Fehlen:\nRusija: 002, 3\nTko sve nedostaje 306-307\nBosna i Hercegovina 19, Urugvaj 8 18\n",
         {"002", "003", "008", "019", "306", "307"}, {}, {"4:18"}},
        {"a checklist's numbers without names", checklist, "Suche 1, 2, 305\nBiete 17 x2", {"001", "002", "305"},
         {"017 x2"}, {}},
    };
    ExpectReadAsShown(cases);
}

// A text with neither a readable picture nor a heading throws instead of giving empty lists.
// Numbers beyond the album, such as 981 for 1-980, do not count as readable.
TEST(PastedLists, RefusesATextWithNothingReadable)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-980");
    for (const char* text : {"", "\n\n", "Hallo, wie geht's?\nBis bald", "981, 1000", "😀🇩🇪"}) {
        try {
            ReadPastedLists(layout, text);
            // Reached when nothing was thrown; it records the failure and lets the loop go on to
            // the next text.
            ADD_FAILURE() << "read: " << text;
        } catch (const EPictureTextError& error) {
            EXPECT_NE(std::string(error.what()).find("kein lesbares Bild"), std::string::npos);
        }
    }
    // A heading alone is an empty list, not an error.
    const TPastedLists empty = ReadPastedLists(layout, "Fehlen (0):\n");
    // The 0 in brackets is the heading's count: it becomes neither a picture nor an unread piece.
    EXPECT_TRUE(empty.Missing.empty());
    EXPECT_TRUE(empty.NotRead.empty());
}

TEST(PictureListWriter, WritesListsAsCollectorsSendThem)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-5, MEX1-20, ita01-ita18");
    // The code must exist in the layout, as the result of Find is dereferenced unchecked. Spelling
    // may differ from the layout's: "ita 2" finds ita02.
    const auto at = [&](const char* code) { return *layout.Find(code); };
    // The pictures are passed out of order to show that the writer sorts them by album order.
    // Three neighbours become a range (17-19), and padded numbers keep their zeros (02-04).
    EXPECT_EQ(WriteMissingList(layout, {at("MEX 19"), at("00"), at("MEX 1"), at("MEX 17"), at("MEX 18"),
                                        at("ita 2"), at("ita 3"), at("ita 4"), at("FWC 1"), at("FWC 3")}),
              "Fehlen (10):\n"
              "00\n"
              "FWC: 1, 3\n"
              "MEX: 1, 17-19\n"
              "ita: 02-04\n");
    // The heading counts spare copies, not pictures: six pictures, one of them with two spares,
    // make 7. A picture with a count stands alone and splits the run, hence "1, 2 (2x), 3-5"
    // instead of 1-5.
    EXPECT_EQ(WriteDoublesList(layout, {{at("MEX 1"), 1}, {at("MEX 2"), 2}, {at("MEX 3"), 1}, {at("MEX 4"), 1},
                                        {at("MEX 5"), 1}, {at("FWC 5"), 1}}),
              "Doppelte (7):\n"
              "FWC: 5\n"
              "MEX: 1, 2 (2x), 3-5\n");
    EXPECT_EQ(WriteMissingList(layout, {}), "Fehlen (0):\n");
    EXPECT_EQ(WriteDoublesList(layout, {}), "Doppelte (0):\n");

    const TAlbumLayout plain = TAlbumLayout::Parse("1-980");
    // Indexes start at 0, so 0 is picture 1 and 979 is picture 980. Two neighbours stay "1, 2"; a
    // range needs three.
    EXPECT_EQ(WriteMissingList(plain, {0, 1, 3, 4, 5, 979}), "Fehlen (6):\n1, 2, 4-6, 980\n");
}

// In a checklist each named section heads its own line; sections without
// a name, or with one that would not read back, share the line of numbers.
TEST(PictureListWriter, HeadsAChecklistsLinesWithItsNames)
{
    // "2. Runde" opens with a number and "Suche" is a heading word, so neither can head a line
    // that reads back. Rusija names two sections, whose pictures share one line: 002-004 from the
    // first and 311 from the second.
    const TAlbumLayout layout =
        TAlbumLayout::Parse("00, 001-006 Rusija\n007-010\n011-017 Urugvaj\n305-309 2. Runde\n310-312 Rusija\n"
                            "313-315 Tko Sve Nedostaje?\n316 Suche");
    const auto at = [&](const char* code) { return *layout.Find(code); };
    EXPECT_EQ(WriteMissingList(layout, {at("002"), at("003"), at("004"), at("008"), at("00"), at("306"), at("311"),
                                        at("313"), at("316")}),
              "Fehlen (9):\n"
              "00, 008, 306, 316\n"
              "Rusija: 002-004, 311\n"
              "Tko Sve Nedostaje?: 313\n");
    EXPECT_EQ(WriteDoublesList(layout, {{at("012"), 2}}), "Doppelte (2):\nUrugvaj: 012 (2x)\n");
    // A labelled album keeps one line a label.
    const TAlbumLayout countries = TAlbumLayout::Parse("GER Deutschland 1-20, 1-5 Intro");
    // Index 20 is the first picture after GER's twenty. GER's line is headed by its label and not
    // by Deutschland, while the section without a label uses its name.
    EXPECT_EQ(WriteMissingList(countries, {0, 20}), "Fehlen (2):\nGER: 1\nIntro: 1\n");
}

TEST(PictureListWriter, BreaksRangesAtSectionsAndGroupsOneLabelOnOneLine)
{
    // Indexes 0-2 are MEX 1-3, 3-4 are FWC 1-2 and 5-7 are MEX 4-6. The numbers of the two MEX
    // parts follow on, but the range must not join across the sections: "1-3, 4-6", not "1-6".
    const TAlbumLayout layout = TAlbumLayout::Parse("MEX 1-3, FWC 1-2, MEX 4-6 x0.5");
    std::vector<std::int32_t> all;
    for (std::int32_t i = 0; i < layout.PictureCount(); ++i)
        all.push_back(i);
    EXPECT_EQ(WriteMissingList(layout, all), "Fehlen (8):\nMEX: 1-3, 4-6\nFWC: 1, 2\n");
}

// Random missing and doubles lists over several layouts: what the writers
// write, the reader reads back to the same sets.
TEST(PictureListWriter, ListsReadBackToTheSameSets)
{
    // Chosen for what could be misread: X as a label beside x as a count sign, padded next to
    // unpadded numbers, a label or name used by two sections, and names that look like a heading
    // or a number.
    const char* const layouts[] = {"1-980", WorldCup, "ITA01-ITA18, ESP1-18 x0.5, 00, Ä 1-9",
                                   "MEX 1-10, FWC 1-5, MEX 11-20, X 1-4, E 1-3", "0-9, 10-30, GOLD 0007-0012",
                                   "00, 001-006 Rusija\n007-010\n011-017 Urugvaj\n305-309 2. Runde\n"
                                   "310-312 Rusija\n313-315 Tko Sve Nedostaje?\n316 Suche\n317-319 🇷🇺",
                                   "00, GER Deutschland 🇩🇪 1-20, MEX 1-20 x0.5 Mexiko, 1-5 Intro, X 1-3 Xhosa"};
    // The fixed seed makes a failure repeatable. One generator serves all layouts in turn, so
    // adding or changing a layout also changes the lists drawn for those after it.
    std::mt19937 random(20260611);
    for (const char* text : layouts) {
        const TAlbumLayout layout = TAlbumLayout::Parse(text);
        for (int round = 0; round < 40; ++round) {
            // Every fourth round misses about nine pictures in ten, which gives long ranges; the
            // other rounds give scattered numbers and short runs.
            std::bernoulli_distribution missingOdds(round % 4 == 0 ? 0.9 : 0.3);
            std::bernoulli_distribution doubleOdds(0.3);
            // Even rounds give each double one spare, so doubles too can form ranges; odd rounds
            // mix in counts up to 4, which split them.
            std::uniform_int_distribution<std::int32_t> spare(1, round % 2 == 0 ? 1 : 4);
            std::vector<std::int32_t> missing;
            std::vector<TPictureCount> doubles;
            for (std::int32_t i = 0; i < layout.PictureCount(); ++i) {
                // A picture goes into at most one of the lists, and going through the indexes
                // upwards leaves both in album order, as the comparison with the reader's result
                // needs.
                if (missingOdds(random))
                    missing.push_back(i);
                else if (doubleOdds(random))
                    doubles.push_back({i, spare(random)});
            }
            const std::string written = WriteMissingList(layout, missing) + WriteDoublesList(layout, doubles);
            // Pictures without a heading go to the doubles here, so if the reader missed the
            // "Fehlen" heading, the missing pictures would land in the wrong list and the test
            // would fail.
            const TPastedLists read = ReadPastedLists(layout, written, TListKind::Doubles);
            ASSERT_EQ(read.Missing, missing) << text << "\n" << written;
            ASSERT_EQ(Codes(layout, read.Doubles), Codes(layout, doubles)) << text << "\n" << written;
            ASSERT_TRUE(read.NotRead.empty()) << text << "\n" << written;
        }
    }
}

}  // namespace

// A picture named again adds its copies, but never past the 999 that a
// count can say: the list written from it reads back the same.
TEST(PastedLists, RepeatedDoublesAddUpToWhatAListCanSay)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-10");
    // Picture 3 comes to 600 + 700 = 1300 copies and is held at 999; picture 4 keeps its 2.
    const TPastedLists lists = ReadPastedLists(layout, "Doppelte:\n3 (600x)\n3 (700x), 4 (2x)\n");
    ASSERT_EQ(lists.Doubles.size(), 2u);
    EXPECT_EQ(lists.Doubles[0].Count, 999);
    // Missing is named as the list for pictures without a heading, so an overlooked "Doppelte"
    // heading would leave the doubles empty instead of passing unnoticed.
    const TPastedLists back = ReadPastedLists(layout, WriteDoublesList(layout, lists.Doubles), TListKind::Missing);
    ASSERT_EQ(back.Doubles.size(), 2u);
    EXPECT_EQ(back.Doubles[0].Count, 999);
    EXPECT_EQ(back.Doubles[1].Count, 2);
    EXPECT_TRUE(back.NotRead.empty());
}

// The program's own JSON lists and exports, read as a friend's file.
TEST(PastedLists, ReadsTheProgramsOwnJson)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, MEX 1-5");
    struct TJsonCase {
        const char* Name;
        const char* Text;
        std::vector<std::string> Missing;
        std::vector<std::string> Doubles;
        std::vector<std::string> NotRead;
    };
    // Copies owned become spares by taking one off: 3 copies are x2, and 0 copies are a missing
    // picture. In the export, MEX 2 and MEX 6 are in its layout but not among its copies, so both
    // are missing; this album ends at MEX 5, so MEX 6 is reported. Its line is given as 1 although
    // the layout stands on the fifth line. A byte order mark and two objects in a row are
    // accepted.
    const std::vector<TJsonCase> cases = {
        {"missing", R"({"Album":"WM","Missing":["MEX 4","MEX 5"]})", {"MEX 4", "MEX 5"}, {}, {}},
        {"doubles", "\xEF\xBB\xBF" R"({"Album":"WM","Doubles":[{"Code":"MEX 2","Spare":1},{"Code":"00","Spare":3}]})",
         {}, {"00 x3", "MEX 2"}, {}},
        {"missing and doubles appended to one file",
         "{\"Album\":\"WM\",\"Missing\":[\"MEX 4\",\"MEX 9\"]}\n{\"Album\":\"WM\",\"Doubles\":[{\"Code\":\"MEX 2\",\"Spare\":1}]}\n",
         {"MEX 4"}, {"MEX 2"}, {"1:MEX 9"}},
        {"the grid", R"({"Album":"WM","Pictures":[{"Code":"00","Copies":0},{"Code":"MEX 1","Copies":3}]})",
         {"00"}, {"MEX 1 x2"}, {}},
        {"an export, indented, with a code this album lacks",
         "{\n \"format\": \"sammelbilder-album\",\n \"version\": 1,\n \"name\": \"WM\",\n"
         " \"layout\": \"00, MEX 1-6\",\n \"copies\": {\"00\": 1, \"MEX 1\": 2, \"MEX 3\": 1, \"MEX 4\": 1, \"MEX 5\": 4}\n}\n",
         {"MEX 2"}, {"MEX 1", "MEX 5 x3"}, {"1:MEX 6"}},
    };
    for (const TJsonCase& json : cases) {
        SCOPED_TRACE(json.Name);
        const TPastedLists lists = ReadPastedLists(layout, json.Text);
        EXPECT_EQ(Codes(layout, lists.Missing), json.Missing);
        EXPECT_EQ(Codes(layout, lists.Doubles), json.Doubles);
        EXPECT_EQ(NotReadTexts(lists.NotRead), json.NotRead);
        // Guards the access to Notes[0] below.
        ASSERT_FALSE(lists.Notes.empty());
        // rfind with position 0 matches at the very start or not at all, so this checks how the
        // note begins and leaves its ending open.
        EXPECT_EQ(lists.Notes[0].Text.rfind("Als JSON von Sammelbilder gelesen", 0), 0u);
    }
    // An object without lists, one cut off, one of another format and one followed by an array are
    // refused whole. Three of them hold codes or numbers, yet they are not read as plain text
    // instead.
    for (const char* text : {"{\"Album\":\"WM\"}", "{\"Missing\":[\"MEX 1\"", "{\"format\":\"other\",\"layout\":\"1-5\",\"copies\":{}}",
                             "{\"Missing\":[\"MEX 1\"]} [1]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadPastedLists(layout, text), EPictureTextError);
    }
}
