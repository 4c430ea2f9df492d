#include "cli/swapmeet_participants.h"

#include "cli/command_options.h"
#include "core/album/meet_participant.h"
#include "core/files/file_system.h"
#include "core/swapmeet/meet_lists.h"
#include "core/text/excerpt.h"
#include "core/text/names.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <sstream>

namespace {

std::string Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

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

TNamedList NamedList(const std::string& text, const std::string& fallback)
{
    TNamedList list{fallback, text};
    std::size_t start = 0;
    while (start < list.Text.size()) {
        std::size_t end = list.Text.find('\n', start);
        if (end == std::string::npos)
            end = list.Text.size();
        const std::string line = Trimmed(std::string_view(list.Text).substr(start, end - start));
        std::string head = line.substr(0, 5);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        if (head == "name:" && !Trimmed(line.substr(5)).empty()) {
            list.Name = Trimmed(line.substr(5));
            if (const std::string problem = NameProblem(list.Name); !problem.empty())
                throw ESwapMeetError("Liste von " + Excerpt(fallback) + ": " + problem);
            list.Text.erase(start, end - start);
            return list;
        }
        start = end + 1;
    }
    return list;
}

TGatheredMeet GatherSwapMeet(const TSwapMeetOptions& options, TAlbumStore* store, std::istream& in)
{
    TGatheredMeet meet;
    TSwapMeetInput& input = meet.Input;
    std::optional<std::string> layoutFrom;
    if (options.Layout) {
        try {
            input.Layout = TAlbumLayout::Parse(*options.Layout);
        } catch (const ELayoutError& error) {
            throw ESwapMeetError("--layout: " + error.Message());
        }
        layoutFrom = "--layout";
    }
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
    meet.AlbumParticipants = input.Participants.size();
    if (options.Packet)
        packet = GermanWholeOption(*options.Packet);
    for (const std::string& file : options.Lists) {
        const std::string fallback =
            file == "-" ? std::string("Standardeingabe") : ValidUtf8(std::filesystem::path(file).stem().string());
        const TNamedList list = NamedList(ReadListFile(file, in), fallback);
        TSwapMeetParticipant participant = ListParticipant(input.Layout, list.Name, list.Text);
        participant.PacketSize = packet.value_or(7);
        input.Participants.push_back(std::move(participant));
    }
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
