// The file system on Windows, through the Win32 API with wide (UTF-16)
// paths, so that every name a UTF-8 path can hold works.
#include "core/files/file_system.h"

#include "core/files/bounded_read.h"
#include "core/wide_text.h"
#include "core/windows_api.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// SQLite locks bytes near 1 GiB of a database; the lock that marks a file
// as being made lies far beyond anything it touches.
constexpr DWORD HeldLockOffsetHigh = 0x40000000;

// Several Windows codes collapse into one portable condition, so a caller can compare with
// std::errc; a file another program has open without sharing counts as permission denied. Every
// other code keeps its raw number under system_category.
std::error_code ErrorCode(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION: return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::make_error_code(std::errc::file_exists);
    default: return std::error_code(static_cast<int>(error), std::system_category());
    }
}

// Must directly follow the call that failed: another Win32 call in between, even a CloseHandle,
// may overwrite the thread's last error.
[[noreturn]] void ThrowLastError()
{
    throw EFileFailure(ErrorCode(::GetLastError()));
}

// The same three codes that ErrorCode turns into no_such_file_or_directory; KindOf relies on the
// two lists agreeing.
bool Missing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_DRIVE;
}

// FILE_SHARE_DELETE is what lets TNewFile rename or delete its file by name while its own handle
// is still open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags = 0)
{
    return ::CreateFileW(Widen(path).c_str(), access, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

// Locks a single byte at offset 0x40000000 * 2^32 = 2^62; Windows allows locks beyond the end of a
// file, so the file does not grow. Without LOCKFILE_FAIL_IMMEDIATELY in `how` the call waits for
// the byte. The lock belongs to the handle and ends when that is closed.
bool LockHeld(HANDLE file, DWORD how)
{
    OVERLAPPED at{};
    at.OffsetHigh = HeldLockOffsetHigh;
    return ::LockFileEx(file, how, 0, 1, 0, &at) != 0;
}

// Opens a file to read: a regular file only, or (`anyKind`) a pipe or
// device too. Reports what it is otherwise.
HANDLE OpenToRead(const std::string& path, TFileRead& result, bool anyKind)
{
    // Folders are sorted out before the open, because CreateFileW without backup semantics refuses
    // them with "access denied", which would be reported as Unreadable.
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.Fault = TReadFault::Folder;
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = OpenExisting(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        result.Fault = Missing(::GetLastError()) ? TReadFault::Missing : TReadFault::Unreadable;
        return file;
    }
    LARGE_INTEGER size{};
    // A pipe or device has no size to ask for, so with `anyKind` the handle is returned and
    // result.Size is left as it was.
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
        if (anyKind)
            return file;
        result.Fault = TReadFault::NotRegular;
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    result.Size = static_cast<std::uintmax_t>(size.QuadPart);
    return file;
}

// Returns the bytes read, 0 at the end of a file, or -1 on failure. ReadFile counts in 32 bits, so
// one call asks for at most 1 GiB: with room for 5 GiB, the caller gets at most 1 GiB and has to
// call again.
std::ptrdiff_t ReadSome(HANDLE file, char* buffer, std::size_t room)
{
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    if (!::ReadFile(file, buffer, asked, &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace

std::filesystem::path NativePath(const std::string& path)
{
    return std::filesystem::path(Widen(path));
}

std::string Utf8Path(const std::filesystem::path& path)
{
    return Narrow(path.native());
}

std::string EnvironmentValue(const char* name)
{
    const wchar_t* value = ::_wgetenv(Widen(name).c_str());
    // An unset variable and an empty one both give "".
    return value ? Narrow(value) : "";
}

// Asks for no access rights (0), enough to query attributes even where the content may not be
// read. Missing has two meanings: with `error` clear nothing is there, with `error` set the path
// could not be examined.
TFileKind KindOf(const std::string& path, std::error_code& error)
{
    error.clear();
    // Backup semantics open folders too; a link is followed.
    const HANDLE file = OpenExisting(path, 0, FILE_FLAG_BACKUP_SEMANTICS);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD failure = ::GetLastError();
        if (!Missing(failure))
            error = ErrorCode(failure);
        return TFileKind::Missing;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // Stays Other for devices and pipes, and also when a disk file's attributes cannot be queried.
    TFileKind kind = TFileKind::Other;
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &information))
        kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TFileKind::Folder : TFileKind::Regular;
    ::CloseHandle(file);
    return kind;
}

bool CanWrite(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // OPEN_EXISTING neither creates nor truncates, so trying leaves the content alone. A folder
    // fails here, as it cannot be opened without backup semantics.
    const HANDLE file = OpenExisting(path, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

TFileRead ReadFileStart(const std::string& path, std::size_t count)
{
    TFileRead result;
    const HANDLE file = OpenToRead(path, result, false);
    if (file == INVALID_HANDLE_VALUE)
        return result;
    result.Bytes.resize(count);
    std::size_t filled = 0;
    // One read may bring less than asked, so the loop goes on until `count` bytes are there or a
    // read brings 0. A file shorter than `count` is no fault.
    while (filled < count) {
        const std::ptrdiff_t got = ReadSome(file, result.Bytes.data() + filled, count - filled);
        if (got < 0) {
            result.Fault = TReadFault::Unreadable;
            break;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::CloseHandle(file);
    // Cuts the buffer to what was really read; after a failed read the partial bytes are dropped,
    // so a fault never comes with content.
    result.Bytes.resize(result.Fault == TReadFault::None ? filled : 0);
    return result;
}

TFileRead ReadWholeFile(const std::string& path, std::size_t limit)
{
    TFileRead opened;
    const HANDLE file = OpenToRead(path, opened, true);
    if (file == INVALID_HANDLE_VALUE)
        return opened;
    // From here on the outcome is ReadBounded's; `opened` only contributes the size found when
    // opening.
    TFileRead result = ReadBounded(
        [file](char* buffer, std::size_t room) { return ReadSome(file, buffer, room); }, opened.Size, limit);
    ::CloseHandle(file);
    return result;
}

struct TNewFile::TImpl {
    HANDLE File = INVALID_HANDLE_VALUE;
    // True once nothing is left at Path_ for the destructor to delete: the file was moved to its
    // target, or already removed.
    bool Placed = false;
};

// Creates the file beside its target, so that placing it is a rename within one folder. With
// random letters k3Xq9Z, "C:\data\album.db" is built as "C:\data\.album.db.neu-k3Xq9Z". If this
// throws, no file has been created, so the destructor, which then does not run, is not missed.
TNewFile::TNewFile(const std::string& target) : Target_(target), Impl_(std::make_unique<TImpl>())
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    // The bounds are inclusive and sizeof counts the closing zero: 63 - 2 = 61 is the index of the
    // last of 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    const std::size_t slash = target.find_last_of("\\/");
    // Keeps the separator at its end; a target without one leaves the folder empty, which means
    // the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; Impl_->File == INVALID_HANDLE_VALUE; ++attempt) {
        std::string suffix(6, 'X');
        for (char& c : suffix)
            c = Letters[pick(entropy)];
        Path_ = folder + "." + name + ".neu-" + suffix;
        // Others may read, write, rename and remove it (SQLite opens it by
        // name while it is built); the lock below marks it as ours.
        Impl_->File = ::CreateFileW(Widen(Path_).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        // CREATE_NEW fails if the name exists, and only that is worth another suffix. Any other
        // error throws at once, and so does a taken name from attempt 101 on.
        if (Impl_->File == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt > 100))
            ThrowLastError();
    }
    // RemoveIfUnheld tells a file still being built from an abandoned one by this byte. Windows
    // also drops the lock when the process ends, so a crash leaves the file removable.
    LockHeld(Impl_->File, LOCKFILE_EXCLUSIVE_LOCK);
}

// Also clears up after an exception from Write or from placing, since Placed is then still false.
// Closing the handle releases the lock on a placed file too.
TNewFile::~TNewFile()
{
    // Removed while still held, so that no one sees it unheld.
    if (!Impl_->Placed)
        ::DeleteFileW(Widen(Path_).c_str());
    ::CloseHandle(Impl_->File);
}

void TNewFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD wrote = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(Impl_->File, bytes.data(), asked, &wrote, nullptr))
            ThrowLastError();
        // Advances by what was written, not by what was asked, so a short write continues where it
        // stopped.
        bytes.remove_prefix(wrote);
    }
}

void TNewFile::TakePermissionsOf(const std::string&)
{
    // A new file takes its folder's access rights, as a replaced one had.
}

// Returns false if another file already has the target name; the new one is then deleted and the
// other left as it is. Any other failure throws. The flush comes before the move, so that the
// target name does not appear before the content is on disk.
bool TNewFile::PlaceUnlessTaken()
{
    if (!::FlushFileBuffers(Impl_->File))
        ThrowLastError();
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (!::MoveFileExW(Widen(Path_).c_str(), Widen(Target_).c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Saved first, because it is compared twice and may still be thrown.
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            throw EFileFailure(ErrorCode(error));
        ::DeleteFileW(Widen(Path_).c_str());
        Impl_->Placed = true;  // nothing left to remove
        return false;
    }
    Impl_->Placed = true;
    return true;
}

void TNewFile::PlaceReplacing()
{
    // If the flush fails, the move is not tried, and the last error belongs to whichever call
    // failed.
    if (!::FlushFileBuffers(Impl_->File) ||
        !::MoveFileExW(Widen(Path_).c_str(), Widen(Target_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowLastError();
    Impl_->Placed = true;
}

// True means that nobody held the byte; it is not the result of the deletion. A file that cannot
// be opened, a missing one included, gives false.
bool RemoveIfUnheld(const std::string& path)
{
    // LockFileEx needs a handle with read or write access, so opening with no rights would not do.
    const HANDLE file = OpenExisting(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool unheld = LockHeld(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
    // Deletes before closing, while the byte is still locked by this handle.
    if (unheld)
        ::DeleteFileW(Widen(path).c_str());
    ::CloseHandle(file);
    return unheld;
}
