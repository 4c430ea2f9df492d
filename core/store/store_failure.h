// The German messages for a database file that cannot be used, in one
// place: every failure of SQLite or of the file system around the store
// becomes one of these exceptions, naming the file.
#pragma once

#include "core/album/album_errors.h"

#include <string>
#include <system_error>

// „path“ as the messages quote a file.
std::string QuotedPath(const std::string& path);

// The error for SQLite result code `rc` (extended codes allowed) on the
// database `path`; `detail` is SQLite's own text, used only where no
// German text fits.
[[noreturn]] void ThrowSqliteFailure(const std::string& path, int rc, const std::string& detail);

// The error for a failed file operation (`error`) on `path`; `action`
// says what was tried ("kann nicht angelegt werden").
[[noreturn]] void ThrowFileFailure(const std::string& path, const std::string& action, std::error_code error);
