// Splits a balanced set of handovers (everyone gives as many as they
// receive) into rings: pairs first, then for every participant in turn the
// shortest rings through them among the participants after them, as long
// as there are any.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <cstddef>
#include <vector>

// The rings, shortest first, then by their participants; each ring starts
// at its participant of the lowest index. Every handover is in exactly one
// ring. The handovers must be balanced.
std::vector<std::vector<TSwapTransfer>> SplitIntoRings(const std::vector<TSwapTransfer>& transfers,
                                                       std::size_t participants);
