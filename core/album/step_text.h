// An album's steps in the collector's words, for every front end alike:
// the lines of the history, the Edit menu's "Rückgängig: …" and
// "Wiederholen: …", what an undo or redo tells when it is done, and the
// note a change of settings keeps.
//
// Codes are written as the layout writes them, in the order given; money
// with two decimals and a comma ("1,20 €"). A list may be cut after a few
// codes ("12, 45, …") where the text must stay short, as in a menu.
#pragma once

#include "core/album/album.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "12, 45, 230"; with `most` > 0 at most that many codes, then "…".
std::string CodeText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, std::size_t most = 0);

// "1,50 €".
std::string EuroText(double euros);

// How pictures not from a packet came in: "getauscht", "bestellt", "geschenkt".
std::string SourceText(TSource source);

// One step: "Tüte: 12, 45, 230 (1,20 €)", "Bekommen (getauscht): 7",
// "Weggegeben: 7", "Getauscht: bekommen 3; gegeben 9", "Album angelegt",
// "Rückgängig: Schritt 4", "Wiederholt: Schritt 4", or a change's note;
// the cost in brackets where the step spent money. `most` cuts each list
// of codes as CodeText does.
std::string StepText(const TAlbumLayout& layout, const TStep& step, std::size_t most = 0);

// The note kept with a change of settings: "Einstellungen geändert", and
// the new layout where it changed ("…; Aufteilung: 1-20 x0.5").
std::string SettingsNote(const std::optional<TAlbumLayout>& layout);

enum class TReversal { Undo, Redo };
// What the Edit menu offers: "Rückgängig: " or "Wiederholen: " and the
// step's text, or the bare word when there is nothing to take back or do
// again (`step` empty).
std::string ReversalOffer(TReversal reversal, const std::string& step);
// What an undo or redo tells once done: "Rückgängig gemacht: " or
// "Wiederholt: " and the text of the step it reversed or repeated.
std::string ReversalDone(TReversal reversal, const std::string& step);
