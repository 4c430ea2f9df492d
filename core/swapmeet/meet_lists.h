// A swap meet's participant who comes with lists (pasted, or a file)
// instead of an album: the companion and the window read them alike.
//
// A meet swaps real pictures, so a list is used only when all of it was
// read: a line that names no picture of the album refuses the list, with
// the line and its text, rather than arranging swaps on half a list.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <string>
#include <string_view>

// `name`'s missing list and doubles from `text` (lines before any heading
// are missing pictures), with the packet size left at its default. Throws
// ESwapMeetError "Liste von NAME: …" for a text in which nothing can be
// read and "Liste von NAME, Zeile N: „…“ ist kein Bild des Albums" for the
// first piece that cannot be read.
TSwapMeetParticipant ListParticipant(const TAlbumLayout& layout, const std::string& name, std::string_view text);
