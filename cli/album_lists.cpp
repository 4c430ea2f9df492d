// The album command's handlers for the album's state: the grid of counts,
// the lists to send, and a swap with a friend from their pasted lists.
#include "cli/album_handlers.h"
#include "cli/json_line.h"
#include "cli/album_text.h"

#include "core/collection/friend_swap.h"
#include "core/files/file_system.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

using nlohmann::ordered_json;

constexpr std::int32_t GridColumns = 10;

// A friend's lists: a file, or standard input for "-".
std::string PastedText(const TAlbumContext& context, const std::string& name)
{
    const TFileRead read = name == "-" ? ReadWholeStream(context.In) : ReadWholeFile(name);
    // Every fault throws, so the caller never goes on with half-read lists, and nothing is
    // recorded. Good bytes are converted to UTF-8 here, ahead of any reading of the lists.
    switch (read.Fault) {
    case TReadFault::None: return TextFileAsUtf8(read.Bytes);
    case TReadFault::Folder: throw EStoreRefused("„" + Excerpt(name) + "“ ist ein Ordner, keine Datei mit Listen");
    case TReadFault::TooLong: throw EStoreRefused("Die Listen sind länger als 16 MiB");
    default: throw EStoreRefused("Die Datei „" + Excerpt(name) + "“ kann nicht gelesen werden");
    }
}

// The album's own side of a swap, in the order missing, then doubles. The friend's side is put
// together in the same order in SwapWithFriend, and the two must agree.
TSwapSide SideOf(const TAlbum& album)
{
    return {MissingPictures(album), DoublePictures(album)};
}

} // namespace

std::string ShowAlbum(const TAlbumContext& context)
{
    const TAlbum album = context.Store.Load(context.Options.Name);
    const TAlbumLayout& layout = album.Layout;
    if (context.Format == TOutputFormat::Json) {
        // A flat list of every picture in layout order, including those with 0 copies; sections
        // appear only in the text form.
        ordered_json pictures = ordered_json::array();
        for (std::int32_t i = 0; i < layout.PictureCount(); ++i)
            pictures.push_back({{"Code", layout.Code(i)}, {"Copies", album.Copies[static_cast<std::size_t>(i)]}});
        return JsonLine(ordered_json{{"Album", album.Name}, {"Pictures", pictures}});
    }
    // A row of up to ten pictures, headed by its first and last code; a
    // section's name on a line of its own above its rows.
    std::vector<std::pair<std::string, std::string>> rows;
    // Rows and names are collected first and written later, since the width of the heads is known
    // only once all rows exist.
    std::vector<std::pair<std::size_t, std::string>> names;  // the row it stands above, the name
    for (const TLayoutSection& section : layout.Sections()) {
        // At this point rows.size() is the index that the section's first row is about to get.
        if (!section.Name.empty())
            names.emplace_back(rows.size(), section.Name);
        // Each section starts a new row, so no row mixes two sections. A section of 23 pictures
        // gives k = 0, 10 and 20: rows of 10, 10 and 3.
        for (std::int32_t k = 0; k < section.Count(); k += GridColumns) {
            const std::int32_t first = section.Start + k;
            // The last picture of the row, inclusive. With Start 20 and Count 13, the second row
            // has first = 30 and last = min(33, 40) - 1 = 32.
            const std::int32_t last = std::min(section.Start + section.Count(), first + GridColumns) - 1;
            std::string counts;
            for (std::int32_t picture = first; picture <= last; ++picture) {
                const std::int32_t copies = album.Copies[static_cast<std::size_t>(picture)];
                const std::string mark = copies == 0 ? "·" : std::to_string(copies);
                // Right-aligns the mark in three columns: "7" gets two spaces, "12" gets one. The
                // dot is set apart because it is one column wide but two bytes long in UTF-8.
                // Capping the size at 2 leaves at least one space before larger counts and keeps
                // the unsigned subtraction from wrapping: "100" takes four columns.
                counts += std::string(copies == 0 ? 2 : 3 - std::min<std::size_t>(mark.size(), 2), ' ') + mark;
            }
            // A row of one picture, such as the last of a section of 21, shows its code once
            // instead of a range from it to itself.
            rows.emplace_back(first == last ? layout.Code(first) : layout.Code(first) + " – " + layout.Code(last),
                              counts);
        }
    }
    // Heads pad to the widest in columns, not bytes: "–" is one column.
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, Columns(row.first));
    std::string text = "Album „" + album.Name + "“ (· fehlt, sonst: so oft vorhanden)\n";
    // The names were added in ascending row order, so one iterator moving along with the rows is
    // enough.
    auto name = names.begin();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A loop, because a section without pictures adds no row, and its name then shares the row
        // index of the next section.
        for (; name != names.end() && name->first == row; ++name)
            text += name->second + '\n';
        const auto& [head, counts] = rows[row];
        // The width is the largest of all heads, so the difference cannot go below zero. The gap
        // between head and counts comes from the spaces each mark begins with.
        text += head + std::string(width - Columns(head), ' ') + counts + '\n';
    }
    return text;
}

