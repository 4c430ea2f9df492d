/*
 * Builds the input of a swap meet in a fixed order: layout, albums, lists, priorities. The layout
 * comes first because each list is read against it, and it is taken from --layout or else from the
 * first album. Priorities come last, since they are looked up by name among the participants
 * gathered by then.
 */
#include "cli/swapmeet_participants.h"

#include "cli/command_options.h"
#include "core/album/meet_participant.h"
#include "core/files/file_system.h"
#include "core/swapmeet/meet_lists.h"
#include "core/text/excerpt.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <sstream>

namespace {

// The name "-" stands for the passed stream instead of a file. Any fault becomes an
// ESwapMeetError, so the caller gets either the text or an exception.
std::string ReadListFile(const std::string& file, std::istream& in)
{
    const TFileRead read = file == "-" ? ReadWholeStream(in) : ReadWholeFile(file);
    switch (read.Fault) {
    case TReadFault::None: return TextFileAsUtf8(read.Bytes);
    case TReadFault::Folder: throw ESwapMeetError("„" + Excerpt(file) + "“ ist ein Ordner, keine Datei mit Listen");
    case TReadFault::TooLong: throw ESwapMeetError("Die Datei „" + Excerpt(file) + "“ ist länger als 16 MiB");
    default: throw ESwapMeetError("Die Datei „" + Excerpt(file) + "“ kann nicht gelesen werden");
    }
}

}  // namespace

TGatheredMeet GatherSwapMeet(const TSwapMeetOptions& options, TAlbumStore* store, std::istream& in)
{
    TGatheredMeet meet;
    TSwapMeetInput& input = meet.Input;
    // Says where the layout came from, for the message about differing albums; while it is empty,
    // no layout has been fixed.
    std::optional<std::string> layoutFrom;
    if (options.Layout) {
        try {
            input.Layout = TAlbumLayout::Parse(*options.Layout);
        } catch (const ELayoutError& error) {
            throw ESwapMeetError("--layout: " + error.Message());
        }
        layoutFrom = "--layout";
    }
    // The packet size for list participants only: --packet, else the first album's, else 7. Albums
    // of 7 and 5 give lists 7; with --packet 6 the lists get 6 and the albums keep 7 and 5.
    std::optional<std::int32_t> packet;
    for (const std::string& name : options.Albums) {
        const TAlbum album = store->Load(name);
        if (!layoutFrom) {
            input.Layout = album.Layout;
            layoutFrom = "„" + album.Name + "“";
        } else if (!album.Layout.SamePictures(input.Layout)) {
            throw ESwapMeetError("Das Album „" + album.Name + "“ hat andere Bilder als " + *layoutFrom);
        }
        input.Participants.push_back(MeetParticipant(album));
        if (!packet)
            packet = input.Participants.back().PacketSize;
    }
    // Must be taken before the lists are appended.
    meet.AlbumParticipants = input.Participants.size();
    if (options.Packet)
        packet = GermanWholeOption(*options.Packet);
    for (const std::string& file : options.Lists) {
        const std::string fallback =
            file == "-" ? std::string("Standardeingabe") : ValidUtf8(Utf8Path(NativePath(file).stem()));
        TSwapMeetParticipant participant = ListParticipant(input.Layout, fallback, ReadListFile(file, in));
        participant.PacketSize = packet.value_or(7);
        input.Participants.push_back(std::move(participant));
    }
    // A name given twice keeps its first rank: Anna, Ben, Anna gives Anna 1 and Ben 2.
    for (std::size_t rank = 0; rank < options.Priorities.size(); ++rank) {
        const auto named = std::find_if(input.Participants.begin(), input.Participants.end(),
                                        [&](const TSwapMeetParticipant& p) { return p.Name == options.Priorities[rank]; });
        if (named == input.Participants.end())
            throw ESwapMeetError("--priority: niemand heißt „" + Excerpt(options.Priorities[rank]) + "“");
        if (!named->Priority)
            named->Priority = static_cast<int>(rank) + 1;
    }
    return meet;
}
