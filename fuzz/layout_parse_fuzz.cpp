// TAlbumLayout::Parse on any text: it reads a layout or refuses it with
// ELayoutError, never anything else; a layout it reads has at most
// MaxAlbumPictures pictures, reads back from its Text() to the same
// sections, and finds every code it writes as the same picture.
#include "core/collection/layout.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TAlbumLayout layout;
    try {
        layout = TAlbumLayout::Parse(text);
    } catch (const ELayoutError&) {
        return 0;
    }
    const std::int32_t count = layout.PictureCount();
    FuzzCheck(count >= 1 && count <= MaxAlbumPictures, "a layout has 1 to MaxAlbumPictures pictures");

    const TAlbumLayout again = TAlbumLayout::Parse(layout.Text());
    FuzzCheck(again.Sections().size() == layout.Sections().size(), "Text() reads back to as many sections");
    for (std::size_t i = 0; i < layout.Sections().size(); ++i) {
        const TLayoutSection& a = layout.Sections()[i];
        const TLayoutSection& b = again.Sections()[i];
        FuzzCheck(a.Label == b.Label && a.SpaceAfterLabel == b.SpaceAfterLabel && a.First == b.First
                      && a.Last == b.Last && a.Width == b.Width && a.Factor == b.Factor
                      && a.Start == b.Start && a.Name == b.Name,
                  "Text() reads back to the same sections");
    }

    // The first and last pictures of every section, and some between.
    const std::int32_t step = std::max<std::int32_t>(1, count / 64);
    for (std::int32_t index = 0; index < count; index += step) {
        const auto found = layout.Find(layout.Code(index));
        FuzzCheck(found && *found == index, "every code is found as its own picture");
    }
    for (const TLayoutSection& section : layout.Sections()) {
        for (const std::int32_t index : {section.Start, section.Start + section.Count() - 1}) {
            const auto found = layout.Find(layout.Code(index));
            FuzzCheck(found && *found == index, "every code is found as its own picture");
        }
    }
    return 0;
}
