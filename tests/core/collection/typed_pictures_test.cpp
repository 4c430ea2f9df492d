#include "core/collection/picture_text.h"
#include "core/collection/step_pictures.h"
#include "tests/core/collection/not_read_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::vector<std::string> codes;
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

struct TTypedCase {
    const char* Layout;
    const char* Text;
    std::vector<std::string> Codes;    // in the order read
    std::vector<std::string> NotRead;  // "line:text"
};

TEST(TypedPictures, ReadsCodesCountsAndRangesInTheOrderTyped)
{
    const std::vector<TTypedCase> cases = {
        {"1-980", "12 45 230 7 88 301 5", {"12", "45", "230", "7", "88", "301", "5"}, {}},
        {"1-980", "12,45;230\n7/88 | 301. 5", {"12", "45", "230", "7", "88", "301", "5"}, {}},
        {"1-980", "12 x2, 5×3 7(2) 9 (2x) 11 2x", {"12", "12", "5", "5", "5", "7", "7", "9", "9", "11", "11"}, {}},
        {"1-980", "2x 12, 3", {"12", "12", "3"}, {}},
        {"1-980", "7-9, 20 – 21, 0012", {"7", "8", "9", "20", "21", "12"}, {}},
        {"1-980", "981, 0, 12a, 979-981, abc 5, 6 x0", {"6"}, {"1:981", "1:0", "1:12a", "1:979-981", "1:abc 5", "1:x0"}},
        {"1-980", "1\n2 Hallo du\n3", {"1", "2", "3"}, {"2:Hallo du"}},
        {"00, FWC 1-29, MEX 1-20", "00 MEX1 mex 2, MEX-3 MEX04 fwc1", {"00", "MEX 1", "MEX 2", "MEX 3", "MEX 4", "FWC 1"}, {}},
        // A bare number takes the label before it on its line, never one of an
        // earlier line; one that the label lacks is an unlabelled picture.
        {"00, FWC 1-29, MEX 1-20", "MEX 1 00 2", {"MEX 1", "00", "MEX 2"}, {}},
        {"00, FWC 1-29, MEX 1-20", "MEX 1, 25", {"MEX 1"}, {"1:25"}},
        {"00, FWC 1-29, MEX 1-20", "MEX: 1, 17, 18\n0 FWC 2-4", {"MEX 1", "MEX 17", "MEX 18", "00", "FWC 2", "FWC 3", "FWC 4"}, {}},
        {"00, FWC 1-29, MEX 1-20", "5, MEX 21, TUR 1, MEX2-FWC4", {}, {"1:5", "1:MEX 21", "1:TUR 1", "1:MEX2-FWC4"}},
        {"TUR 1-20, GER 1-20", "TUR2-5 TUR7-TUR8 🇩🇪 GER 1, 2x GER 5", {"TUR 2", "TUR 3", "TUR 4", "TUR 5", "TUR 7", "TUR 8", "GER 1", "GER 5", "GER 5"}, {}},
        {"ITA01-ITA18", "ita 1, ITA-02, ITA003", {"ITA01", "ITA02", "ITA03"}, {}},
        {"A 1-4, E 1-4, X 1-4", "A1 e 2 x3 X 4", {"A 1", "E 2", "X 3", "X 4"}, {}},
        {"Ä 1-3, ÖST 1-2", "ä1 öst 2 Öst1", {"Ä 1", "ÖST 2", "ÖST 1"}, {}},
        {"1-10", "", {}, {}},
        // A section's name or flag stands for its label; a checklist's name
        // takes only the numbers of its own sections.
        {"GER Deutschland 🇩🇪 1-20, MEX 1-20 Mexiko / México", "Deutschland 15 🇩🇪 16 méxico 2, 3",
         {"GER 15", "GER 16", "MEX 2", "MEX 3"}, {}},
        // A name written in full with its flag is one name, either way round.
        {"ÖST 1-10 Österreich 🇦🇹, ÄGY 1-10 🇪🇬 Ägypten", "🇪🇬 Ägypten 3, ägypten 🇪🇬 4 Österreich 🇦🇹 5 🇦🇹 6",
         {"ÄGY 3", "ÄGY 4", "ÖST 5", "ÖST 6"}, {}},
        {"001-006 Rusija, 007-017 Urugvaj, 018 Guinea, 019-020 Guinea-Bissau",
         "Rusija 2 urugvaj 8, 3 Guinea 18 Guinea Bissau 19 Guinea-Bissau: 20 12",
         {"002", "008", "018", "019", "020"}, {"1:3", "1:12"}},
    };
    for (const TTypedCase& typed : cases) {
        const TAlbumLayout layout = TAlbumLayout::Parse(typed.Layout);
        const TTypedPictures read = ReadTypedPictures(layout, typed.Text);
        EXPECT_EQ(Codes(layout, read.Pictures), typed.Codes) << typed.Text;
        EXPECT_EQ(NotReadTexts(read.NotRead), typed.NotRead) << typed.Text;
    }
}

