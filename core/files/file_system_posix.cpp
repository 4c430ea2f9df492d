// The file system on POSIX systems (Linux, and Emscripten's file systems).
#include "core/files/file_system.h"

#include "core/files/bounded_read.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(int error)
{
    throw EFileFailure(std::error_code(error, std::generic_category()));
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Opens a file to read. A regular file only (`anyKind` false) is opened
// without waiting: were the name a FIFO (or swapped for one meanwhile), a
// plain open would wait for a writer for ever. With `anyKind`, a FIFO or
// device is opened as it is (a FIFO waits for its writer, as `<(…)` needs).
// -1 with the fault when it cannot be read.
int OpenToRead(const std::string& path, TFileRead& result, bool anyKind)
{
    struct stat status {};
    bool wait = false;
    if (anyKind && ::stat(path.c_str(), &status) == 0)
        wait = !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (wait ? 0 : O_NONBLOCK));
    if (fd < 0) {
        result.Fault = errno == ENOENT ? TReadFault::Missing
                     : errno == EISDIR ? TReadFault::Folder
                                       : TReadFault::Unreadable;
        return -1;
    }
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) || (!anyKind && !S_ISREG(status.st_mode))) {
        result.Fault = S_ISDIR(status.st_mode) ? TReadFault::Folder : TReadFault::NotRegular;
        ::close(fd);
        return -1;
    }
    result.Size = S_ISREG(status.st_mode) ? static_cast<std::uintmax_t>(status.st_size) : 0;
    return fd;
}

}  // namespace

std::filesystem::path NativePath(const std::string& path)
{
    return std::filesystem::path(path);
}

std::string Utf8Path(const std::filesystem::path& path)
{
    return path.string();
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

TFileKind KindOf(const std::string& path, std::error_code& error)
{
    error.clear();
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            error = std::error_code(errno, std::generic_category());
        return TFileKind::Missing;
    }
    if (S_ISDIR(status.st_mode))
        return TFileKind::Folder;
    return S_ISREG(status.st_mode) ? TFileKind::Regular : TFileKind::Other;
}

bool CanWrite(const std::string& path)
{
    return ::access(path.c_str(), W_OK) == 0 && ::access(FolderOf(path).c_str(), W_OK) == 0;
}

TFileRead ReadFileStart(const std::string& path, std::size_t count)
{
    TFileRead result;
    const int fd = OpenToRead(path, result, false);
    if (fd < 0)
        return result;
    result.Bytes.resize(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(fd, result.Bytes.data() + filled, count - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.Fault = TReadFault::Unreadable;
            break;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.Bytes.resize(result.Fault == TReadFault::None ? filled : 0);
    return result;
}

TFileRead ReadWholeFile(const std::string& path, std::size_t limit)
{
    TFileRead opened;
    const int fd = OpenToRead(path, opened, true);
    if (fd < 0)
        return opened;
    TFileRead result = ReadBounded(
        [fd](char* buffer, std::size_t room) -> std::ptrdiff_t {
            for (;;) {
                const ssize_t got = ::read(fd, buffer, room);
                if (got >= 0 || errno != EINTR)
                    return got;
            }
        },
        opened.Size, limit);
    ::close(fd);
    return result;
}

struct TNewFile::TImpl {
    int Fd = -1;
    bool Placed = false;
};

TNewFile::TNewFile(const std::string& target) : Target_(target), Impl_(std::make_unique<TImpl>())
{
    const std::filesystem::path path(target);
    Path_ = (path.parent_path() / ("." + path.filename().string() + ".neu-XXXXXX")).string();
    Impl_->Fd = ::mkostemp(Path_.data(), O_CLOEXEC);
    if (Impl_->Fd < 0)
        ThrowErrno(errno);
    // Held until the file is placed or removed: a later start removes a
    // temporary file that no process holds, left behind by a kill.
    ::flock(Impl_->Fd, LOCK_EX);
}

TNewFile::~TNewFile()
{
    // Removed before the lock goes, so that no one sees it unheld.
    if (!Impl_->Placed)
        ::unlink(Path_.c_str());
    ::close(Impl_->Fd);
}

void TNewFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(Impl_->Fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            ThrowErrno(wrote < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

void TNewFile::TakePermissionsOf(const std::string& like)
{
    struct stat old {};
    mode_t mode = 0;
    if (::stat(like.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(Impl_->Fd, mode) != 0)
        ThrowErrno(errno);
}

bool TNewFile::PlaceUnlessTaken()
{
    if (::fsync(Impl_->Fd) != 0)
        ThrowErrno(errno);
#ifdef __EMSCRIPTEN__
    // Emscripten's file systems have no hard links: the name is checked
    // first instead. A module is single-threaded, and in the browser the
    // only program at its files.
    struct stat taken {};
    if (::lstat(Target_.c_str(), &taken) == 0) {
        ::unlink(Path_.c_str());
        Impl_->Placed = true;  // nothing left to remove
        return false;
    }
    if (::rename(Path_.c_str(), Target_.c_str()) != 0)
        ThrowErrno(errno);
#else
    // A hard link fails when the name is taken: a rename never replaces.
    if (::link(Path_.c_str(), Target_.c_str()) != 0) {
        const int error = errno;
        if (error != EEXIST)
            ThrowErrno(error);
        ::unlink(Path_.c_str());
        Impl_->Placed = true;  // nothing left to remove
        return false;
    }
    ::unlink(Path_.c_str());
#endif
    Impl_->Placed = true;
    SyncFolder(Target_);
    return true;
}

void TNewFile::PlaceReplacing()
{
    if (::fsync(Impl_->Fd) != 0 || ::rename(Path_.c_str(), Target_.c_str()) != 0)
        ThrowErrno(errno);
    Impl_->Placed = true;
    SyncFolder(Target_);
}

bool RemoveIfUnheld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (unheld)
        ::unlink(path.c_str());
    ::close(fd);
    return unheld;
}
