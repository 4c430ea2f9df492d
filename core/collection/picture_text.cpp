/*
 * Turns typed or pasted text into picture indexes of an album, and prepares pictures for the list
 * writer. Both readers go line by line, split the line into tokens and let ReadCodeLine hand each
 * item it understands to a callback, where the results are gathered. For pasted lists the latest
 * heading decides which tally takes an item, and this choice lasts across lines. Notes are
 * collected along the way and put into line order at the end.
 */
#include "core/collection/picture_text.h"

#include "core/collection/code_line_reader.h"
#include "core/collection/code_tokens.h"
#include "core/collection/json_lists.h"
#include "core/collection/list_heading.h"
#include "core/collection/messenger_header.h"
#include "core/collection/picture_list_writer.h"
#include "core/collection/section_names.h"
#include "core/text/excerpt.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Typed pictures beyond this many are not taken (a few ranges over a whole
// album repeated would otherwise ask for gigabytes).
constexpr std::size_t MaxTypedPictures = 10 * static_cast<std::size_t>(MaxAlbumPictures);

// Calls `readLine(lineText, lineNumber)` for every line of `text`.
template <typename ReadLine>
void ForEachLine(std::string_view text, ReadLine&& readLine)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a byte order mark
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        readLine(line, ++lineNumber);
        // The last line may lack its line break, so the step past it is held to what is left. A
        // text that ends in a line break yields no extra empty line.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::size_t PictureCount(const TCodeItem& item)
{
    // Runs include both ends: `7-9 x2` is one run of 3 pictures with a count of 2, so 6.
    std::size_t count = 0;
    for (const TAlbumLayout::TIndexRun& run : item.Runs)
        count += static_cast<std::size_t>(run.Last - run.First + 1);
    return count * static_cast<std::size_t>(item.Count);
}

// Whether a first line is a title ("Panini FIFA World Cup 2026 - List",
// "Hallo zusammen"): it opens with a word that is no label, no section's
// name, no count and no small filler word.
bool IsTitle(const TAlbumLayout& layout, const TCodeTokens& tokens)
{
    // Dashes, flags and other symbols before the first word or number don't matter. A line whose
    // first such token is a number is taken as codes, not as a title.
    const auto first = std::find_if(tokens.begin(), tokens.end(), [](const TCodeToken& token) {
        return token.Kind == TCodeTokenKind::Word || token.Kind == TCodeTokenKind::Number;
    });
    return first != tokens.end() && first->Kind == TCodeTokenKind::Word && !layout.IsLabel(tokens.Folded(*first)) &&
           tokens.Folded(*first) != "x" && !IsFillerWord(tokens.Folded(*first)) &&
           !MatchSectionName(layout, tokens, static_cast<std::size_t>(first - tokens.begin()), tokens.size());
}

// The pictures of one list as a running sum over the album: each item adds
// its count to its runs, so that reading stays linear in the album however
// long the ranges.
class TListTally {
public:
    void Add(const TAlbumLayout& layout, const TCodeItem& item)
    {
        // One slot more than the album has pictures, because a run that ends at the last picture
        // still writes its end step one place further. Without an Add the vector stays empty and
        // Pictures returns nothing.
        if (Steps_.empty())
            Steps_.assign(static_cast<std::size_t>(layout.PictureCount()) + 1, 0);
        for (const TAlbumLayout::TIndexRun& run : item.Runs) {
            // Only the two ends of a run are touched. With indexes 2-4 counted twice and 4 once
            // more, slot 2 gets +2, slot 4 gets +1 and slot 5 gets -3, which sums to 2, 2, 3 for
            // pictures 2, 3, 4 and to 0 after them.
            Steps_[static_cast<std::size_t>(run.First)] += item.Count;
            Steps_[static_cast<std::size_t>(run.Last) + 1] -= item.Count;
        }
    }

    std::vector<TPictureCount> Pictures() const
    {
        std::vector<TPictureCount> pictures;
        std::int64_t count = 0;
        for (std::size_t i = 0; i + 1 < Steps_.size(); ++i) {
            count += Steps_[i];
            if (count > 0) {
                // A picture named again adds up, but never past the most
                // that a list can write and read back.
                const std::int64_t capped = std::min<std::int64_t>(count, MaxPictureCount);
                pictures.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(capped)});
            }
        }
        return pictures;
    }

private:
    std::vector<std::int64_t> Steps_;
};

// The note for codes read before any heading.
std::string UnheadedNote(TListKind unheaded, bool afterHeading)
{
    const char* const as = unheaded == TListKind::Doubles ? "als Doppelte" : "als fehlende Bilder";
    return afterHeading ? std::string("Vor der ersten Überschrift: ") + as + " gelesen"
                        : std::string("Keine Überschrift wie „Fehlen:“ oder „Doppelte:“: alles ") + as +
                              " gelesen";
}

