// How the collector stands, in the words every front end shows under a
// forecast.
#pragma once

#include "core/forecast/album_forecast.h"

#include <string>

// "Bisher: 3 Tüten, 3,60 € ausgegeben" and, once a packet was opened, "Aus
// deinen Tüten hast du 12 verschiedene Bilder (im Mittel hätten Sammler
// 14,0): mehr als 0,87 % der Sammler nach so vielen Tüten haben"; each line
// ends with "\n". `spent` is what the album's steps cost in euros.
std::string OnTrackText(const TOnTrack& track, double spent);
