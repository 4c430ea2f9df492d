/*
 * Turns the outcome of a swap meet into one batch of album swaps and hands it to the store in a
 * single call. Beside what each album got and gave goes the number of copies its participant's
 * lists implied, so that the store can compare.
 */
#include "core/store/swap_meet_record.h"

#include <algorithm>

namespace {

// The copies per picture that a participant's lists describe: none for a
// missing picture, one more than the spare copies for a double, else one.
std::vector<std::int32_t> CopiesOf(const TSwapMeetParticipant& participant, std::int32_t pictures)
{
    // With 5 pictures, 1 missing and 3 double with 2 spare, this ends as 1, 0, 1, 3, 1. Numbers
    // outside the album are ignored, and a picture in both lists ends as a double.
    std::vector<std::int32_t> copies(static_cast<std::size_t>(pictures), 1);
    const auto inAlbum = [&](std::int32_t picture) { return picture >= 0 && picture < pictures; };
    for (const std::int32_t picture : participant.Missing) {
        if (inAlbum(picture))
            copies[static_cast<std::size_t>(picture)] = 0;
    }
    for (const TPictureCount& spare : participant.Doubles) {
        if (inAlbum(spare.Picture))
            copies[static_cast<std::size_t>(spare.Picture)] = spare.Count + 1;
    }
    return copies;
}

}  // namespace

std::vector<std::string> RecordSwapMeet(TAlbumStore& store, const TSwapMeetInput& input,
                                        const TSwapMeetResult& result, const std::vector<std::string>& albums)
{
    std::vector<TAlbumSwap> swaps;
    std::vector<std::string> recorded;
    const std::size_t people = std::min({albums.size(), input.Participants.size(), result.Participants.size()});
    for (std::size_t p = 0; p < people; ++p) {
        if (albums[p].empty())
            continue;
        const TSwapMeetOutcome& outcome = result.Participants[p];
        TAlbumSwap swap;
        swap.Album = albums[p];
        for (const TSwapTransfer& t : outcome.Receives)
            swap.Got.push_back(t.Picture);
        for (const TSwapTransfer& t : outcome.Gives)
            swap.Gave.push_back(t.Picture);
        swap.CopiesSeen = CopiesOf(input.Participants[p], input.Layout.PictureCount());
        // A participant without transfers still goes into the batch, but is not named in the
        // returned list.
        if (!swap.Got.empty() || !swap.Gave.empty())
            recorded.push_back(swap.Album);
        swaps.push_back(std::move(swap));
    }
    store.ApplySwaps(swaps);
    return recorded;
}