// One note for each list of what the friend already has, with how many
// pictures it names.
class TOwnedNotes {
public:
    // Keeps a reference to the caller's notes, so that vector must outlive this object.
    explicit TOwnedNotes(std::vector<TReadNote>& notes) : Notes_(notes) {}

    // A heading was read; `owned` says whether it starts such a list.
    void Heading(const TListHeading& heading, int lineNumber, std::string_view line)
    {
        // A new heading of whatever kind ends the list before it, so its note is written first,
        // while its line, text and total are still held.
        Close();
        if (heading.Kind != TListKind::Owned)
            return;
        Open_ = true;
        Line_ = lineNumber;
        Pictures_ = 0;
        Heading_ = Excerpt(line.substr(heading.Begin, heading.End - heading.Begin));
    }
    void Add(std::size_t pictures) { Pictures_ += pictures; }
    // Runs at each heading and must run once more after the last line, or a list still open there
    // would get no note. The note carries the line of its heading, which may lie before notes
    // already written. Calling it with no list open does nothing.
    void Close()
    {
        if (!Open_)
            return;
        Open_ = false;
        Notes_.push_back({Line_, "„" + Heading_ + "“ nennt " + std::to_string(Pictures_) +
                                     (Pictures_ == 1 ? " Bild" : " Bilder") +
                                     ", die schon da sind: weder gesucht noch doppelt, übergangen"});
    }

private:
    std::vector<TReadNote>& Notes_;
    bool Open_ = false;
    int Line_ = 0;
    std::size_t Pictures_ = 0;
    std::string Heading_;
};

// The messenger's headers, told once: the first and how many more.
class TMessengerNotes {
public:
    void Add(int lineNumber, std::string_view header)
    {
        if (Count_++ == 0) {
            Line_ = lineNumber;
            First_ = Excerpt(header);
        }
    }
    void Write(std::vector<TReadNote>& notes) const
    {
        if (Count_ == 0)
            return;
        std::string text = "Kopfzeile des Messengers übergangen: „" + First_ + "“";
        if (Count_ > 1)
            text += " und " + std::to_string(Count_ - 1) + " weitere";
        notes.push_back({Line_, std::move(text)});
    }

private:
    std::size_t Count_ = 0;
    int Line_ = 0;
    std::string First_;
};

}  // namespace

TTypedPictures ReadTypedPictures(const TAlbumLayout& layout, std::string_view text)
{
    TTypedPictures typed;
    ForEachLine(text, [&](std::string_view line, int lineNumber) {
        const TCodeTokens tokens = CodeTokens(line);
        std::vector<TNotRead> unread = ReadCodeLine(layout, line, lineNumber, tokens, 0, tokens.size(), true,
                                                     [&](const TCodeItem& item) {
            // Checked before anything is appended, so an item that would pass the limit is
            // reported as a whole and not taken in part. Smaller items after it can still fit.
            if (typed.Pictures.size() + PictureCount(item) > MaxTypedPictures) {
                typed.NotRead.push_back({lineNumber, std::string(item.Text)});
                return;
            }
            // Copies form the outer loop, so a range is repeated as a whole: `7-9 x2` gives 7, 8,
            // 9, 7, 8, 9.
            for (std::int32_t copy = 0; copy < item.Count; ++copy)
                for (const TAlbumLayout::TIndexRun& run : item.Runs)
                    for (std::int32_t picture = run.First; picture <= run.Last; ++picture)
                        typed.Pictures.push_back(picture);
        });
        for (TNotRead& notRead : unread)
            typed.NotRead.push_back(std::move(notRead));
    });
    return typed;
}

