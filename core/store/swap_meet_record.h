// Recording a swap meet that took place in the albums of the store.
//
// The companion and the window both record a meet through this one
// function: every album participant's swap becomes one swap step of its
// album, and all of them are written in one transaction, checked against
// the albums as they are at that moment. A kill leaves the meet recorded
// whole or not at all; an album changed since the meet was arranged
// refuses the whole meet with nothing written.
#pragma once

#include "core/store/album_store.h"
#include "core/swapmeet/swap_meet.h"

#include <string>
#include <vector>

// `albums[p]` is participant p's album in the store, empty for a
// participant who came with lists (nothing recorded for them); missing
// entries count as empty. Returns the albums that recorded a step (they
// got or gave something), in participant order. Throws EStoreRefused
// (nothing written) for a changed or unknown album or a swap that no
// longer fits, EStoreError for the database.
std::vector<std::string> RecordSwapMeet(TAlbumStore& store, const TSwapMeetInput& input,
                                        const TSwapMeetResult& result, const std::vector<std::string>& albums);
