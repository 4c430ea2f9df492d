// The participants of a swap meet from the command line: albums from the
// database and list texts from files, in the order named (albums first).
#pragma once

#include "cli/swapmeet_command.h"
#include "core/store/album_store.h"
#include "core/swapmeet/swap_meet.h"

#include <iosfwd>
#include <string>
#include <vector>

struct TGatheredMeet {
    TSwapMeetInput Input;
    std::size_t AlbumParticipants = 0;  // the first ones are albums, named as their album
};

// Throws ESwapMeetError for a list that cannot be read completely (naming
// its participant and line), albums of different pictures, a priority
// naming nobody; EStoreError for the database.
TGatheredMeet GatherSwapMeet(const TSwapMeetOptions& options, TAlbumStore* store, std::istream& in);
