/*
 * Checks the names given to the sections of a parsed album layout and the counts of drawn pictures
 * per section. Both tests start from a layout string; the second also turns picture codes into the
 * layout's numbers to build packets. Results are compared by position, so sections must keep the
 * layout's order.
 */
#include "core/collection/section_names.h"
#include "core/forecast/album_rarity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AlbumRarity, NamesEachSectionByItsRange)
{
    const struct {
        const char* Layout;
        // A repeated prefix is dropped from the range's end, and a caption moves before its range:
        // "007 Guinea" gives "Guinea (007)".
        std::vector<std::string> Names;
    } cases[] = {
        {"00, MEX 1-20, X 1", {"00", "MEX 1-20", "X 1"}},
        {"ITA01-ITA18, 1-5", {"ITA01-18", "1-5"}},
        {"001-006 Rusija, 007 Guinea, 008-010", {"Rusija (001-006)", "Guinea (007)", "008-010"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Layout);
        const TAlbumLayout layout = TAlbumLayout::Parse(c.Layout);
        std::vector<std::string> names;
        for (const TLayoutSection& section : layout.Sections())
            names.push_back(SectionName(layout, section));
        EXPECT_EQ(names, c.Names);
    }
}

// Each picture found counts for its own section, a double in one packet
// twice; sections without any keep their place with none.
TEST(AlbumRarity, CountsThePicturesOfEachSectionInThePackets)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("00, MEX 1-4, KOR 1-4");
    const auto code = [&](const char* text) { return layout.Find(text).value(); };
    const std::vector<std::vector<std::int32_t>> packets = {
        {code("MEX 1"), code("MEX 1"), code("KOR 4")},
        {code("MEX 4")},
    };
    const std::vector<TRaritySectionInput> sections = RaritySections(layout, packets);
    // Stops here on a wrong count, as the indexing below would run past the end.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].Name, "00");
    EXPECT_EQ(sections[0].Drawn, 0);
    EXPECT_EQ(sections[1].Name, "MEX 1-4");
    EXPECT_EQ(sections[1].Pictures, 4);
    // Two from the first packet and one from the second.
    EXPECT_EQ(sections[1].Drawn, 3);
    EXPECT_EQ(sections[2].Drawn, 1);
    const TRarityReport report = TestAlbumRarity(layout, packets);
    EXPECT_EQ(report.Packets, 2);
    // The sections' counts added up: 0 + 3 + 1.
    EXPECT_EQ(report.Drawn, 4);
}

}  // namespace
