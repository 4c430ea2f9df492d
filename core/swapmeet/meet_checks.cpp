/*
 * Refuses an input by throwing at the first rule it breaks, so one message comes out even where
 * several things are wrong. The number of participants is checked first, then each participant in
 * input order: name, missing pictures, doubles and packet size. Later steps rely on earlier ones:
 * the messages about lists start with a name known not to be empty, and the search for a picture
 * that is in both lists needs a missing list already found sorted.
 */
#include "core/swapmeet/meet_checks.h"

#include <algorithm>
#include <set>

namespace {

std::string Quoted(const std::string& name) { return "„" + name + "“"; }

void CheckPicture(const TSwapMeetInput& input, const TSwapMeetParticipant& participant, std::int32_t picture,
                  std::int32_t previous)
{
    const std::int32_t album = input.Layout.PictureCount();
    // The range comes first, so that Code is asked only for pictures of the album. Pictures count
    // from 0, and the message adds 1.
    if (picture < 0 || picture >= album)
        throw ESwapMeetError(participant.Name + ": Bild Nummer " + std::to_string(picture + 1) +
                             " gibt es im Album nicht");
    // One comparison finds both faults: after a 7, a second 7 and a 4 are refused alike.
    if (picture <= previous)
        throw ESwapMeetError(participant.Name + ": Bild " + input.Layout.Code(picture) +
                             " steht nicht in Albumreihenfolge oder doppelt in der Liste");
}

void CheckParticipant(const TSwapMeetInput& input, const TSwapMeetParticipant& participant)
{
    std::int32_t previous = -1;
    for (const std::int32_t picture : participant.Missing) {
        CheckPicture(input, participant, picture, previous);
        previous = picture;
    }
    // Doubles are a list of their own and may start below the last missing picture.
    previous = -1;
    for (const TPictureCount& double_ : participant.Doubles) {
        CheckPicture(input, participant, double_.Picture, previous);
        previous = double_.Picture;
        if (double_.Count < 1)
            throw ESwapMeetError(participant.Name + ": Bild " + input.Layout.Code(double_.Picture) +
                                 " hat keine Ersatzkopie");
        if (std::binary_search(participant.Missing.begin(), participant.Missing.end(), double_.Picture))
            throw ESwapMeetError(participant.Name + ": Bild " + input.Layout.Code(double_.Picture) +
                                 " steht bei den fehlenden und bei den doppelten");
    }
    if (participant.PacketSize < 1 || participant.PacketSize > input.Layout.PictureCount())
        throw ESwapMeetError(participant.Name + ": eine Tüte muss 1 bis " +
                             std::to_string(input.Layout.PictureCount()) + " Bilder haben");
}

}  // namespace

void CheckSwapMeetInput(const TSwapMeetInput& input)
{
    const std::size_t count = input.Participants.size();
    if (count < MinSwapMeetParticipants)
        throw ESwapMeetError("Zum Tauschtreffen gehören mindestens zwei Sammler");
    if (count > MaxSwapMeetParticipants)
        throw ESwapMeetError("Zum Tauschtreffen gehören höchstens " + std::to_string(MaxSwapMeetParticipants) +
                             " Sammler");
    std::set<std::string> names;
    for (const TSwapMeetParticipant& participant : input.Participants) {
        if (participant.Name.empty())
            throw ESwapMeetError("Ein Sammler hat keinen Namen");
        // Names are compared byte by byte, so "Anna" and "anna" count as two.
        if (!names.insert(participant.Name).second)
            throw ESwapMeetError("Zwei Sammler heißen " + Quoted(participant.Name));
        CheckParticipant(input, participant);
    }
}
