/*
 * Works out a swap between two albums, writes it as a German reply and gives a pasted list a mark
 * by which it is known again. ProposeSwap runs Matching once in each direction, then lets Chosen
 * rank both results and cut them to the length of the shorter one. WriteSwapReply relies on Get
 * and Give being equally long. FriendListOrigin is independent of the rest: it normalises a text
 * and hashes what is left.
 */
#include "core/collection/friend_swap.h"

#include "core/collection/picture_list_writer.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace {

// The pictures in both `wanted` and `offered` (each at most once), ascending,
// with the spare copies offered.
std::vector<TPictureCount> Matching(std::int32_t pictureCount, const std::vector<std::int32_t>& wanted,
                                    const std::vector<TPictureCount>& offered)
{
    // One flag for each picture of the album, so that an offer is checked without a search.
    // Indexes outside the album are passed over here and below, as they would reach past the
    // flags.
    std::vector<bool> isWanted(static_cast<std::size_t>(pictureCount), false);
    for (const std::int32_t picture : wanted)
        if (picture >= 0 && picture < pictureCount)
            isWanted[static_cast<std::size_t>(picture)] = true;
    std::vector<TPictureCount> matching;
    for (const TPictureCount& picture : offered) {
        if (picture.Count < 1 || picture.Picture < 0 || picture.Picture >= pictureCount ||
            !isWanted[static_cast<std::size_t>(picture.Picture)])
            continue;
        // With the flag cleared, a second entry for the same picture is skipped and the count of
        // the first one stands.
        isWanted[static_cast<std::size_t>(picture.Picture)] = false;  // once
        matching.push_back(picture);
    }
    std::sort(matching.begin(), matching.end(),
              [](const TPictureCount& a, const TPictureCount& b) { return a.Picture < b.Picture; });
    return matching;
}

std::vector<std::int32_t> PicturesOf(const std::vector<TPictureCount>& pictures)
{
    std::vector<std::int32_t> indexes;
    indexes.reserve(pictures.size());
    for (const TPictureCount& picture : pictures)
        indexes.push_back(picture.Picture);
    return indexes;
}

// The first `count` pictures in the order `before` gives, ascending again.
template <typename Before>
std::vector<std::int32_t> Chosen(std::vector<TPictureCount> pictures, std::size_t count, Before before)
{
    // `pictures` is the function's own copy, so the caller's list keeps its order.
    std::stable_sort(pictures.begin(), pictures.end(), before);
    // Without the minimum, a `count` above the size would fill the list up with default entries.
    pictures.resize(std::min(count, pictures.size()));
    std::vector<std::int32_t> chosen = PicturesOf(pictures);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<TPictureCount> Once(const std::vector<std::int32_t>& pictures)
{
    std::vector<TPictureCount> once;
    for (const std::int32_t picture : pictures)
        once.push_back({picture, 1});
    return once;
}

}  // namespace

TSwapProposal ProposeSwap(const TAlbumLayout& layout, const TSwapSide& mine, const TSwapSide& friends)
{
    const std::vector<TPictureCount> canGet = Matching(layout.PictureCount(), mine.Missing, friends.Doubles);
    const std::vector<TPictureCount> canGive = Matching(layout.PictureCount(), friends.Missing, mine.Doubles);
    TSwapProposal proposal;
    proposal.CanGet = PicturesOf(canGet);
    proposal.CanGive = PicturesOf(canGive);
    // With 5 pictures to get and 3 to give, 3 go each way.
    const std::size_t each = std::min(canGet.size(), canGive.size());
    proposal.Get = Chosen(canGet, each, [&](const TPictureCount& a, const TPictureCount& b) {
        return std::make_tuple(layout.Factor(a.Picture), a.Picture) < std::make_tuple(layout.Factor(b.Picture), b.Picture);
    });
    proposal.Give = Chosen(canGive, each, [](const TPictureCount& a, const TPictureCount& b) {
        // The negated count puts larger stocks first: 3 and 1 spare copies compare as -3 and -1.
        // Equal counts fall back to the album order.
        return std::make_tuple(-a.Count, a.Picture) < std::make_tuple(-b.Count, b.Picture);
    });
    return proposal;
}

std::string WriteSwapReply(const TAlbumLayout& layout, const TSwapProposal& proposal)
{
    // ProposeSwap makes both lists equally long, so they are empty together, and then at least one
    // of CanGet and CanGive is empty and gives the reason.
    if (proposal.Get.empty() || proposal.Give.empty()) {
        std::string reply = "Leider passt gerade kein Tausch zwischen uns.\n";
        if (proposal.CanGet.empty())
            reply += "Von deinen Doppelten fehlt mir keines.\n";
        if (proposal.CanGive.empty())
            reply += "Von meinen Doppelten fehlt dir keines.\n";
        return reply;
    }
    // The first line is a title the friend's reader passes over; "Biete"
    // and "Suche" are headings it reads.
    const std::string count = std::to_string(proposal.Get.size());
    return "Tauschvorschlag: " + count + " gegen " + count + (proposal.Get.size() == 1 ? " Bild\n" : " Bilder\n") +
           WritePictureList(layout, "Biete", Once(proposal.Give)) +
           WritePictureList(layout, "Suche", Once(proposal.Get));
}

std::string FriendListOrigin(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string normal;
    // A blank is only remembered and written before the next kept character of the same line.
    // Blanks at either end of a line thus vanish and runs shrink to one: "  MEX  1 \r\n\r\n2"
    // becomes "MEX 1\n2".
    bool blank = false;  // blanks seen since the last character kept on this line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A no-break space (as a window's text field turns into a space).
        if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            ++i;
            blank = true;
        } else if (c == '\r' || c == '\n') {
            // A line break is added only after a kept character, so "\r\n" counts once and empty
            // lines not at all.
            if (!normal.empty() && normal.back() != '\n')
                normal += '\n';
            blank = false;
        } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            blank = true;
        } else {
            if (blank && !normal.empty() && normal.back() != '\n')
                normal += ' ';
            blank = false;
            normal += c;
        }
    }
    // At most one line break can be left at the end, so removing one is enough.
    if (!normal.empty() && normal.back() == '\n')
        normal.pop_back();
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : normal) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would give another hash on such platforms. The multiplication wraps modulo 2^64, as
        // FNV-1a expects.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static const char* const Digits = "0123456789abcdef";
    std::string origin = "liste:";
    // From the highest four bits to the lowest, 16 digits with leading zeros kept, so every origin
    // has the same length.
    for (int shift = 60; shift >= 0; shift -= 4)
        origin += Digits[(hash >> shift) & 0xF];
    return origin;
}
