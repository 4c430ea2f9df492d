// A swap meet's participant from an album: what it misses,
// its spare copies and its packet size, the same for the companion and the
// window.
#pragma once

#include "core/album/album.h"
#include "core/swapmeet/swap_meet.h"

// Named as the album. The packet size is the album's, at most its
// pictures (an album whose layout shrank may hold a larger one).
TSwapMeetParticipant MeetParticipant(const TAlbum& album);
