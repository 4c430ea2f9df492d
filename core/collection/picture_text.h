// Reading the pictures that a collector types or pastes: codes, ranges and
// counts in free text, and the lists of missing pictures and doubles that
// collectors send each other, in the formats of messengers, forums and
// tracker apps.
//
// One reader for all of it. Tolerated: commas, semicolons, blanks and line
// breaks between items; ranges with `-` or `–` (`7-9`, `TUR2-5`,
// `TUR2-TUR5`); counts `x2`, `2x`, `(2)`, `(2x)`, `×2` after a code; emoji,
// flags and other symbols; a label on its own before numbers (`MEX: 1, 17`,
// `mex 1`), valid up to the end of its line, and so a section's name or
// flag where the layout gives one (`Deutschland 15`, `🇩🇪 15`, `Rusija: 2`);
// headings in German, English,
// Spanish and Portuguese that say whether the lines below list missing
// pictures (Fehlen, Fehlt, Suche, Brauche, Fehlliste, need, missing,
// faltantes, necesito, ...) or doubles (Doppelte, Doppel, Biete, Tausche,
// doubles, duplicates, swaps, repetidas, ...), with or without a count
// (`Fehlen (87):`); a first title line such as an app's "Panini WM - List"
// (a first line that is no heading and opens with a word that is no label
// of the album is passed over, greetings too).
//
// Guarantees: whatever cannot be read is reported with its line and text
// and the rest is used; the writer's texts read back to the same sets.
#pragma once

#include "core/collection/layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text in which nothing at all could be read.
class EPictureTextError : public Exception {
public:
    using Exception::Exception;
};

// A piece of text that was not understood.
struct TNotRead {
    int Line = 0;      // 1-based line number
    std::string Text;  // the piece as it stands in the text
};

// Pictures with how often each was named, in the order they were named.
struct TPictureCount {
    std::int32_t Picture = 0;
    std::int32_t Count = 1;  // a count written after it (`12 x2`), else 1
};

// Codes typed for one step (a packet, pictures added or given away):
// every picture as often as it was named (a count multiplies it).
struct TTypedPictures {
    std::vector<std::int32_t> Pictures;  // in the order typed, repeats kept
    std::vector<TNotRead> NotRead;       // codes outside the album or unreadable
};
TTypedPictures ReadTypedPictures(const TAlbumLayout& layout, std::string_view text);

// What the reader says about how it read a text (German, one line).
struct TReadNote {
    int Line = 0;      // 1-based line number it concerns
    std::string Text;
};

// A friend's (or anyone's) pasted lists.
struct TPastedLists {
    std::vector<std::int32_t> Missing;      // pictures, ascending, each once
    std::vector<TPictureCount> Doubles;     // ascending; Count = spare copies
    std::vector<TNotRead> NotRead;
    std::vector<TReadNote> Notes;           // passed over or guessed, see below
};
// Reads a text holding a missing list, a doubles list or both. Lines before
// the first heading belong to `unheaded` (a text without headings is taken
// as that kind of list, with a note that says so). A heading may stand
// inside a line ("Suche 1 5 7; Biete 2, 3"). A list of what the friend
// already has ("Got:", "Hab schon:", "Tengo:") adds to neither list and
// gets a note. A messenger's header ("[17.12.26, 18:04] Anna: ...",
// "17.12.26, 18:04 - Anna: ...") is passed over, with one note for all of
// them; the message after it is read. The program's own JSON lists and
// exports are read too (see json_lists.h). Throws EPictureTextError when
// nothing was read.
// Owned is what a friend already has ("Got:", "Hab schon:"): only a heading
// says it, and it adds to neither list.
enum class TListKind { Missing, Doubles, Owned };
TPastedLists ReadPastedLists(const TAlbumLayout& layout, std::string_view text,
                             TListKind unheaded = TListKind::Missing);

// The lists as collectors send them: "Fehlen (87):" or "Doppelte (45):",
// then the codes in album order, runs of three or more as ranges (`7-9`),
// one line per label in a labelled album (`MEX: 1, 17-19`) and per name
// among the unlabelled sections (a checklist's `Rusija: 002-004`), the spare
// copies of a double after it when more than one (`12 (2x)`); every line
// ends with "\n". An empty list is the heading with "(0)" alone. The
// doubles' total is the number of spare copies, not of pictures.
std::string WriteMissingList(const TAlbumLayout& layout, const std::vector<std::int32_t>& missing);
std::string WriteDoublesList(const TAlbumLayout& layout, const std::vector<TPictureCount>& doubles);
