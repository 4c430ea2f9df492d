/*
 * Checks how an album's layout text becomes numbered pictures and how codes lead back to them.
 * Parsing splits the text into sections, and the pictures are indexed from 0 straight through
 * them; the other tests build on that numbering, looking up codes, ranges and factors by index.
 * Writing the layout out and parsing it again must give the same pictures, factors and names.
 * Texts that break a rule must throw an error that quotes the offending part or states the rule.
 */
#include "core/collection/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllCodes(const TAlbumLayout& layout)
{
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < layout.PictureCount(); ++i)
        codes.push_back(layout.Code(i));
    return codes;
}

TEST(AlbumLayout, NumbersThePicturesInTheOrderOfTheLayout)
{
    // Comma, semicolon and line break all separate sections. The counts 1 + 3 + 2 + 3 give 9
    // pictures, so ITA starts at index 6 and index 5 is MEX2. Codes keep the spelling of the
    // layout: a blank in „FWC 1“, none in „MEX1“, and two digits in „ITA01“.
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-3; MEX1-2\nITA01-ITA03");
    EXPECT_EQ(layout.PictureCount(), 9);
    EXPECT_TRUE(layout.HasLabels());
    EXPECT_EQ(AllCodes(layout), (std::vector<std::string>{"00", "FWC 1", "FWC 2", "FWC 3", "MEX1", "MEX2",
                                                          "ITA01", "ITA02", "ITA03"}));
    ASSERT_EQ(layout.Sections().size(), 4u);
    EXPECT_EQ(layout.Sections()[3].Start, 6);
    EXPECT_EQ(layout.Sections()[3].Width, 2);
    EXPECT_EQ(layout.SectionOf(5).Label, "MEX");
}

TEST(AlbumLayout, PlainAlbumHasNoLabelsAndNoPadding)
{
    // Indexes start at 0 and the numbers here at 1, so 980 is index 979. Leading zeros in a
    // searched code don't matter, but numbers outside the section find nothing.
    const TAlbumLayout layout = TAlbumLayout::Parse("1-980");
    EXPECT_EQ(layout.PictureCount(), 980);
    EXPECT_FALSE(layout.HasLabels());
    EXPECT_EQ(layout.Code(0), "1");
    EXPECT_EQ(layout.Code(979), "980");
    EXPECT_EQ(layout.Find("980"), 979);
    EXPECT_EQ(layout.Find("0980"), 979);
    EXPECT_FALSE(layout.Find("981"));
    EXPECT_FALSE(layout.Find("0"));
}

TEST(AlbumLayout, ReadsFactorsWithPointOrComma)
{
    // A comma is a decimal comma inside a factor and a separator elsewhere: „x0,5,“ holds one of
    // each. In „X 1-3 X2“ the first X is a label and the second opens a factor. Index 12 is
    // GLITZER 3, after the ten plain pictures, and a section without a factor counts as 1. The
    // text comes back in one form, with commas between sections, a small x and a decimal point.
    const TAlbumLayout layout = TAlbumLayout::Parse("1-10, GLITZER 1-5 x0,5, GOLD 1-2 ×0.25; X 1-3 X2");
    ASSERT_EQ(layout.Sections().size(), 4u);
    EXPECT_EQ(layout.Sections()[1].Factor, 0.5);
    EXPECT_EQ(layout.Sections()[2].Factor, 0.25);
    EXPECT_EQ(layout.Sections()[3].Factor, 2);
    EXPECT_EQ(layout.Factor(0), 1);
    EXPECT_EQ(layout.Factor(12), 0.5);
    EXPECT_EQ(layout.Text(), "1-10, GLITZER 1-5 x0.5, GOLD 1-2 x0.25, X 1-3 x2");
}

