// Pasted and typed texts as large as the readers take, built to be as hard
// as possible: long runs of words that are no codes, each merged into the
// piece before it. The readers' results must still be exact; their speed
// is measured in the reader's benchmark.
#include "core/collection/picture_text.h"
#include "tests/core/collection/not_read_texts.h"

#include <gtest/gtest.h>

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

}  // namespace
