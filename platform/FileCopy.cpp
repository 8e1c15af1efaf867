// Copying regular files. The copy is written as a part file (unnamed, or
// under a hidden name beside the destination) and takes the destination's
// name only when complete: a failed, cancelled or killed copy never leaves
// a partial file under that name, and an existing file keeps its old
// contents until the new ones are whole.

#include "platform/FileApi.h"

#include "platform/TimeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/MovedMetadata.h"
#include "platform/detail/PartFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

// Small enough that a cancel is seen within a fraction of a second even on
// a slow disk, large enough that a big file costs few calls.
constexpr std::size_t kChunk = std::size_t{2} << 20;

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

struct Device {
    unsigned major = ~0u;
    unsigned minor = ~0u;
    bool operator==(const Device&) const = default;
};

Device DeviceOf(const struct statx& st)
{
    return Device{st.stx_dev_major, st.stx_dev_minor};
}

// The volumes between which copy_file_range last failed on this thread: a
// walk from one volume to another that refuses it asks once, not per file.
thread_local Device t_noRangeFrom;
thread_local Device t_noRangeTo;

// Whether to try copy_file_range into `out`; the destination's volume is
// looked up only when the source's is one that refused before.
bool TryRangeCopy(int out, const struct statx& source)
{
    if (!(DeviceOf(source) == t_noRangeFrom))
        return true;
    struct statx destination {};
    return ::statx(out, "", AT_EMPTY_PATH, STATX_TYPE, &destination) != 0 || !(DeviceOf(destination) == t_noRangeTo);
}

void RememberNoRangeCopy(int out, const struct statx& source)
{
    struct statx destination {};
    if (::statx(out, "", AT_EMPTY_PATH, STATX_TYPE, &destination) != 0)
        return;
    t_noRangeFrom = DeviceOf(source);
    t_noRangeTo = DeviceOf(destination);
}

// The buffer for plain reads and writes, kept per thread rather than
// allocated per file.
std::vector<char>& CopyBuffer()
{
    thread_local std::vector<char> buffer;
    if (buffer.size() < kChunk)
        buffer.resize(kChunk);
    return buffer;
}

