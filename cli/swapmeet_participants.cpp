#include "cli/swapmeet_participants.h"

#include "cli/command_options.h"
#include "core/album/album_state.h"
#include "core/files/file_system.h"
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

TSwapMeetParticipant AlbumParticipant(const TAlbum& album)
{
    TSwapMeetParticipant participant;
    participant.Name = album.Name;
    participant.PacketSize = album.Settings.PacketSize;
    participant.Missing = MissingPictures(album);
    participant.Doubles = DoublePictures(album);
    return participant;
}

TSwapMeetParticipant ListParticipant(const TAlbumLayout& layout, const TNamedList& list)
{
    TPastedLists lists;
    try {
        lists = ReadPastedLists(layout, list.Text);
    } catch (const EPictureTextError& error) {
        throw ESwapMeetError("Liste von " + Excerpt(list.Name) + ": " + error.Message());
    }
    if (!lists.NotRead.empty()) {
        const TNotRead& first = lists.NotRead.front();
        throw ESwapMeetError("Liste von " + Excerpt(list.Name) + ", Zeile " + std::to_string(first.Line) + ": „" +
                             Excerpt(first.Text) + "“ ist kein Bild des Albums");
    }
    TSwapMeetParticipant participant;
    participant.Name = list.Name;
    participant.Missing = std::move(lists.Missing);
    participant.Doubles = std::move(lists.Doubles);
    return participant;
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
        if (!packet)
            packet = album.Settings.PacketSize;
        input.Participants.push_back(AlbumParticipant(album));
    }
    meet.AlbumParticipants = input.Participants.size();
    if (options.Packet)
        packet = GermanWholeOption(*options.Packet);
    for (const std::string& file : options.Lists) {
        const std::string fallback =
            file == "-" ? std::string("Standardeingabe") : ValidUtf8(std::filesystem::path(file).stem().string());
        TSwapMeetParticipant participant = ListParticipant(input.Layout, NamedList(ReadListFile(file, in), fallback));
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