TPastedLists ReadPastedLists(const TAlbumLayout& layout, std::string_view text, TListKind unheaded)
{
    // Has to come before the line reader, which would take JSON for free text. The JSON path
    // returns its own result, and `unheaded` plays no part in it.
    if (LooksLikeJsonLists(text))
        return ReadJsonLists(layout, text);
    TPastedLists lists;
    TListTally missing;
    TListTally doubles;
    TOwnedNotes owned(lists.Notes);
    TMessengerNotes messenger;
    // Lives outside the line callback, so a heading on a line of its own rules the lines below
    // until another heading replaces it.
    std::optional<TListKind> kind;  // nothing before the first heading
    bool anyHeading = false;
    bool anyPicture = false;
    int unheadedLine = 0;  // where the first picture before any heading was read
    bool firstLine = true;
    ForEachLine(text, [&](std::string_view line, int lineNumber) {
        // The header is cut off before the tokens are made, so the digits of its date can't be
        // read as codes. Later byte offsets, such as a heading's Begin and End, count from the
        // shortened line.
        if (const std::size_t header = MessengerHeaderLength(line)) {
            messenger.Add(lineNumber, line.substr(0, header));
            line.remove_prefix(header);
        }
        const TCodeTokens tokens = CodeTokens(line);
        // Returns before `firstLine` is cleared, so blank lines and headers without a message
        // don't use up the one chance for a title.
        if (tokens.empty())
            return;
        std::size_t codesFrom = 0;
        std::optional<TListHeading> heading = FindListHeading(layout, tokens);
        if (!heading && firstLine && IsTitle(layout, tokens)) {
            firstLine = false;
            // Only a title with a number in it gets a note, since that number could have been
            // meant as a picture. "Panini FIFA World Cup 2026 - List" is noted, "Hallo zusammen"
            // is dropped silently.
            if (std::any_of(tokens.begin(), tokens.end(),
                            [](const TCodeToken& token) { return token.Kind == TCodeTokenKind::Number; }))
                lists.Notes.push_back({lineNumber, "Als Titel übergangen: „" + Excerpt(line) + "“"});
            return;
        }
        firstLine = false;
        // A line holds one or more lists, each after its heading.
        for (;;) {
            if (heading) {
                kind = heading->Kind;
                anyHeading = true;
                codesFrom = heading->CodesFrom;
                owned.Heading(*heading, lineNumber, line);
                heading.reset();
            }
            // Looks for the next heading, so that the codes in between go to the current list. In
            // "Suche 1 5 7; Biete 2, 3" the first round stops at "Biete" and reads 1, 5, 7 as
            // missing; the second starts after "Biete" and reads 2 and 3 as doubles.
            std::size_t codesTo = codesFrom;
            while (codesTo < tokens.size() && !heading) {
                const TCodeToken& token = tokens[codesTo];
                // A word that is also a label of the album stays a code, even if it could make a
                // heading.
                if (token.Kind == TCodeTokenKind::Word && IsHeadingWord(tokens.Folded(token)) && !layout.IsLabel(tokens.Folded(token)))
                    heading = FindListHeading(layout, tokens, codesTo);
                if (!heading)
                    ++codesTo;
            }
            const TListKind listKind = kind.value_or(unheaded);
            std::vector<TNotRead> unread = ReadCodeLine(layout, line, lineNumber, tokens, codesFrom, codesTo, false,
                                                         [&](const TCodeItem& item) {
                // Remembers the line of the first item read without a heading; 0 means there was
                // none, as line numbers start at 1.
                if (!kind && unheadedLine == 0)
                    unheadedLine = lineNumber;
                // Dividing the count out again gives pictures instead of copies: `7-9 x2` adds 6 /
                // 2 = 3 to the note.
                if (listKind == TListKind::Owned)
                    owned.Add(PictureCount(item) / static_cast<std::size_t>(item.Count));
                else
                    (listKind == TListKind::Missing ? missing : doubles).Add(layout, item);
                anyPicture = true;
            });
            for (TNotRead& notRead : unread)
                lists.NotRead.push_back(std::move(notRead));
            if (!heading)
                break;
        }
    });
    // Must come before the sort below, as it may still add a note.
    owned.Close();
    messenger.Write(lists.Notes);
    if (unheadedLine != 0)
        lists.Notes.push_back({unheadedLine, UnheadedNote(unheaded, anyHeading)});
    // Notes arrive out of order: those on owned lists when the list ends, those on messenger
    // headers and unheaded codes after the last line. The stable sort keeps notes on the same line
    // in the order they were added.
    std::stable_sort(lists.Notes.begin(), lists.Notes.end(),
                     [](const TReadNote& a, const TReadNote& b) { return a.Line < b.Line; });
    // A heading alone is enough, so an empty list such as "Fehlen (0):" is a valid result with no
    // pictures. Text that was merely skipped or not understood doesn't count.
    if (!anyHeading && !anyPicture)
        throw EPictureTextError("Im Text steht kein lesbares Bild dieses Albums");
    // The tally's counts are dropped here: a picture named twice as missing is still missing once.
    for (const TPictureCount& picture : missing.Pictures())
        lists.Missing.push_back(picture.Picture);
    lists.Doubles = doubles.Pictures();
    return lists;
}

// Repeats are removed first because WritePictureList adds up the counts of equal pictures: 5 given
// twice would come out as `5 (2x)` and raise the total to 2.
std::string WriteMissingList(const TAlbumLayout& layout, const std::vector<std::int32_t>& missing)
{
    std::vector<std::int32_t> unique = missing;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    std::vector<TPictureCount> pictures;
    pictures.reserve(unique.size());
    for (const std::int32_t picture : unique)
        pictures.push_back({picture, 1});
    return WritePictureList(layout, "Fehlen", std::move(pictures));
}

// Repeated entries are passed on as they are, since their counts should add up: picture 5 with
// counts 1 and 2 is written as `5 (3x)`.
std::string WriteDoublesList(const TAlbumLayout& layout, const std::vector<TPictureCount>& doubles)
{
    return WritePictureList(layout, "Doppelte", doubles);
}