bool RangeCopyUnsupported(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

// The permission bits the process's umask takes from new files: a copy
// created with its source's bits needs no chmod unless the umask cut one.
mode_t ProcessUmask()
{
    static const mode_t umask = [] {
        std::string status;
        if (detail::ReadWholeFile("/proc/self/status", &status) == 0) {
            const std::size_t at = status.find("Umask:");
            if (at != std::string::npos)
                return static_cast<mode_t>(std::strtoul(status.c_str() + at + 6, nullptr, 8) & 0777);
        }
        return static_cast<mode_t>(0777);  // unknown: always set the bits
    }();
    return umask;
}

// One step of the copy at `*offset` (the same place in both files), at most
// `length` bytes: copy_file_range while the volumes allow it, then plain
// reads and writes. Returns the bytes copied (0 at the source's end) or -1.
ssize_t CopyChunk(int in, int out, off_t* offset, std::size_t length, bool* useRange, const struct statx& source)
{
    if (*useRange) {
        off_t inOffset = *offset;
        off_t outOffset = *offset;
        const ssize_t copied = detail::RetryEintr(
            [&] { return ::copy_file_range(in, &inOffset, out, &outOffset, length, 0); });
        if (copied >= 0 || !RangeCopyUnsupported(errno)) {
            if (copied > 0)
                *offset += copied;
            return copied;
        }
        *useRange = false;
        RememberNoRangeCopy(out, source);
    }
    std::vector<char>& buffer = CopyBuffer();
    const ssize_t got = detail::RetryEintr([&] { return ::pread(in, buffer.data(), length, *offset); });
    if (got <= 0)
        return got;
    for (ssize_t written = 0; written < got;) {
        const ssize_t n = detail::RetryEintr([&] {
            return ::pwrite(out, buffer.data() + written, static_cast<std::size_t>(got - written), *offset + written);
        });
        if (n < 0)
            return -1;
        written += n;
    }
    *offset += got;
    return got;
}

// A file that reports no size (as some pseudo files do) is read to its end.
DWORD CopyStream(int in, int out, const struct statx& source, const CopyProgress& progress)
{
    bool useRange = TryRangeCopy(out, source);
    for (off_t offset = 0;;) {
        const ssize_t copied = CopyChunk(in, out, &offset, kChunk, &useRange, source);
        if (copied < 0)
            return detail::ErrorFromErrno(errno);
        if (copied == 0)
            return ERROR_SUCCESS;
        if (progress && !progress(static_cast<std::uint64_t>(offset), 0))
            return ERROR_REQUEST_ABORTED;
    }
}

// The next stretch of data at or after `from`, as [*begin, *end): a volume
// that cannot tell holes reports the whole rest as data. False when only a
// hole is left.
bool NextData(int in, off_t from, off_t size, off_t* begin, off_t* end)
{
    const off_t data = ::lseek(in, from, SEEK_DATA);
    if (data < 0 && errno == ENXIO)
        return false;
    *begin = data < 0 ? from : std::min(data, size);
    const off_t hole = data < 0 ? size : ::lseek(in, *begin, SEEK_HOLE);
    *end = hole < 0 ? size : std::min(hole, size);
    return *begin < size;
}

// Only a file with fewer blocks than its size can hold holes; asking any
// other where its data lie costs two calls per file and finds one stretch.
bool MayHaveHoles(const struct statx& source)
{
    constexpr std::uint64_t kBlock = 512;
    return (source.stx_mask & STATX_BLOCKS) == 0 || source.stx_blocks * kBlock < source.stx_size;
}

// Copies the data the source held when it was opened: a file that grows
// meanwhile is copied up to its size then. Only the stretches that hold data
// are copied, so the holes of a sparse file stay holes in the copy; the
// length is set at the end, which makes a trailing hole.
DWORD CopyData(int in, int out, const struct statx& source, const CopyProgress& progress)
{
    const std::uint64_t size = source.stx_size;
    if (progress && !progress(0, size))
        return ERROR_REQUEST_ABORTED;
    if (size == 0)
        return CopyStream(in, out, source, progress);
    const off_t length = static_cast<off_t>(size);
    const bool sparse = MayHaveHoles(source);
    const auto nextData = [&](off_t from, off_t* begin, off_t* end) {
        if (sparse)
            return NextData(in, from, length, begin, end);
        *begin = from;
        *end = length;
        return from < length;
    };
    bool useRange = TryRangeCopy(out, source);
    off_t offset = 0;
    for (off_t begin = 0, end = 0; offset < length && nextData(offset, &begin, &end);) {
        for (offset = begin; offset < end;) {
            const std::size_t step = static_cast<std::size_t>(std::min<off_t>(end - offset, kChunk));
            const ssize_t copied = CopyChunk(in, out, &offset, step, &useRange, source);
            if (copied < 0)
                return detail::ErrorFromErrno(errno);
            if (copied == 0)
                return ERROR_SUCCESS;  // the source shrank: copied up to its end
            if (progress && !progress(static_cast<std::uint64_t>(offset), size))
                return ERROR_REQUEST_ABORTED;
        }
    }
    // Without holes the data copied reach the length already.
    if (sparse && ::ftruncate(out, length) != 0)
        return detail::ErrorFromErrno(errno);
    return offset < length && progress && !progress(size, size) ? ERROR_REQUEST_ABORTED : ERROR_SUCCESS;
}

// The bits a copy is made with: the source's, and its owner's write bit
// until the copy is complete, since a user's extended attributes are
// written only where the owner may write.
mode_t ModeToMake(const struct statx& source)
{
    return (source.stx_mode & 0777) | S_IWUSR;
}

// Times, permission bits and the attribute store of the source; for a
// move also its other user extended attributes, owner and group (what the
// destination could not take goes to `*lost`). A volume that keeps no
// extended attributes takes the file without them. The copy is always a
// new file; `modeSet`: it was created with ModeToMake's bits.
DWORD CopyMetadata(int in, int out, const struct statx& source, bool modeSet, bool asMoved, DWORD* lost)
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
    mode_t mode = source.stx_mode & 0777;
    if (asMoved) {
        *lost |= detail::CopyUserAttributes(in, out);
        // Owner and group first: a change of them clears set-id bits.
        *lost |= detail::CopyOwnership({out, ""}, source, &mode);
    }
    const mode_t made = ModeToMake(source);
    if ((!modeSet || mode != made || (made & ProcessUmask()) != 0) && ::fchmod(out, mode) != 0)
        return detail::ErrorFromErrno(errno);
    const struct timespec times[2] = {{source.stx_atime.tv_sec, source.stx_atime.tv_nsec},
                                      {source.stx_mtime.tv_sec, source.stx_mtime.tv_nsec}};
    if (::futimens(out, times) != 0)
        return detail::ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// Opens the source for reading; only a regular file is taken. One that the
// caller's listing did not show as a plain file is looked at first, so that
// a pipe or a device is never opened.
int OpenSource(detail::HostEntry from, bool listedAsFile, struct statx* st)
{
    if (!listedAsFile) {
        if (::statx(from.folder, from.name, 0, STATX_TYPE, st) != 0)
            return -errno;
        if (!S_ISREG(st->stx_mode))
            return -EACCES;
    }
    // O_NONBLOCK: should the entry become a pipe after the check, opening it must not hang.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (listedAsFile ? O_NOFOLLOW : 0);
    const int fd = detail::RetryEintr([&] { return ::openat(from.folder, from.name, flags); });
    if (fd < 0)
        return errno == ELOOP ? -EACCES : -errno;
    if (::statx(fd, "", AT_EMPTY_PATH, detail::kEntryStatxMask | STATX_BLOCKS | STATX_UID | STATX_GID, st) != 0 ||
        !S_ISREG(st->stx_mode)) {
        ::close(fd);
        return -EACCES;
    }
    return fd;
}

// What would refuse the copy at its end refuses it before any data is
// copied: a destination there already without leave to replace it, the
// source itself, a folder, a read-only file unless it may be replaced
// too (callers of CopyFileEx clear it first, as on Windows).
DWORD CheckDestination(detail::HostEntry to, const struct statx& source, bool failIfExists, bool replaceReadOnly)
{
    // A file that may not replace anything and fits one step is refused
    // just as well by its link at the end (ERROR_FILE_EXISTS): the names of
    // a tree copy are nearly all free, and looking each one up first cost
    // a copy of small files a tenth of its time.
    if (failIfExists && source.stx_size <= kChunk)
        return ERROR_SUCCESS;
    struct statx st {};
    if (::statx(to.folder, to.name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_INO, &st) != 0)
        return errno == ENOENT ? ERROR_SUCCESS : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno);
    if (failIfExists)
        return ERROR_FILE_EXISTS;
    const bool sameEntry = st.stx_ino == source.stx_ino && st.stx_dev_major == source.stx_dev_major &&
                           st.stx_dev_minor == source.stx_dev_minor;
    if (sameEntry || S_ISDIR(st.stx_mode))
        return ERROR_ACCESS_DENIED;
    if (S_ISREG(st.stx_mode) && (st.stx_mode & S_IWUSR) == 0 && !replaceReadOnly)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The link's own target text.
bool ReadLinkText(detail::HostEntry link, std::string* text)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(link.folder, link.name, buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        if (length >= 0)
            errno = ENAMETOOLONG;
        return false;
    }
    text->assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

DWORD LinkError(int error)
{
    return error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error);
}