// A label is a code's first half when typed for a step: one that no
// number follows before the next label or the line's end is not read, so
// that a step never loses a picture silently.
TEST(TypedPictures, ALabelWithoutItsNumberIsNotRead)
{
    const char* const layout = "00, MEX 1-20, KOR 1-20";
    const std::vector<TTypedCase> cases = {
        {layout, "MEX 6 KOR", {"MEX 6"}, {"1:KOR"}},
        {layout, "KOR MEX 6", {"MEX 6"}, {"1:KOR"}},
        {layout, "MEX 6, kor\nMEX", {"MEX 6"}, {"1:kor", "2:MEX"}},
        {layout, "MEX 6 KOR 1 2, mex: 3", {"MEX 6", "KOR 1", "KOR 2", "MEX 3"}, {}},
        {layout, "2xMEX4 KOR-5 00", {"MEX 4", "MEX 4", "KOR 5", "00"}, {}},
    };
    for (const TTypedCase& typed : cases) {
        const TAlbumLayout parsed = TAlbumLayout::Parse(typed.Layout);
        const TTypedPictures read = ReadTypedPictures(parsed, typed.Text);
        EXPECT_EQ(Codes(parsed, read.Pictures), typed.Codes) << typed.Text;
        EXPECT_EQ(NotReadTexts(read.NotRead), typed.NotRead) << typed.Text;
    }
}

TEST(TypedPictures, RefusesMoreCopiesThanAnyStepCouldHold)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-100000");
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "1-100000\n";
    const TTypedPictures read = ReadTypedPictures(layout, text);
    EXPECT_EQ(read.Pictures.size(), 1000000u);
    ASSERT_EQ(read.NotRead.size(), 2u);
    EXPECT_EQ(read.NotRead[0].Line, 11);
    EXPECT_EQ(read.NotRead[0].Text, "1-100000");
}

// A step's text is recorded whole or not at all: one message names what
// stops it, the first five pieces at most, and says nothing was recorded.
TEST(StepPictures, RecordsAllOrRefusesWithOneMessage)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, MEX 1-20");
    EXPECT_EQ(Codes(layout, StepPictures(layout, "2x MEX 3, mex1 00")),
              (std::vector<std::string>{"MEX 3", "MEX 3", "MEX 1", "00"}));
    const struct {
        const char* Text;
        const char* Message;
    } refused[] = {
        {"MEX 1 KOR 2", "Nicht im Album oder nicht lesbar: KOR 2; nichts eingetragen"},
        {"A B C D E F G MEX 1", "Nicht im Album oder nicht lesbar: A B C D E F G; nichts eingetragen"},
        {"21\n22\n23\n24\n25\n26\n27 MEX 1",
         "Nicht im Album oder nicht lesbar: 21, 22, 23, 24, 25 und 2 weitere; nichts eingetragen"},
        {"", "Keine Bildnummern angegeben; nichts eingetragen"},
        {" ,; \n", "Keine Bildnummern angegeben; nichts eingetragen"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Text);
        try {
            StepPictures(layout, c.Text);
            ADD_FAILURE() << "recorded";
        } catch (const EStepPicturesError& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

}  // namespace
