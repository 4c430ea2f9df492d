/*
 * Turns the text of one participant's list into a participant in two steps. First a copy of the
 * text is searched for a name line, which is cut out; then the picture reader gets the rest, and
 * its missing pictures and doubles are moved into the result. A bad name in the text, a text the
 * reader refuses and a piece it could not read all end in an ESwapMeetError that says whose list
 * it was.
 */
#include "core/swapmeet/meet_lists.h"

#include "core/text/excerpt.h"
#include "core/text/names.h"

#include <algorithm>

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Lines are cut at \n only, so a text with Windows line ends leaves a \r on each.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct TNamedList {
    std::string Name;
    std::string Text;
};

// The first "Name:" line with a name after it names the list; it is
// blanked out so that the reader's line numbers stay those of the text.
TNamedList NamedList(std::string_view text, const std::string& fallback)
{
    TNamedList list{fallback, std::string(text)};
    for (std::size_t start = 0; start < list.Text.size();) {
        // After the last line break find gives npos; the cap makes that line end with the text,
        // and `start` then passes the size and ends the loop.
        const std::size_t end = std::min(list.Text.find('\n', start), list.Text.size());
        const std::string_view line = Trimmed(std::string_view(list.Text).substr(start, end - start));
        std::string head(line.substr(0, 5));
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        // A head of five matching characters also proves that substr(5) is in range.
        if (head == "name:" && !Trimmed(line.substr(5)).empty()) {
            list.Name = std::string(Trimmed(line.substr(5)));
            if (const std::string problem = NameProblem(list.Name); !problem.empty())
                throw ESwapMeetError("Liste von " + Excerpt(fallback) + ": " + problem);
            list.Text.erase(start, end - start);
            return list;
        }
        start = end + 1;
    }
    return list;
}

}  // namespace

TSwapMeetParticipant ListParticipant(const TAlbumLayout& layout, const std::string& fallback, std::string_view text)
{
    TNamedList named = NamedList(text, fallback);
    const std::string& name = named.Name;
    TPastedLists lists;
    try {
        lists = ReadPastedLists(layout, named.Text);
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
