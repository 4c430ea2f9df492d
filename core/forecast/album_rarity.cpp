/*
 * Counts how many opened pictures fall into each section of an album and hands the counts, with
 * the number of packets, to the rarity test. Duplicates count each time they were drawn.
 */
#include "core/forecast/album_rarity.h"

#include "core/collection/section_names.h"

std::vector<TRaritySectionInput> RaritySections(const TAlbumLayout& layout,
                                                const std::vector<std::vector<std::int32_t>>& packets)
{
    std::vector<TRaritySectionInput> sections;
    for (const TLayoutSection& section : layout.Sections())
        sections.push_back({SectionName(layout, section), section.Count(), 0});
    for (const auto& packet : packets) {
        for (const std::int32_t picture : packet) {
            const TLayoutSection& section = layout.SectionOf(picture);
            // The distance between addresses is the section's index, so SectionOf must return a
            // reference into the very array that Sections() exposes, and `sections` must keep its
            // order.
            ++sections[static_cast<std::size_t>(&section - layout.Sections().data())].Drawn;
        }
    }
    return sections;
}

TRarityReport TestAlbumRarity(const TAlbumLayout& layout, const std::vector<std::vector<std::int32_t>>& packets)
{
    return TestRarity(RaritySections(layout, packets), static_cast<std::int64_t>(packets.size()));
}