TEST(AlbumLayout, FindsCodesForgivingly)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-29, MEX 1-20, ÖST 1-5, ITA01-ITA18");
    // 00 takes index 0 and FWC 1 to 29 take 1 to 29, so MEX 1 is 30.
    const std::int32_t mex1 = 30;
    for (const char* code : {"MEX1", "mex 1", "MEX-1", "MEX01", "Mex – 1", "  MEX 001 "})
        EXPECT_EQ(layout.Find(code), mex1) << code;
    // The second argument is the label to assume for a bare number.
    EXPECT_EQ(layout.Find("1", "mex"), mex1);
    EXPECT_EQ(layout.Find("FWC 1", "mex"), 1);  // the code's own label wins
    EXPECT_EQ(layout.Find("öst3"), layout.Find("ÖST 3"));
    EXPECT_EQ(layout.Find("ita 7"), layout.Find("ITA07"));
    // Without a label, 0 matches 00, since codes are compared by number and not by their padding.
    EXPECT_EQ(layout.Find("0"), 0);
    EXPECT_EQ(layout.Find("00"), 0);
    // A bare 1 finds nothing because no section without a label holds it. A range isn't a code,
    // and a number too large for 32 bits must be refused rather than wrap round to some picture.
    for (const char* code : {"1", "MEX", "MEX 21", "TUR 1", "MEX 1a", "", "MEX 1-2", "MEX 99999999999"})
        EXPECT_FALSE(layout.Find(code)) << code;
    EXPECT_TRUE(layout.IsLabel("mex"));
    EXPECT_TRUE(layout.IsLabel("öst"));
    EXPECT_FALSE(layout.IsLabel("me"));
}

TEST(AlbumLayout, CodeAndFindAreInverse)
{
    // The layout mixes padded and unpadded numbers, labels with and without a blank, a lower-case
    // label and a section without one. Each written code must lead back to its own index, so no
    // two pictures may share a code as the search sees it.
    const TAlbumLayout layout =
        TAlbumLayout::Parse("00, FWC 1-29, MEX1-20, ita01-ita18, 1-100, Ä 7-9, BONUS 0008-0012 x0.5");
    for (std::int32_t i = 0; i < layout.PictureCount(); ++i)
        ASSERT_EQ(layout.Find(layout.Code(i)), i) << layout.Code(i);
}

TEST(AlbumLayout, FindsRangesAcrossSectionsOfOneLabel)
{
    // MEX 1-10 has indexes 0 to 9, FWC 10 to 14, and MEX 11-20 goes on at 15. MEX 8 to 12
    // therefore splits into the runs 7 to 9 and 15 to 16, both ends included. A range with a gap
    // is refused as a whole, not cut down to the pictures that exist.
    const TAlbumLayout layout = TAlbumLayout::Parse("MEX 1-10, FWC 1-5, MEX 11-20 x0.5, MEX 30-40");
    const auto runs = layout.FindRange("mex", 8, 12);
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ((*runs)[0].First, 7);
    EXPECT_EQ((*runs)[0].Last, 9);
    EXPECT_EQ((*runs)[1].First, 15);
    EXPECT_EQ((*runs)[1].Last, 16);
    EXPECT_FALSE(layout.FindRange("MEX", 18, 31));  // 21-29 are not in the album
    EXPECT_FALSE(layout.FindRange("MEX", 5, 4));
    EXPECT_FALSE(layout.FindRange("", 1, 2));
    const auto whole = layout.FindRange("FWC", 1, 5);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), 1u);
    EXPECT_EQ((*whole)[0].First, 10);
    EXPECT_EQ((*whole)[0].Last, 14);
}

TEST(AlbumLayout, TextReadsBackToTheSameSections)
{
    for (const char* text : {"1-980", "00, FWC 1-29, MEX 1-20, RSA 1-20", "ITA01-ITA18, ESP1-18 x0.5",
                             "Ü 1, ß 2-3 x100, 0-9", "BONUS 0008-0012 x0.125",
                             // A tiny factor is written without an exponent.
                             "8x0,0000000509900000000000000000000000000000000000000000000000"}) {
        const TAlbumLayout layout = TAlbumLayout::Parse(text);
        const TAlbumLayout again = TAlbumLayout::Parse(layout.Text());
        EXPECT_TRUE(again.SamePictures(layout)) << text;
        EXPECT_EQ(again.Text(), layout.Text()) << text;
        ASSERT_EQ(again.Sections().size(), layout.Sections().size());
        // `SamePictures` ignores factors, so they are compared here, and exactly: the written text
        // must carry enough digits to restore the same double.
        for (std::size_t i = 0; i < layout.Sections().size(); ++i)
            EXPECT_EQ(again.Sections()[i].Factor, layout.Sections()[i].Factor) << text;
    }
}

