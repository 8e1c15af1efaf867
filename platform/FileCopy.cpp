// Copying regular files: the data goes into a temporary file beside the
// destination, which is renamed into place only when it is complete.

#include "platform/FileApi.h"

#include "platform/TimeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr std::size_t kChunk = std::size_t{4} << 20;

// Closes a descriptor when the copy leaves, on every path.
class ScopedFd {
public:
    explicit ScopedFd(int fd) : m_fd(fd) {}
    ~ScopedFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool RangeCopyUnsupported(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

// One step of the copy: copy_file_range while the file systems allow it,
// then plain reads and writes. Returns the bytes copied (0 at the end) or -1.
ssize_t CopyChunk(int in, int out, bool* useRange, std::vector<char>* buffer)
{
    if (*useRange) {
        const ssize_t copied = detail::RetryEintr([&] { return ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0); });
        if (copied >= 0 || !RangeCopyUnsupported(errno))
            return copied;
        *useRange = false;
    }
    buffer->resize(kChunk);
    const ssize_t got = detail::RetryEintr([&] { return ::read(in, buffer->data(), buffer->size()); });
    for (ssize_t written = 0; written < got;) {
        const ssize_t n = detail::RetryEintr(
            [&] { return ::write(out, buffer->data() + written, static_cast<std::size_t>(got - written)); });
        if (n < 0)
            return -1;
        written += n;
    }
    return got;
}

DWORD CopyData(int in, int out, std::uint64_t total, const CopyProgress& progress)
{
    if (progress && !progress(0, total))
        return ERROR_REQUEST_ABORTED;
    bool useRange = true;
    std::vector<char> buffer;
    for (std::uint64_t done = 0;;) {
        const ssize_t copied = CopyChunk(in, out, &useRange, &buffer);
        if (copied < 0)
            return detail::ErrorFromErrno(errno);
        if (copied == 0)
            return ERROR_SUCCESS;
        done += static_cast<std::uint64_t>(copied);
        if (progress && !progress(done, total))
            return ERROR_REQUEST_ABORTED;
    }
}

// Times, permission bits and the attribute store of the source. A volume
// that keeps no extended attributes takes the file without them.
DWORD CopyMetadata(int in, int out, const struct statx& source)
{
    const detail::StoredAttributes stored = detail::ReadStoredAttributes(in);
    if (stored.bits != 0) {
        const int error = detail::WriteAttributeBits(out, stored.bits);
        if (error != 0 && error != ENOTSUP)
            return detail::ErrorFromErrno(error);
    }
    const int error = detail::WriteCreationTime(out, detail::CreationTimeOf(source, stored));
    if (error != 0 && error != ENOTSUP)
        return detail::ErrorFromErrno(error);
    if (::fchmod(out, source.stx_mode & 0777) != 0)
        return detail::ErrorFromErrno(errno);
    const struct timespec times[2] = {{source.stx_atime.tv_sec, source.stx_atime.tv_nsec},
                                      {source.stx_mtime.tv_sec, source.stx_mtime.tv_nsec}};
    if (::futimens(out, times) != 0)
        return detail::ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// The checks on an existing destination, before any data moves.
DWORD CheckDestination(const std::string& hostTo, const struct statx& source, bool failIfExists, bool* exists)
{
    struct stat st {};
    *exists = false;
    if (::lstat(hostTo.c_str(), &st) != 0)
        return errno == ENOENT ? ERROR_SUCCESS : detail::ErrorFromErrno(errno);
    *exists = true;
    const bool sameEntry = st.st_ino == source.stx_ino && major(st.st_dev) == source.stx_dev_major &&
                           minor(st.st_dev) == source.stx_dev_minor;
    if (sameEntry || S_ISDIR(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (failIfExists)
        return ERROR_FILE_EXISTS;
    // A read-only file is not overwritten, as on Windows: callers clear it first.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD PlaceFile(const std::string& temp, const std::string& hostTo, bool failIfExists)
{
    if (!failIfExists)
        return ::rename(temp.c_str(), hostTo.c_str()) == 0 ? ERROR_SUCCESS : detail::ErrorFromErrno(errno);
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, hostTo.c_str(), RENAME_NOREPLACE) == 0)
        return ERROR_SUCCESS;
    if (errno == EEXIST)
        return ERROR_FILE_EXISTS;
    if (errno != EINVAL)
        return detail::ErrorFromErrno(errno);
    // A file system without RENAME_NOREPLACE: check, then rename.
    struct stat st {};
    if (::lstat(hostTo.c_str(), &st) == 0)
        return ERROR_FILE_EXISTS;
    return ::rename(temp.c_str(), hostTo.c_str()) == 0 ? ERROR_SUCCESS : detail::ErrorFromErrno(errno);
}

// What CopyIntoUnnamed answers when the named temporary file must do instead.
constexpr DWORD kUseNamedTemp = 0xFFFFFFFF;

std::string FolderOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// A new destination is written as an unnamed file in its folder and linked
// under its name only once complete: nothing partial is ever visible, and no
// temporary name is made and renamed away, which costs a new file almost as
// much as its data. kUseNamedTemp where the volume has no unnamed files,
// /proc is missing, or another writer took the name meanwhile.
DWORD CopyIntoUnnamed(int in, const std::string& hostTo, const struct statx& source, bool failIfExists,
                      const CopyProgress& progress)
{
    const ScopedFd output(
        detail::RetryEintr([&] { return ::open(FolderOf(hostTo).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }));
    if (output.Get() < 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : kUseNamedTemp;
    DWORD result = CopyData(in, output.Get(), source.stx_size, progress);
    if (result == ERROR_SUCCESS)
        result = CopyMetadata(in, output.Get(), source);
    if (result != ERROR_SUCCESS)
        return result;
    const std::string self = "/proc/self/fd/" + std::to_string(output.Get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hostTo.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return ERROR_SUCCESS;
    if (errno == EEXIST && failIfExists)
        return ERROR_FILE_EXISTS;
    return kUseNamedTemp;
}

// Opens the source for reading; only a regular file (through a link too) is taken.
int OpenSource(const std::string& hostFrom, struct statx* st)
{
    struct stat before {};
    if (::stat(hostFrom.c_str(), &before) != 0)
        return -errno;
    if (!S_ISREG(before.st_mode))
        return -EACCES;
    // O_NONBLOCK: should the entry become a pipe after the check, opening it must not hang.
    const int fd = detail::RetryEintr(
        [&] { return ::open(hostFrom.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (fd < 0)
        return -errno;
    if (::statx(fd, "", AT_EMPTY_PATH, detail::kEntryStatxMask, st) != 0 || !S_ISREG(st->stx_mode)) {
        ::close(fd);
        return -EACCES;
    }
    return fd;
}

}  // namespace

namespace detail {

BOOL CopyRegularFile(const std::string& hostFrom, const std::string& hostTo, bool failIfExists,
                     const CopyProgress& progress)
{
    struct statx source {};
    const int in = OpenSource(hostFrom, &source);
    if (in < 0)
        return -in == EACCES ? Fail(ERROR_ACCESS_DENIED) : FailOnPath(-in, hostFrom);
    const ScopedFd input(in);
    bool exists = false;
    if (const DWORD refused = CheckDestination(hostTo, source, failIfExists, &exists))
        return Fail(refused);
    if (!exists) {
        const DWORD unnamed = CopyIntoUnnamed(in, hostTo, source, failIfExists, progress);
        if (unnamed != kUseNamedTemp)
            return unnamed == ERROR_SUCCESS ? TRUE : Fail(unnamed);
        if (::lseek(in, 0, SEEK_SET) != 0)
            return Fail(ErrorFromErrno(errno));
    }
    std::string temp;
    const ScopedFd output(CreateTempBeside(hostTo, 0600, &temp));
    if (output.Get() < 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    DWORD result = CopyData(in, output.Get(), source.stx_size, progress);
    if (result == ERROR_SUCCESS)
        result = CopyMetadata(in, output.Get(), source);
    if (result == ERROR_SUCCESS)
        result = PlaceFile(temp, hostTo, failIfExists);
    if (result != ERROR_SUCCESS) {
        ::unlink(temp.c_str());
        return Fail(result);
    }
    return TRUE;
}

}  // namespace detail

BOOL CopyFile(const std::string& from, const std::string& to, BOOL failIfExists)
{
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("CopyFile", from, &hostFrom) || !detail::ResolvePath("CopyFile", to, &hostTo))
        return FALSE;
    return detail::CopyRegularFile(hostFrom, hostTo, failIfExists != FALSE, {});
}

BOOL CopyFileEx(const std::string& from, const std::string& to, BOOL failIfExists, const CopyProgress& progress)
{
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("CopyFileEx", from, &hostFrom) || !detail::ResolvePath("CopyFileEx", to, &hostTo))
        return FALSE;
    return detail::CopyRegularFile(hostFrom, hostTo, failIfExists != FALSE, progress);
}

}  // namespace plat