// Makes the link `to` with `text`. Replacing, the new link is made under a
// hidden name beside it and renamed over the name, so that an entry there
// stays whole until the link takes its place; a folder is never replaced.
DWORD MakeLink(const std::string& text, detail::HostEntry to, bool replace)
{
    if (!replace)
        return ::symlinkat(text.c_str(), to.folder, to.name) == 0 ? ERROR_SUCCESS : LinkError(errno);
    struct statx st {};
    if (::statx(to.folder, to.name, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &st) == 0 && S_ISDIR(st.stx_mode))
        return ERROR_ACCESS_DENIED;
    const std::string_view name(to.name);
    const std::size_t slash = name.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1));
    const std::string part = folder + detail::PartName(slash == std::string_view::npos ? name : name.substr(slash + 1));
    ::unlinkat(to.folder, part.c_str(), 0);
    if (::symlinkat(text.c_str(), to.folder, part.c_str()) != 0)
        return LinkError(errno);
    if (::renameat(to.folder, part.c_str(), to.folder, to.name) != 0) {
        const int error = errno;
        ::unlinkat(to.folder, part.c_str(), 0);
        return error == EISDIR || error == ENOTEMPTY || error == EEXIST ? ERROR_ACCESS_DENIED : LinkError(error);
    }
    return ERROR_SUCCESS;
}

}  // namespace

