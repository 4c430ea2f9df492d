// An album as JSON, for a backup or another computer, and reading such a
// text back, inside the caller's transaction.
//
// The text holds a format name and version, the album's id, name, layout
// and settings, its counts, its whole history and its packet log, with
// pictures given by their codes. Import matches albums and steps by their
// random ids: a new album is created with its history; an album whose
// history here is the beginning of the imported one gets the rest; the same
// text imported twice adds nothing. Where both went on from a common
// beginning (two devices), the two histories are merged (history_merge.h):
// the union in time order takes the place of the history here, renumbered,
// and a step that no longer applies is left out and reported; both devices
// importing each other's export end with the same album. A name taken by
// another album, a text whose counts do not follow from its own history,
// or a layout that numbers the pictures otherwise is refused, and nothing
// is written. Every field is checked
// as when the album is made here (its name, its settings); a refusal names
// the field.
//
// Imported under a name of its own (`asName`), the album is a friend's
// copy beside one's own: it and its steps get ids derived from theirs and
// the name, so that it never merges with one's own album (even one it was
// copied from), and importing the friend's later export under the same
// name adds what is new.
#pragma once

#include "core/files/file_system.h"
#include "core/store/album_rows.h"

#include <cstddef>
#include <optional>
#include <string>

inline constexpr int AlbumExportVersion = 2;
// The longest text import reads, as for a friend's lists.
inline constexpr std::size_t LongestAlbumExport = LongestReadFile;

// Refuses an export longer than that, read or not.
[[noreturn]] void RefuseLongExport();

std::string ExportJson(TAlbumRows& rows, const TAlbumRow& album);
TImportOutcome ImportJson(TAlbumRows& rows, const std::string& json,
                          const std::optional<std::string>& asName = std::nullopt);
