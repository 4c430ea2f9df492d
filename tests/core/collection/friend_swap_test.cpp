/*
 * Checks the way from two pasted lists to a swap and on to the reply sent to the friend. Both
 * sides' texts go through the list reader, the proposal is worked out from the two results, and
 * its pictures are compared as codes. The reply is then read back with the same reader, so writer
 * and reader have to agree on headings and ranges. The last test stands apart: it pins which
 * changes to a list's text alter its origin and which don't.
 */
#include "core/collection/friend_swap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const Album = "1-20, GOLD 1-4 x0.5";

std::vector<std::string> Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::vector<std::string> codes;
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

// Text that can't be read fails the test here, so a typo in a case isn't mistaken for a wrong
// proposal.
TSwapSide Side(const TAlbumLayout& layout, const char* lists)
{
    const TPastedLists read = ReadPastedLists(layout, lists);
    EXPECT_TRUE(read.NotRead.empty()) << lists;
    return {read.Missing, read.Doubles};
}

// `CanGet` and `CanGive` are everything that would fit, while `Get` and `Give` are the equal-sized
// choice from them.
struct TSwapCase {
    const char* Mine;
    const char* Friends;
    std::vector<std::string> CanGet, CanGive, Get, Give;
};

// Worked by hand: the friend can give 1, 2, 3 and GOLD 2, and misses 10,
// 11 and 12 of my doubles; three each way, GOLD 2 first as the rarest, and
// of mine the ones with the most spare copies first.
TEST(FriendSwap, ProposesAsManyEachWayRarestAndMostSpareFirst)
{
    const TAlbumLayout layout = TAlbumLayout::Parse(Album);
    // In the second case three pictures can come and five can go, so 10 (3x), 12 (2x) and 15 (2x)
    // are given and the single copies of 11 and 13 stay. The chosen pictures are listed in album
    // order, not in the order of choice. In the third case nothing can be given, so nothing is
    // taken either, though 1 still shows in `CanGet`.
    const std::vector<TSwapCase> cases = {
        {"Fehlen: 1, 2, 3, GOLD 1, GOLD 2\nDoppelte: 10 (3x), 11, 12 (2x), 14",
         "Fehlen: 10-13, 15\nDoppelte: 1, 2, 3, 19, GOLD 2",
         {"1", "2", "3", "GOLD 2"}, {"10", "11", "12"}, {"1", "2", "GOLD 2"}, {"10", "11", "12"}},
        {"Fehlen: 1, 2, 3, GOLD 1, GOLD 2\nDoppelte: 10 (3x), 11, 12 (2x), 13, 15 (2x)",
         "Fehlen: 10-13, 15\nDoppelte: 2, 3, 19, GOLD 2",
         {"2", "3", "GOLD 2"}, {"10", "11", "12", "13", "15"}, {"2", "3", "GOLD 2"}, {"10", "12", "15"}},
        {"Fehlen: 1\nDoppelte: 5", "Fehlen: 6\nDoppelte: 1", {"1"}, {}, {}, {}},
    };
    for (const TSwapCase& swap : cases) {
        SCOPED_TRACE(swap.Friends);
        const TSwapProposal proposal = ProposeSwap(layout, Side(layout, swap.Mine), Side(layout, swap.Friends));
        EXPECT_EQ(Codes(layout, proposal.CanGet), swap.CanGet);
        EXPECT_EQ(Codes(layout, proposal.CanGive), swap.CanGive);
        EXPECT_EQ(Codes(layout, proposal.Get), swap.Get);
        EXPECT_EQ(Codes(layout, proposal.Give), swap.Give);
    }
}

TEST(FriendSwap, ReplyIsReadByTheFriendsReader)
{
    const TAlbumLayout layout = TAlbumLayout::Parse(Album);
    const TSwapProposal proposal =
        ProposeSwap(layout, Side(layout, "Fehlen: 1, 2, 3, GOLD 1, GOLD 2\nDoppelte: 10 (3x), 11, 12 (2x), 14"),
                    Side(layout, "Fehlen: 10-13, 15\nDoppelte: 1, 2, 3, 19, GOLD 2"));
    const std::string reply = WriteSwapReply(layout, proposal);
    EXPECT_EQ(reply,
              "Tauschvorschlag: 3 gegen 3 Bilder\n"
              "Biete (3):\n"
              "10-12\n"
              "Suche (3):\n"
              "1, 2\n"
              "GOLD: 2\n");
    // Read back, the pictures under „Suche“ are the missing ones and those under „Biete“ the
    // doubles, seen from the sender's side.
    const TPastedLists read = ReadPastedLists(layout, reply);
    EXPECT_EQ(read.Missing, proposal.Get);
    // The doubles carry counts and `Give` doesn't, so only the pictures are compared; the size
    // check must stop the test first, or the loop could index past the end of `Give`.
    ASSERT_EQ(read.Doubles.size(), proposal.Give.size());
    for (std::size_t i = 0; i < read.Doubles.size(); ++i)
        EXPECT_EQ(read.Doubles[i].Picture, proposal.Give[i]);
    EXPECT_TRUE(read.NotRead.empty());
}

TEST(FriendSwap, ReplySaysWhyNoSwapFits)
{
    const TAlbumLayout layout = TAlbumLayout::Parse(Album);
    // The friend has my missing 1, but my only double is 5 and the friend needs 6. The reply names
    // that empty side as the reason.
    const TSwapProposal proposal =
        ProposeSwap(layout, Side(layout, "Fehlen: 1\nDoppelte: 5"), Side(layout, "Fehlen: 6\nDoppelte: 1"));
    EXPECT_EQ(WriteSwapReply(layout, proposal),
              "Leider passt gerade kein Tausch zwischen uns.\nVon meinen Doppelten fehlt dir keines.\n");
}

}  // namespace

// The same list as a messenger, a file or the clipboard hands it over has
// one origin; any change to what it says makes another.
TEST(FriendListOrigin, IgnoresOnlyHowTheTextWasCarried)
{
    const std::string list = "Fehlen: MEX 1, 5\nDoppelte: FWC 7 (2x)\n";
    const std::string origin = FriendListOrigin(list);
    EXPECT_EQ(origin.rfind("liste:", 0), 0u);
    EXPECT_EQ(origin.size(), 6u + 16u);
    // A byte order mark, line ends of any form, blank lines around the list and the width or kind
    // of blanks don't count. The literal is split before the 7 because the hex escape would
    // otherwise swallow that digit.
    for (const std::string& same : {std::string("\xEF\xBB\xBF") + list, std::string("Fehlen: MEX 1, 5\r\nDoppelte: FWC 7 (2x)"),
                                   std::string("\n\n  Fehlen:\tMEX 1,   5 \r\r\nDoppelte: FWC\xC2\xA0" "7 (2x)\n\n")})
        EXPECT_EQ(FriendListOrigin(same), origin) << same;
    // Line order and upper or lower case do count. So does a blank that is missing altogether:
    // runs of blanks shrink to one, but „1,5“ is not the same as „1, 5“.
    for (const std::string& other : {std::string("Fehlen: MEX 1, 6\nDoppelte: FWC 7 (2x)\n"),
                                    std::string("Doppelte: FWC 7 (2x)\nFehlen: MEX 1, 5\n"),
                                    std::string("fehlen: MEX 1, 5\nDoppelte: FWC 7 (2x)\n"),
                                    std::string("Fehlen: MEX 1,5\nDoppelte: FWC 7 (2x)\n"), std::string()})
        EXPECT_NE(FriendListOrigin(other), origin) << other;
}