namespace detail {

BOOL CopyFileAt(HostEntry from, HostEntry to, const CopyRequest& request, const CopyProgress& progress, DWORD* lost)
{
    DWORD notKept = 0;
    if (lost != nullptr)
        *lost = 0;
    struct statx source {};
    const int in = OpenSource(from, request.listedAsFile, &source);
    if (in < 0) {
        if (-in == EACCES)
            return Fail(ERROR_ACCESS_DENIED);
        return from.folder == AT_FDCWD ? FailOnPath(-in, from.name) : FailErrno(-in);
    }
    const ScopedFd input(in);
    if (const DWORD refused = CheckDestination(to, source, request.failIfExists, request.replaceReadOnly))
        return Fail(refused);
    PartFile part(to);
    DWORD result = part.Create(ModeToMake(source));
    if (result == ERROR_SUCCESS)
        result = CopyData(in, part.Fd(), source, progress);
    if (result == ERROR_SUCCESS)
        result = CopyMetadata(in, part.Fd(), source, part.ModeSet(), request.asMoved, &notKept);
    if (result == ERROR_SUCCESS)
        result = part.Publish(!request.failIfExists);
    if (result != ERROR_SUCCESS)
        return Fail(result);
    if (lost != nullptr)
        *lost = notKept;
    return TRUE;
}

BOOL CopyLinkAt(HostEntry from, HostEntry to, bool failIfExists, bool asMoved, DWORD* lost)
{
    if (lost != nullptr)
        *lost = 0;
    struct statx link {};
    if (::statx(from.folder, from.name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID | STATX_GID | STATX_ATIME |
                STATX_MTIME, &link) != 0)
        return from.folder == AT_FDCWD ? FailOnPath(errno, from.name) : FailErrno(errno);
    std::string text;
    if (!S_ISLNK(link.stx_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (!ReadLinkText(from, &text))
        return FailErrno(errno);
    if (const DWORD error = MakeLink(text, to, !failIfExists))
        return Fail(error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error);
    // A link's own times, as `cp -a` keeps them; a volume may refuse them.
    const struct timespec times[2] = {{link.stx_atime.tv_sec, link.stx_atime.tv_nsec},
                                      {link.stx_mtime.tv_sec, link.stx_mtime.tv_nsec}};
    ::utimensat(to.folder, to.name, times, AT_SYMLINK_NOFOLLOW);
    if (asMoved) {
        const DWORD notKept = CopyOwnership(to, link, nullptr);
        if (lost != nullptr)
            *lost = notKept;
    }
    return TRUE;
}

}  // namespace detail

BOOL CopyFile(const std::string& from, const std::string& to, BOOL failIfExists)
{
    return CopyFileEx(from, to, failIfExists, {});
}

BOOL CopyFileEx(const std::string& from, const std::string& to, BOOL failIfExists, const CopyProgress& progress)
{
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("CopyFile", from, &hostFrom) || !detail::ResolvePath("CopyFile", to, &hostTo))
        return FALSE;
    detail::CopyRequest request;
    request.failIfExists = failIfExists != FALSE;
    return detail::CopyFileAt({AT_FDCWD, hostFrom.c_str()}, {AT_FDCWD, hostTo.c_str()}, request, progress);
}

BOOL CopyFileReplacing(const std::string& from, const std::string& to, const CopyProgress& progress)
{
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("CopyFile", from, &hostFrom) || !detail::ResolvePath("CopyFile", to, &hostTo))
        return FALSE;
    detail::CopyRequest request;
    request.replaceReadOnly = true;
    return detail::CopyFileAt({AT_FDCWD, hostFrom.c_str()}, {AT_FDCWD, hostTo.c_str()}, request, progress);
}

BOOL CopyLink(const std::string& from, const std::string& to, BOOL failIfExists)
{
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("CopyFile", from, &hostFrom) || !detail::ResolvePath("CopyFile", to, &hostTo))
        return FALSE;
    hostFrom = detail::WithoutTrailingSlashes(std::move(hostFrom));
    hostTo = detail::WithoutTrailingSlashes(std::move(hostTo));
    return detail::CopyLinkAt({AT_FDCWD, hostFrom.c_str()}, {AT_FDCWD, hostTo.c_str()}, failIfExists != FALSE, false,
                              nullptr);
}

}  // namespace plat
