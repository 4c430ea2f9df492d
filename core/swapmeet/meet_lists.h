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

// The participant of a list text: named by its "Name:" line where it has
// one (any case; the line is then passed over, keeping the other lines'
// numbers), else `fallback` (the file's name, the name typed); the missing
// list and doubles from the rest (lines before any heading are missing
// pictures), with the packet size left at its default. Throws
// ESwapMeetError "Liste von NAME: …" for a name that is no good name
// (names.h) or a text in which nothing can be read, and "Liste von NAME,
// Zeile N: „…“ ist kein Bild des Albums" for the first piece that cannot
// be read.
TSwapMeetParticipant ListParticipant(const TAlbumLayout& layout, const std::string& fallback, std::string_view text);
