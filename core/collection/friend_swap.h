// A swap with one friend, worked out from both albums: what each can
// give the other, and a fair proposal of as many pictures each way.
#pragma once

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One side of a swap: the pictures missing and the spare copies of doubles.
struct TSwapSide {
    std::vector<std::int32_t> Missing;   // ascending
    std::vector<TPictureCount> Doubles;  // ascending; Count = spare copies
};

struct TSwapProposal {
    std::vector<std::int32_t> CanGet;   // the friend's doubles that I miss, ascending
    std::vector<std::int32_t> CanGive;  // my doubles that the friend misses, ascending
    // The fair proposal: min(|CanGet|, |CanGive|) pictures each way.
    // Get takes the rarest first (lowest factor), then album order; Give
    // takes the pictures with the most spare copies first, then album order.
    // Both are written back in ascending order.
    std::vector<std::int32_t> Get;
    std::vector<std::int32_t> Give;
};

TSwapProposal ProposeSwap(const TAlbumLayout& layout, const TSwapSide& mine, const TSwapSide& friends);

// The reply to send the friend, in German: what I would give and what I
// would like in return, as lists their reader understands.
std::string WriteSwapReply(const TAlbumLayout& layout, const TSwapProposal& proposal);

// Which list a swap was read from, so that the same list is not applied
// twice: "liste:" and 16 hex digits of a 64-bit hash (FNV-1a) of the text
// normalised as a copy from a messenger, a file or the clipboard may
// change it: line breaks of any kind, blanks around and within lines
// (runs become one; a no-break space is a blank), empty lines and a byte order mark do not count;
// letters, digits and punctuation do, case included. Not a secret: two
// different lists share one by chance about once in 2^64.
std::string FriendListOrigin(std::string_view text);
