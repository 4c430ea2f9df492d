// The file system as the program needs it, one implementation per platform
// (file_system_posix.cpp, file_system_windows.cpp): what a path names,
// whether a file takes writes, reading an outside file whole up to a limit,
// and making a file whole or not at all (written under a temporary name in
// the target's folder, on disk, then renamed into place). No other file of
// the core calls the operating system's file functions.
//
// Paths are UTF-8 everywhere; NativePath turns one into the platform's own
// form for std::filesystem. Failures of the system are thrown as
// EFileFailure with a portable std::error_code (std::errc where one fits),
// which the callers turn into their own German messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// The longest outside file read whole: pasted lists, friends' and meets'
// lists, exported albums. Longer ones are refused without being read whole.
inline constexpr std::size_t LongestReadFile = 16 * 1024 * 1024;

class EFileFailure : public std::runtime_error {
public:
    explicit EFileFailure(std::error_code code) : std::runtime_error(code.message()), Code(code) {}
    std::error_code Code;
};

// `path` (UTF-8) as the platform's path, and back.
std::filesystem::path NativePath(const std::string& path);
std::string Utf8Path(const std::filesystem::path& path);

// The environment variable `name` in UTF-8, empty when it is unset. On
// Windows it is read as UTF-16: its narrow copy is in the ANSI code page,
// which cannot hold every user name (a folder below %APPDATA%).
std::string EnvironmentValue(const char* name);

enum class TFileKind { Missing, Regular, Folder, Other };

// What `path` names, following links. `error` is set (and Missing returned)
// when the system cannot tell, other than for a missing file.
TFileKind KindOf(const std::string& path, std::error_code& error);

// Whether the file `path` takes writes, and the folder beside it too (new
// files beside it, as a WAL needs them).
bool CanWrite(const std::string& path);

enum class TReadFault { None, Missing, Folder, NotRegular, Unreadable, TooLong };

struct TFileRead {
    TReadFault Fault = TReadFault::None;
    std::string Bytes;
    std::uintmax_t Size = 0;  // the file's size when it was opened
};

// The first `count` bytes of the regular file `path` (fewer if it is
// shorter) and its size. Never waits: a FIFO or device is NotRegular.
TFileRead ReadFileStart(const std::string& path, std::size_t count);

// The whole file `path`, TooLong (with no bytes) when it holds more than
// `limit` bytes. The buffer grows with what is read, so a small file costs
// little; a huge one is not read past `limit` + 1 bytes. A pipe or device
// is read as it comes (a named pipe waits for its writer, as a shell's
// `<(…)` needs); only a folder is refused.
TFileRead ReadWholeFile(const std::string& path, std::size_t limit = LongestReadFile);

// The same for a stream (standard input): Unreadable or TooLong, or all of it.
TFileRead ReadWholeStream(std::istream& in, std::size_t limit = LongestReadFile);

// A file being made for `target`: created empty under a hidden temporary
// name beside it (".NAME.neu-XXXXXX"), which others may open by Path(),
// and locked until it is placed or given up, so that RemoveIfUnheld leaves
// it alone. Placing syncs it to disk, renames it and syncs the folder; a
// file never placed is removed when this ends.
class TNewFile {
public:
    explicit TNewFile(const std::string& target);
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    const std::string& Path() const { return Path_; }

    // Appends `bytes`.
    void Write(std::string_view bytes);
    // Gives the file the permissions of the file `like`, or the usual ones
    // for a new file where there is none.
    void TakePermissionsOf(const std::string& like);
    // Renames it to the target unless that name is taken meanwhile; false
    // (the file removed) when it is.
    bool PlaceUnlessTaken();
    // Renames it to the target, replacing a file there in one step.
    void PlaceReplacing();

private:
    struct TImpl;
    std::string Target_;
    std::string Path_;
    std::unique_ptr<TImpl> Impl_;
};

// Removes the file `path` unless a TNewFile (of any process) holds it;
// true when removed.
bool RemoveIfUnheld(const std::string& path);
