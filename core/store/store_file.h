// The database file as a file: where it lives by default, the checks of
// its bytes before SQLite is let near it, and the two ways a file of ours
// comes into being (a new database, a backup before a migration).
//
// Guarantees: a file is only ever created under a temporary name in the
// target's folder and renamed into place once complete, without replacing
// a file that appeared there meanwhile; so a kill leaves at most a stray
// temporary file, never a half file under the real name, and the next
// start removes it. A file that fails the checks is only read, never
// written.
#pragma once

#include <functional>
#include <string>

// $XDG_DATA_HOME/sammelbilder/sammlung.db, else
// ~/.local/share/sammelbilder/sammlung.db (%APPDATA%\Sammelbilder on
// Windows); SAMMELBILDER_DB names another file. Creates the folder.
std::string DefaultStorePath();

// Whether `path` exists. If it does, its first bytes must be those of a
// whole SQLite file of ours: throws EStoreError naming the file for a
// folder, an unreadable, empty, foreign, truncated or newer file.
bool CheckStoreFile(const std::string& path);

// Builds a file with `build(temporaryPath)` (which gets an empty file) and
// renames it to `path`. Returns false, removing the temporary file, when
// `path` exists by then or `keep(temporaryPath)` says no.
bool CreateFileInPlace(const std::string& path, const std::function<void(const std::string&)>& build,
                       const std::function<bool(const std::string&)>& keep = {});

// Removes the temporary files that creating `path` or a backup of it left
// behind when the process was killed (".NAME.neu-XXXXXX" with its -wal,
// -shm and -journal); one that a running process is building stays.
void RemoveLeftovers(const std::string& path);

// Whether two files hold the same bytes.
bool SameBytes(const std::string& first, const std::string& second);

// Removes a temporary file after a failure; no error if it is gone.
void RemoveQuietly(const std::string& path);
