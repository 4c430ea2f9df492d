/*
 * Puts a collector's progress and cost into German sentences, leaving out the comparison while no
 * packet has been opened.
 */
#include "core/forecast/on_track_text.h"

#include "core/text/decimal_text.h"

std::string OnTrackText(const TOnTrack& track, double spent)
{
    std::string text = "Bisher: " + std::to_string(track.Packets) + " Tüten, " + DecimalText(spent, 2)
                       + " € ausgegeben\n";
    if (track.Packets == 0)
        return text;
    // ShareBehind covers collectors with strictly fewer pictures; those with exactly as many are
    // not in it.
    text += "Aus deinen Tüten hast du " + std::to_string(track.Distinct)
            + " verschiedene Bilder (im Mittel hätten Sammler " + DecimalText(track.ExpectedDistinct, 1)
            + "): mehr als " + PercentText(track.ShareBehind, 1 - track.ShareBehind)
            + " der Sammler nach so vielen Tüten haben\n";
    return text;
}
