// The checks a swap meet's input must pass before anything is arranged.
#pragma once

#include "core/swapmeet/swap_meet.h"

// Throws ESwapMeetError with a German message naming the participant (and
// the picture by its code) for every rule listed at ArrangeSwapMeet.
void CheckSwapMeetInput(const TSwapMeetInput& input);