TEST(AlbumLayout, SamePicturesIgnoresFactorsAndSplitsButNotCodes)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, MEX 1-20");
    // What counts is the list of codes in order: MEX 1-20 may be split in two, but dropping the
    // blank after MEX, writing 0 for 00, moving 00 to the end or adding a picture makes another
    // album.
    EXPECT_TRUE(layout.SamePictures(TAlbumLayout::Parse("00, MEX 1-10 x0.5, MEX 11-20")));
    EXPECT_TRUE(layout.SamePictures(layout.WithFactor(1, 3)));
    EXPECT_FALSE(layout.SamePictures(TAlbumLayout::Parse("00, MEX1-20")));
    EXPECT_FALSE(layout.SamePictures(TAlbumLayout::Parse("0, MEX 1-20")));
    EXPECT_FALSE(layout.SamePictures(TAlbumLayout::Parse("MEX 1-20, 00")));
    EXPECT_FALSE(layout.SamePictures(TAlbumLayout::Parse("00, MEX 1-21")));
}

TEST(AlbumLayout, WithFactorChangesOneSection)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-5, GOLD 1-3");
    // The call returns a changed copy and leaves `layout` as it was. Its first argument is the
    // section's index, not a picture's; index 6 is GOLD 2. A factor must be above 0 and at most
    // 100, and a section that doesn't exist throws a different error type from a bad factor.
    const TAlbumLayout rarer = layout.WithFactor(1, 0.2);
    EXPECT_EQ(rarer.Factor(6), 0.2);
    EXPECT_EQ(layout.Factor(6), 1);
    EXPECT_EQ(rarer.Find("GOLD 2"), 6);
    EXPECT_THROW(layout.WithFactor(1, 0), ELayoutError);
    EXPECT_THROW(layout.WithFactor(1, 100.5), ELayoutError);
    EXPECT_THROW(layout.WithFactor(2, 1), ERangeError);
}

struct TBadLayout {
    const char* Text;
    const char* Named;  // what the message must quote
};

TEST(AlbumLayout, RefusesBadLayoutsNamingThePart)
{
    // Overlaps are found as codes are searched, ignoring case and padding: „mex 20“ clashes with
    // MEX 20, and 0 with 00. The picture limit holds for the whole album, so 60,000 and 40,001 are
    // too many together though each would fit alone.
    const TBadLayout cases[] = {
        {"", "leer"},
        {" , ;\n", "leer"},
        {"1-10, 20-15", "„20-15“"},
        {"1-10, MEX", "„MEX“"},
        {"1-10, MEX 1-?", "„MEX 1-?“"},
        {"ITA01-ESP18", "„ITA01-ESP18“"},
        {"MEX 1-20, mex 20-25", "„mex 20“"},
        {"00, 0-5", "„0“"},
        {"GLITZER 1-50 x0", "„GLITZER 1-50 x0“"},
        {"GLITZER 1-50 x100,5", "„GLITZER 1-50 x100,5“"},
        {"1-100001", "100.000"},
        {"1-60000, A 1-40001", "100.000"},
        {"1-9999999999", "„1-9999999999“"},
        {"1-5a", "„1-5a“"},
        {"1-5 x0.5y", "„1-5 x0.5y“"},
        {"Привет 1-5", "„Привет 1-5“"},
        // Names: one a section, one label a name, no label as a name.
        {"GER Deutsch 1-20 Deutschland", "zwei Namen"},
        {"1-5 x2 x3", "zwei Faktoren"},
        {"1-5 - x2", "„1-5 - x2“ im Album-Layout ist nicht lesbar"},
        {"1-5 x2 -", "„1-5 x2 -“ im Album-Layout ist nicht lesbar"},
        {"1-5 x2 Bonus x3", "zwei Faktoren"},
        {"GER 1-5 Mexiko, MEX 1-5 Mexiko", "„Mexiko“ steht im Album-Layout für Abschnitte mit verschiedenen"},
        {"001-006 Rusija 🇷🇺, MEX 1-5 🇷🇺", "„🇷🇺“ steht"},
        {"MEX 1-5, 6-9 Mex", "„Mex“ ist im Album-Layout auch ein Kürzel"},
        {"1-5 Bad\x01Name", "Steuerzeichen"},
        {"1-5 caf\xE9", "kein UTF-8"},
        {"1-5 Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefghij "
         "Abcdefghij Abcdefghij",
         "mehr als 100 Zeichen"},
    };
    // A text that parses without an error is recorded as a failure and the loop goes on to the
    // next case. The message must contain `Named` and must not end in a full stop.
    for (const TBadLayout& bad : cases) {
        try {
            TAlbumLayout::Parse(bad.Text);
            ADD_FAILURE() << "read: " << bad.Text;
        } catch (const ELayoutError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(bad.Named), std::string::npos) << message;
            EXPECT_NE(message.back(), '.') << message;
        }
    }
}

