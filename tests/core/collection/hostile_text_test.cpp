// Pasted and typed texts as large as the readers take, built to be as hard
// as possible: long runs of words that are no codes, each merged into the
// piece before it. The readers' results must still be exact; their speed
// is measured in the reader's benchmark.
#include "core/collection/picture_text.h"
#include "tests/core/collection/not_read_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// `count` words that are no codes, one blank between each.
std::string UnreadableWords(std::size_t count)
{
    std::string words;
    words.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        words += i == 0 ? "" : " ";
        words += static_cast<char>('a' + i % 3 * 2);  // "ace ..." never a label or filler
        words += static_cast<char>('b' + i % 7);
        words += 'q';
    }
    return words;
}

TEST(HostileText, ARunOfUnreadableWordsIsOnePieceAndTheCodesAroundItCount)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-20");
    const std::string words = UnreadableWords(400000);  // 1.6 MB on one line
    const TPastedLists lists = ReadPastedLists(layout, "Fehlen: 1, " + words + ", 2\nDoppelte: 3 " + words);
    EXPECT_EQ(lists.Missing, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(lists.Doubles.size(), 1u);
    EXPECT_EQ(lists.Doubles[0].Picture, 2);
    EXPECT_EQ(NotReadTexts(lists.NotRead), (std::vector<std::string>{"1:" + words, "2:" + words}));

    const TTypedPictures typed = ReadTypedPictures(layout, "4 " + words + ", 5");
    EXPECT_EQ(typed.Pictures, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(NotReadTexts(typed.NotRead), (std::vector<std::string>{"1:" + words}));
}

TEST(HostileText, PiecesApartStayApart)
{
    // A separator or a code between unreadable words ends a piece; a
    // number right after a word belongs to it.
    const TAlbumLayout layout = TAlbumLayout::Parse("1-20");
    const TTypedPictures typed = ReadTypedPictures(layout, "abq acq, adq, 7 aeq 99 afq\nagq");
    EXPECT_EQ(typed.Pictures, (std::vector<std::int32_t>{6}));
    EXPECT_EQ(NotReadTexts(typed.NotRead),
              (std::vector<std::string>{"1:abq acq", "1:adq", "1:aeq 99 afq", "2:agq"}));
}

TEST(HostileText, ALongLineOfCodesInEveryFormIsReadExactly)
{
    // 120,000 codes on one line (about 1 MB): labels in any case, counts
    // before and after their codes, ranges; the doubles add up, each to at
    // most 999.
    const TAlbumLayout layout = TAlbumLayout::Parse("MEX 1-20, ÖST 1-20, TUR 1-900");
    std::vector<std::int32_t> spares(940, 0);
    std::string line = "Doppelte:";
    for (int i = 0; i < 120000; ++i) {
        const int n = i % 20 + 1;
        switch (i % 6) {
        case 0:
            line += " MEX " + std::to_string(n) + " x2,";
            spares[static_cast<std::size_t>(n - 1)] += 2;
            break;
        case 1:
            line += " öst-" + std::to_string(n) + " (3x),";
            spares[static_cast<std::size_t>(19 + n)] += 3;
            break;
        case 2:
            line += " 2x ÖST" + std::to_string(n) + ",";
            spares[static_cast<std::size_t>(19 + n)] += 2;
            break;
        case 3:
            line += " TUR " + std::to_string(i % 899 + 1) + "-" + std::to_string(i % 899 + 2) + ";";
            spares[static_cast<std::size_t>(40 + i % 899)] += 1;
            spares[static_cast<std::size_t>(41 + i % 899)] += 1;
            break;
        case 4:
            line += " Mex" + std::to_string(n) + "×2";
            spares[static_cast<std::size_t>(n - 1)] += 2;
            break;
        default:
            line += " tur " + std::to_string(i % 900 + 1);
            spares[static_cast<std::size_t>(40 + i % 900)] += 1;
            break;
        }
    }
    const TPastedLists lists = ReadPastedLists(layout, "Fehlen: MEX 20, 🇩🇪\n" + line + " MEX 1 x\n");
    EXPECT_EQ(lists.Missing, (std::vector<std::int32_t>{19}));
    std::vector<TPictureCount> expected;
    for (std::size_t i = 0; i < spares.size(); ++i)
        if (spares[i] > 0)
            expected.push_back({static_cast<std::int32_t>(i), std::min(spares[i], 999)});
    ASSERT_EQ(lists.Doubles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lists.Doubles[i].Picture, expected[i].Picture);
        EXPECT_EQ(lists.Doubles[i].Count, expected[i].Count) << "picture " << expected[i].Picture;
    }
    EXPECT_EQ(NotReadTexts(lists.NotRead), (std::vector<std::string>{"2:x"}));
}

}  // namespace
