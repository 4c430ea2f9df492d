// The readers of typed codes and pasted lists on any text, in one of a few
// album layouts (picked by the first byte; two with section names): every picture they name is in
// the album, the lists are ascending without repeats, and the lists that
// the writers make of what was read read back to the same sets. The only
// refusal is EPictureTextError, when nothing at all could be read.
#include "core/collection/layout.h"
#include "core/collection/picture_text.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

bool SameCounts(const std::vector<TPictureCount>& a, const std::vector<TPictureCount>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Picture != b[i].Picture || a[i].Count != b[i].Count)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const TAlbumLayout layouts[] = {
        TAlbumLayout::Parse("1-20"),
        TAlbumLayout::Parse("00, FWC 1-29, MEX 1-20"),
        TAlbumLayout::Parse("ITA01-ITA18, GLITZER 1-5 x0.5, Ä 7-9"),
        TAlbumLayout::Parse("00, GER Deutschland 🇩🇪 1-20, MEX 1-20 Mexiko / México, GUI Guinea 1-3, "
                            "GNB Guinea-Bissau 1-3, 1-3 Intro"),
        TAlbumLayout::Parse("001-006 Rusija\n007-010\n011-017 Urugvaj\n305-309 2. Runde\n310-312 Rusija\n"
                            "313-315 Tko Sve Nedostaje?\n316 Suche\n317 🇷🇺"),
    };
    const TAlbumLayout& layout = layouts[data[0] % 5];
    const TListKind unheaded = data[0] & 0x80 ? TListKind::Doubles : TListKind::Missing;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::int32_t count = layout.PictureCount();

    const TTypedPictures typed = ReadTypedPictures(layout, text);
    for (const std::int32_t picture : typed.Pictures)
        FuzzCheck(picture >= 0 && picture < count, "a typed picture is in the album");

    TPastedLists lists;
    try {
        lists = ReadPastedLists(layout, text, unheaded);
    } catch (const EPictureTextError&) {
        return 0;
    }
    for (std::size_t i = 0; i < lists.Missing.size(); ++i) {
        FuzzCheck(lists.Missing[i] >= 0 && lists.Missing[i] < count, "a missing picture is in the album");
        FuzzCheck(i == 0 || lists.Missing[i - 1] < lists.Missing[i], "the missing list ascends without repeats");
    }
    for (std::size_t i = 0; i < lists.Doubles.size(); ++i) {
        const TPictureCount& d = lists.Doubles[i];
        FuzzCheck(d.Picture >= 0 && d.Picture < count && d.Count >= 1, "a double is in the album, at least once");
        FuzzCheck(i == 0 || lists.Doubles[i - 1].Picture < d.Picture, "the doubles ascend without repeats");
    }

    if (!lists.Missing.empty()) {
        const TPastedLists back =
            ReadPastedLists(layout, WriteMissingList(layout, lists.Missing), TListKind::Doubles);
        FuzzCheck(back.Missing == lists.Missing && back.Doubles.empty() && back.NotRead.empty(),
                  "the written missing list reads back to the same set");
    }
    if (!lists.Doubles.empty()) {
        const TPastedLists back =
            ReadPastedLists(layout, WriteDoublesList(layout, lists.Doubles), TListKind::Missing);
        FuzzCheck(SameCounts(back.Doubles, lists.Doubles) && back.Missing.empty() && back.NotRead.empty(),
                  "the written doubles list reads back to the same counts");
    }
    return 0;
}