// A section's name after its numbers (an album's checklist, one section a
// line, its numbers the codes) or between its label and its numbers.
TEST(AlbumLayout, ReadsNamedSectionsAndChecklists)
{
    struct TNamedCase {
        const char* Text;
        std::vector<std::string> Names;
        std::vector<std::string> Codes;  // the first and the last
        std::vector<double> Factors;
        const char* Written;
    };
    // In the third case „10 x 3 2. Runde“ gives factor 3 and the name „2. Runde“, while the x in
    // „11 x“ has no number after it and is the name itself. Dashes before a name are dropped, so
    // „– -5“ leaves „5“, but the one ending „Ende-“ stays. `Written` puts the factor before the
    // name and leaves out a factor of 1.
    const std::vector<TNamedCase> cases = {
        {"001-006 Rusija\n007-017 Urugvaj\r\n018-020 Bosna i Hercegovina\n305-309 Tko Sve Nedostaje?\n",
         {"Rusija", "Urugvaj", "Bosna i Hercegovina", "Tko Sve Nedostaje?"}, {"001", "309"}, {1, 1, 1, 1},
         "001-006 Rusija, 007-017 Urugvaj, 018-020 Bosna i Hercegovina, 305-309 Tko Sve Nedostaje?"},
        {"00, GER Deutschland 🇩🇪 1-20; MEX 1-20 x0,5 Mexiko / México 🇲🇽",
         {"", "Deutschland 🇩🇪", "Mexiko / México 🇲🇽"}, {"00", "MEX 20"}, {1, 1, 0.5},
         "00, GER 1-20 Deutschland 🇩🇪, MEX 1-20 x0.5 Mexiko / México 🇲🇽"},
        // A factor after the name; blanks in a name become one; `x` that
        // opens no factor opens a name.
        {"1-5 Bonus  Runde\t x2, 6 - 9   Xhosa, 10 x 3 2. Runde, 11 x, 12 x1 – -5, 13-14 - Ende-",
         {"Bonus Runde", "Xhosa", "2. Runde", "x", "5", "Ende-"}, {"1", "14"}, {2, 1, 3, 1, 1, 1},
         "1-5 x2 Bonus Runde, 6-9 Xhosa, 10 x3 2. Runde, 11 x, 12 5, 13-14 Ende-"},
        // Layouts without names read as they always did.
        {"8x0,5, GLITZER 1-50 x0.5, X 1-3 X2", {"", "", ""}, {"8", "X 3"}, {0.5, 0.5, 2},
         "8 x0.5, GLITZER 1-50 x0.5, X 1-3 x2"},
    };
    for (const TNamedCase& named : cases) {
        SCOPED_TRACE(named.Text);
        const TAlbumLayout layout = TAlbumLayout::Parse(named.Text);
        std::vector<std::string> names;
        std::vector<double> factors;
        for (const TLayoutSection& section : layout.Sections()) {
            names.push_back(section.Name);
            factors.push_back(section.Factor);
        }
        EXPECT_EQ(names, named.Names);
        EXPECT_EQ(factors, named.Factors);
        EXPECT_EQ(layout.Code(0), named.Codes[0]);
        EXPECT_EQ(layout.Code(layout.PictureCount() - 1), named.Codes[1]);
        EXPECT_EQ(layout.Text(), named.Written);
        // The written form must be stable: parsed and written again, it gives the same text, names
        // included.
        const TAlbumLayout again = TAlbumLayout::Parse(layout.Text());
        EXPECT_EQ(again.Text(), named.Written);
        EXPECT_TRUE(again.SamePictures(layout));
    }
    // A name never changes the pictures: renaming is no new layout.
    EXPECT_TRUE(TAlbumLayout::Parse("001-006 Rusija, 007-017").SamePictures(TAlbumLayout::Parse("001-017")));
}

TEST(AlbumLayout, TakesAFullAlbumOfTheLargestSize)
{
    // 60,000 and 40,000 pictures reach the limit exactly, which is still allowed, and the last one
    // has index 99,999.
    const TAlbumLayout layout = TAlbumLayout::Parse("1-60000, A 1-40000");
    EXPECT_EQ(layout.PictureCount(), MaxAlbumPictures);
    EXPECT_EQ(layout.Find("A 40000"), MaxAlbumPictures - 1);
}

}  // namespace
