#include "core/swapmeet/meet_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TListCase {
    const char* Text;
    std::string Name;
    std::vector<std::int32_t> Missing;
    std::vector<std::int32_t> Doubles;  // one entry per spare copy
};

std::vector<std::int32_t> Spares(const std::vector<TPictureCount>& doubles)
{
    std::vector<std::int32_t> spares;
    for (const TPictureCount& d : doubles)
        spares.insert(spares.end(), static_cast<std::size_t>(d.Count), d.Picture);
    return spares;
}

// A list names its collector by a "Name:" line wherever it stands; without
// one the name the list came with (its file, the name typed) holds.
TEST(ListParticipant, TakesTheNameFromTheListsNameLine)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-20");
    const std::vector<TListCase> cases = {
        {"Fehlen: 1, 2\nDoppelte: 3", "datei", {0, 1}, {2}},
        {"Name: Anna\nFehlen: 7\nDoppelte: 12 (2x)", "Anna", {6}, {11, 11}},
        {"Fehlen: 7\n  NAME:   Jürgen  \r\nDoppelte: 12", "Jürgen", {6}, {11}},
        {"name: Ben\nName: Cem\nFehlen: 7", "Ben", {6}, {}},
        {"Name:\nFehlen: 7", "datei", {6}, {}},
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TSwapMeetParticipant p = ListParticipant(layout, "datei", c.Text);
        EXPECT_EQ(p.Name, c.Name);
        EXPECT_EQ(p.Missing, c.Missing);
        EXPECT_EQ(Spares(p.Doubles), c.Doubles);
    }
}

// A refused list is named as the collector would know it; its lines keep
// their numbers with the "Name:" line passed over.
TEST(ListParticipant, RefusesAListReadInPartOrABadName)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-20");
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"Name: Dora\nFehlen: 3\nDoppelte: 4, 99", "Liste von Dora, Zeile 3: „99“ ist kein Bild des Albums"},
        {"Fehlen: 3\nDoppelte: 99", "Liste von datei, Zeile 2: „99“ ist kein Bild des Albums"},
        {"Name: Tab\tName\nFehlen: 3", "Liste von datei: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ListParticipant(layout, "datei", c.Text);
            ADD_FAILURE() << "not refused";
        } catch (const ESwapMeetError& error) {
            EXPECT_EQ(error.Message().rfind(c.Message, 0), 0u) << error.Message();
        }
    }
}

}  // namespace