std::string MissingList(const TAlbumContext& context)
{
    const TAlbum album = context.Store.Load(context.Options.Name);
    const std::vector<std::int32_t> missing = MissingPictures(album);
    if (context.Format == TOutputFormat::Json)
        return JsonLine(ordered_json{{"Album", album.Name}, {"Missing", CodeJson(album.Layout, missing)}});
    return WriteMissingList(album.Layout, missing);
}

std::string DoublesList(const TAlbumContext& context)
{
    const TAlbum album = context.Store.Load(context.Options.Name);
    const std::vector<TPictureCount> doubles = DoublePictures(album);
    if (context.Format == TOutputFormat::Json) {
        ordered_json list = ordered_json::array();
        // "Spare" is the count DoublePictures gives for the picture, the same figures the text
        // list is written from.
        for (const TPictureCount& d : doubles)
            list.push_back({{"Code", album.Layout.Code(d.Picture)}, {"Spare", d.Count}});
        return JsonLine(ordered_json{{"Album", album.Name}, {"Doubles", list}});
    }
    return WriteDoublesList(album.Layout, doubles);
}

// Proposes a swap from both sides' lists and, with --apply, records it. The proposal is made from
// the album as it stood before the swap and is not made again after recording, so the output shows
// exactly what was entered.
std::string SwapWithFriend(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum album = context.Store.Load(o.Name);
    const TAlbumLayout& layout = album.Layout;
    // The raw text is kept because it is needed twice: for reading the lists, and for the origin
    // by which the store knows a list it has seen.
    const std::string pasted = PastedText(context, *o.Friend);
    const TPastedLists lists = ReadPastedLists(layout, pasted);
    const TSwapProposal proposal = ProposeSwap(layout, SideOf(album), {lists.Missing, lists.Doubles});
    if (o.Apply) {
        // Refused only if neither side gives anything; a swap in which just one side gives is
        // recorded.
        if (proposal.Get.empty() && proposal.Give.empty())
            throw EStoreRefused("Es gibt nichts zu tauschen; nichts eingetragen");
        try {
            // The proposal is recorded together with the origin of the pasted text. If that list
            // was applied before and --again is not given, ESwapListApplied arrives here and
            // becomes a refusal naming the earlier step and its time; other exceptions pass
            // through unchanged.
            context.Store.ApplySwap(o.Name, proposal.Get, proposal.Give, FriendListOrigin(pasted), o.Again);
        } catch (const ESwapListApplied& applied) {
            throw EStoreRefused("Diese Liste ist schon eingetragen (Schritt " + std::to_string(applied.Step) + " vom "
                                + LocalTimeText(applied.Time) + "); nichts eingetragen. Mit --again noch einmal "
                                "eintragen, wenn wirklich ein zweiter Tausch mit ihr stattfand");
        }
    }
    if (context.Format == TOutputFormat::Json) {
        // Pieces that could not be read do not stop the swap, not even with --apply. They are
        // reported with their line, so that the user can see what the proposal leaves out.
        ordered_json notRead = ordered_json::array();
        for (const TNotRead& piece : lists.NotRead)
            notRead.push_back({{"Line", piece.Line}, {"Text", piece.Text}});
        ordered_json notes = ordered_json::array();
        for (const TReadNote& note : lists.Notes)
            notes.push_back({{"Line", note.Line}, {"Text", note.Text}});
        // CanGet and CanGive are what could change hands, Get and Give what is proposed; only the
        // latter two are recorded by --apply.
        const ordered_json json = {{"CanGet", CodeJson(layout, proposal.CanGet)},
                                   {"CanGive", CodeJson(layout, proposal.CanGive)},
                                   {"Get", CodeJson(layout, proposal.Get)},
                                   {"Give", CodeJson(layout, proposal.Give)},
                                   {"NotRead", notRead},
                                   {"Notes", notes},
                                   {"Applied", o.Apply}};
        return JsonLine(json);
    }
    std::string text;
    text += CountedLine("Du kannst bekommen", layout, proposal.CanGet);
    text += CountedLine("Du kannst abgeben", layout, proposal.CanGive);
    text += "Vorschlag: " + std::to_string(proposal.Get.size()) + " gegen "
            + std::to_string(proposal.Give.size()) + '\n';
    for (const TNotRead& piece : lists.NotRead)
        text += "Nicht gelesen, Zeile " + std::to_string(piece.Line) + ": " + Excerpt(piece.Text) + '\n';
    for (const TReadNote& note : lists.Notes)
        text += "Hinweis, Zeile " + std::to_string(note.Line) + ": " + note.Text + '\n';
    // The reply to send belongs to a swap still to be agreed; once it is recorded, a confirmation
    // takes its place.
    if (o.Apply)
        text += "Tausch eingetragen.\n";
    else
        text += "\nAntwort zum Versenden:\n" + WriteSwapReply(layout, proposal);
    return text;
}
