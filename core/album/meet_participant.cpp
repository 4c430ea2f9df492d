/*
 * Derives a participant from the album's current state without changing it; a packet size of 7
 * with only 5 pictures becomes 5.
 */
#include "core/album/meet_participant.h"

#include "core/album/album_state.h"

#include <algorithm>

TSwapMeetParticipant MeetParticipant(const TAlbum& album)
{
    TSwapMeetParticipant participant;
    participant.Name = album.Name;
    participant.PacketSize = std::min(album.Settings.PacketSize, album.Layout.PictureCount());
    participant.Missing = MissingPictures(album);
    participant.Doubles = DoublePictures(album);
    return participant;
}
