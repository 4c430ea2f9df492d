#include "core/swapmeet/meet_lists.h"

#include "core/text/excerpt.h"

TSwapMeetParticipant ListParticipant(const TAlbumLayout& layout, const std::string& name, std::string_view text)
{
    TPastedLists lists;
    try {
        lists = ReadPastedLists(layout, text);
    } catch (const EPictureTextError& error) {
        throw ESwapMeetError("Liste von " + Excerpt(name) + ": " + error.Message());
    }
    if (!lists.NotRead.empty()) {
        const TNotRead& first = lists.NotRead.front();
        throw ESwapMeetError("Liste von " + Excerpt(name) + ", Zeile " + std::to_string(first.Line) + ": „" +
                             Excerpt(first.Text) + "“ ist kein Bild des Albums");
    }
    TSwapMeetParticipant participant;
    participant.Name = name;
    participant.Missing = std::move(lists.Missing);
    participant.Doubles = std::move(lists.Doubles);
    return participant;
}
