#include "core/collection/section_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TNamedCase {
    const char* Text;
    std::optional<std::size_t> Section;
};

// A section picked by what a collector would type for it: labels and
// names beyond ASCII in any case, a name with or without its flag, or the
// section's place; anything else names none.
TEST(SectionNamed, FindsASectionByLabelNameFlagOrPlace)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("ÖST 1-10 Österreich 🇦🇹, ÄGY 1-10 🇪🇬 Ägypten / Egypt, ÉCU 1-5");
    const std::vector<TNamedCase> cases = {
        {"ÄGY", 1}, {"ägy", 1}, {"Ägy", 1}, {"äGY", 1}, {"öst", 0}, {"écu", 2}, {"ÉCU", 2},
        {"Ägypten", 1}, {"ägypten", 1}, {"ÄGYPTEN", 1}, {"Egypt", 1},
        {"🇪🇬", 1}, {"🇪🇬 Ägypten", 1}, {"Ägypten 🇪🇬", 1}, {"Österreich 🇦🇹", 0}, {"🇦🇹 österreich", 0},
        {"1", 0}, {"3", 2},
        {"4", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}, {"ÄG", std::nullopt},
        {"ÄGY 1", std::nullopt}, {"🇩🇪", std::nullopt}, {"Ägypten 🇦🇹", std::nullopt}, {"Ägypten Schweiz", std::nullopt},
    };
    for (const TNamedCase& named : cases)
        EXPECT_EQ(SectionNamed(layout, named.Text), named.Section) << named.Text;
}

TEST(SectionNamed, FindsAChecklistsSectionByItsName)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("001-010 Österreich\n011-020 Ägypten\n021-022 Tko Sve Nedostaje?");
    const std::vector<TNamedCase> cases = {
        {"Ägypten", 1}, {"ägypten", 1}, {"ÖSTERREICH", 0}, {"tko sve nedostaje", 2}, {"2", 1},
        {"011", std::nullopt}, {"Tko", std::nullopt},
    };
    for (const TNamedCase& named : cases)
        EXPECT_EQ(SectionNamed(layout, named.Text), named.Section) << named.Text;
}

}  // namespace
