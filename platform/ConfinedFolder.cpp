// Writing below one folder without ever leaving it: every level is opened
// relative to the one above with O_NOFOLLOW, and files are renamed into
// place from a temporary name in their own folder.

#include "platform/ConfinedFolder.h"

#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {
namespace {

// Every folder level below the root is opened with these flags. O_NOFOLLOW makes a symbolic link
// fail the open rather than be followed, and O_DIRECTORY makes anything but a folder fail it.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A component is one name inside one folder. "." and ".." would move to another level and '/'
// would split the name into two levels, so each is refused; a NUL would end the name early in the
// C calls.
bool IsValidComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// An empty list is refused: the last component names the entry itself, so there must be at least
// one.
bool AreValid(const NameComponents& components)
{
    if (components.empty())
        return false;
    for (const std::string& name : components) {
        if (!IsValidComponent(name))
            return false;
    }
    return true;
}

// Why an entry that should be a folder could not be opened as one.
DWORD FolderError(int parentFd, const std::string& name, int error)
{
    // Only ELOOP (a link met with O_NOFOLLOW) and ENOTDIR (not a folder) need a closer look; other
    // errors are mapped directly. The lstat-like fstatat tells a link, reported as
    // ERROR_CANT_RESOLVE_FILENAME, from a file, reported as ERROR_DIRECTORY.
    if (error != ELOOP && error != ENOTDIR)
        return detail::ErrorFromErrno(error);
    struct stat st {};
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return ERROR_CANT_RESOLVE_FILENAME;
    return ERROR_DIRECTORY;
}

// Opens (and with `create` makes) the folder `name` in `parentFd`.
int OpenChildFolder(int parentFd, const std::string& name, bool create)
{
    int fd = detail::RetryEintr([&] { return ::openat(parentFd, name.c_str(), kFolderFlags); });
    // EEXIST from mkdirat is accepted because the entry may have appeared since the first open, or
    // may be a non-folder; the second open then either succeeds or fails and is classified below.
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST) {
            detail::FailErrno(errno);
            return -1;
        }
        fd = detail::RetryEintr([&] { return ::openat(parentFd, name.c_str(), kFolderFlags); });
    }
    if (fd < 0) {
        const int error = errno;
        // ENOENT after the optional create means the folder is missing and was not made, so it is
        // reported as a missing path.
        detail::Fail(error == ENOENT ? ERROR_PATH_NOT_FOUND : FolderError(parentFd, name, error));
    }
    return fd;
}

std::string TempName()
{
    // The counter keeps names made within the same clock tick apart; the clock value mixed with
    // the pid shifted left 8 bits separates processes. Uniqueness is still only likely, which is
    // why CreateFile retries on EEXIST.
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    char text[40];
    std::snprintf(text, sizeof text, ".zqx%08x%04x.tmp", now ^ static_cast<unsigned>(::getpid()) << 8,
                  counter.fetch_add(1) & 0xFFFF);
    return text;
}

struct timespec TimeOrNow(const FILETIME& time)
{
    // An all-zero FILETIME means "not given", and UTIME_NOW makes futimens use the time of the
    // call.
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0)
        return {0, UTIME_NOW};
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    UnixFromFileTime(time, &seconds, &nanoseconds);
    return {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
}

struct timespec TimeOrOmit(const FILETIME* time)
{
    // A null pointer becomes UTIME_OMIT, so futimens leaves that time as it is.
    return time == nullptr ? timespec{0, UTIME_OMIT} : TimeOrNow(*time);
}

mode_t ModeFor(const ConfinedFileInfo& info)
{
    // For example, permissions 0 with umask 022 give 0666 & ~022 = 0644. Permissions 04755 with
    // READONLY give 0755, then 0555, then 0555 after the umask: set-id bits never survive the 0777
    // mask.
    mode_t mode = info.permissions == 0 ? 0666 : static_cast<mode_t>(info.permissions & 0777);
    if ((info.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        mode &= ~mode_t{0222};
    return mode & ~static_cast<mode_t>(detail::ProcessUmask());
}

// Creation time and the stored attribute bits: best effort, since some
// file systems keep no extended attributes.
void StoreExtras(int fd, const ConfinedFileInfo& info)
{
    // Only these three attribute bits are stored; READONLY is expressed through the mode in
    // ModeFor instead.
    const DWORD stored = info.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (stored != 0)
        detail::WriteAttributeBits(fd, stored);
    if (info.creation.dwLowDateTime != 0 || info.creation.dwHighDateTime != 0)
        detail::WriteCreationTime(fd, info.creation);
}

// Copies [from, to) of `fd` into `file`.
BOOL CopyRange(int fd, off_t from, off_t to, ConfinedFile& file)
{
    std::vector<char> buffer(1 << 16);
    while (from < to) {
        // Reads at most one 64 KiB buffer at a time; pread leaves the offset of `fd` untouched.
        const auto want = static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(buffer.size())));
        const ssize_t got = detail::RetryEintr([&] { return ::pread(fd, buffer.data(), want, from); });
        if (got < 0)
            return detail::FailErrno(errno);
        // The file was cut short meanwhile: what is left of it reads as zeros.
        if (got == 0)
            return file.WriteHole(static_cast<std::uint64_t>(to - from));
        if (!file.Write(buffer.data(), static_cast<std::size_t>(got)))
            return FALSE;
        from += got;
    }
    return TRUE;
}

// Copies the data of `fd` (`size` bytes) into `file`, skipping its holes.
BOOL CopyData(int fd, off_t size, ConfinedFile& file)
{
    for (off_t at = 0; at < size;) {
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0)
            data = errno == ENXIO ? size : at;  // ENXIO: only a hole is left; else no holes known
        off_t hole = data < size ? ::lseek(fd, data, SEEK_HOLE) : size;
        if (hole < 0 || hole > size)
            hole = size;
        // Example: size 100 with data only at 40..60. At 0 the data lies at 40 and the hole at 60:
        // a 40-byte hole is written, then 40..60 is copied. At 60, ENXIO sets data to 100: a
        // 40-byte hole is written and nothing more is copied.
        if ((data > at && !file.WriteHole(static_cast<std::uint64_t>(data - at))) || !CopyRange(fd, data, hole, file))
            return FALSE;
        at = hole;
    }
    return TRUE;
}

}  // namespace

// Takes ownership of both descriptors: `folderFd` is the folder holding the file, and `fd` is the
// open temporary file inside it.
ConfinedFile::ConfinedFile(int folderFd, int fd, std::string tempName, std::string name)
    : m_folderFd(folderFd), m_fd(fd), m_tempName(std::move(tempName)), m_name(std::move(name))
{
}

ConfinedFile::~ConfinedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Until Commit has renamed the file, only the temporary name exists; removing it leaves the
    // final name as it was.
    if (!m_committed)
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
    ::close(m_folderFd);
}

BOOL ConfinedFile::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where the last call
        // stopped.
        const ssize_t written = detail::RetryEintr([&] { return ::write(m_fd, bytes, size); });
        if (written < 0)
            return detail::FailErrno(errno);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return TRUE;
}

BOOL ConfinedFile::WriteHole(std::uint64_t size)
{
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        return detail::FailErrno(errno);
    // Extending the length with ftruncate and seeking past it leaves the gap unwritten. This
    // relies on the offset being at the end of the file, as it is after sequential writes.
    const off_t end = at + static_cast<off_t>(size);
    if (::ftruncate(m_fd, end) != 0 || ::lseek(m_fd, end, SEEK_SET) < 0)
        return detail::FailErrno(errno);
    return TRUE;
}

BOOL ConfinedFile::Commit(const ConfinedFileInfo& info, bool replace)
{
    // After a successful Commit, or after a failed one that has already closed the file, m_fd is
    // -1, so a repeated Commit is refused.
    if (m_committed || m_fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // The attributes, mode and times are set while the file is still only reachable under its
    // temporary name, so it appears under its final name already complete.
    StoreExtras(m_fd, info);
    const struct timespec times[2] = {TimeOrNow(info.access), TimeOrNow(info.write)};
    if (::fchmod(m_fd, ModeFor(info)) != 0 || ::futimens(m_fd, times) != 0)
        return detail::FailErrno(errno);
    // std::exchange clears m_fd before closing, so the destructor never closes it a second time,
    // even when close reports an error.
    if (::close(std::exchange(m_fd, -1)) != 0)
        return detail::FailErrno(errno);
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(m_folderFd, m_tempName.c_str(), m_folderFd, m_name.c_str(), flags) != 0) {
        const int error = errno;
        // Without `replace`, RENAME_NOREPLACE makes any existing entry fail with EEXIST. With it,
        // EISDIR, ENOTEMPTY or EEXIST mean the name is taken by a folder.
        if (error == EEXIST && !replace)
            return detail::Fail(ERROR_FILE_EXISTS);
        if (error == EISDIR || error == ENOTEMPTY || error == EEXIST)
            return detail::Fail(ERROR_ACCESS_DENIED);
        return detail::FailErrno(error);
    }
    // Only now does the destructor keep the entry; any failure above leaves the temporary name to
    // be removed.
    m_committed = true;
    return TRUE;
}

ConfinedFolder::ConfinedFolder(const std::string& folder)
{
    // An empty result means ToHost failed, and the error it set is kept for GetOpenError.
    m_host = ToHost(folder);
    if (m_host.empty()) {
        m_openError = GetLastError();
        return;
    }
    int fd = detail::RetryEintr([&] { return ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // The folder given by the caller is trusted as it stands (links in it
    // are the user's own); only what lies below it is confined.
    std::size_t position = 1;
    while (fd >= 0 && position < m_host.size()) {
        const std::size_t slash = m_host.find('/', position);
        const std::string name = m_host.substr(position, slash == std::string::npos ? std::string::npos : slash - position);
        position = slash == std::string::npos ? m_host.size() : slash + 1;
        if (name.empty() || name == ".")
            continue;
        if (::mkdirat(fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
            m_openError = detail::ErrorFromErrno(errno);
            ::close(fd);
            return;
        }
        // No O_NOFOLLOW here, so links within the given path are followed, as the comment above
        // says.
        const int child = detail::RetryEintr([&] { return ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        // errno is saved before close can change it.
        const int error = errno;
        ::close(fd);
        fd = child;
        if (fd < 0)
            m_openError = error == ENOTDIR ? ERROR_DIRECTORY : detail::ErrorFromErrno(error);
    }
    m_fd = fd;
}

ConfinedFolder::~ConfinedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int ConfinedFolder::OpenParent(const NameComponents& components, bool create) const
{
    if (m_fd < 0) {
        detail::Fail(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (!AreValid(components)) {
        detail::Fail(ERROR_INVALID_NAME);
        return -1;
    }
    // The folder's own descriptor is duplicated so the loop can close each level it passes, the
    // first included, without touching m_fd.
    int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    // Every component but the last is a folder to open; the descriptor left at the end is the
    // parent of the last component, and the caller owns it.
    for (std::size_t i = 0; fd >= 0 && i + 1 < components.size(); ++i) {
        const int child = OpenChildFolder(fd, components[i], create);
        ::close(fd);
        fd = child;
    }
    return fd;
}

BOOL ConfinedFolder::GetEntry(const NameComponents& components, WIN32_FILE_ATTRIBUTE_DATA* data) const
{
    const int parent = OpenParent(components, false);
    if (parent < 0)
        return FALSE;
    // Rebuilds the host path of the parent folder, ending in '/', for ReadEntryInfo alongside the
    // open parent descriptor.
    std::string hostFolder = m_host;
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        hostFolder += "/" + components[i];
    hostFolder += "/";
    detail::EntryInfo info;
    const int error = detail::ReadEntryInfo(parent, components.back().c_str(), hostFolder, &info);
    ::close(parent);
    if (error != 0)
        return detail::Fail(error == ENOENT ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(error));
    data->dwFileAttributes = info.attributes;
    data->ftCreationTime = info.creation;
    data->ftLastAccessTime = info.access;
    data->ftLastWriteTime = info.write;
    // The 64-bit size is split into halves: 0x100000005 gives high 1 and low 5.
    data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(info.size);
    return TRUE;
}

BOOL ConfinedFolder::CreateFolders(const NameComponents& components)
{
    const int parent = OpenParent(components, true);
    if (parent < 0)
        return FALSE;
    const int fd = OpenChildFolder(parent, components.back(), true);
    ::close(parent);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

std::unique_ptr<ConfinedFile> ConfinedFolder::CreateFile(const NameComponents& components)
{
    const int parent = OpenParent(components, true);
    if (parent < 0)
        return nullptr;
    // O_EXCL with O_NOFOLLOW only succeeds on a name that does not yet exist and is not a link. A
    // collision (EEXIST) tries a fresh name, up to 100 times; any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TempName();
        const int fd = detail::RetryEintr([&] {
            return ::openat(parent, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (fd >= 0)
            return std::unique_ptr<ConfinedFile>(new ConfinedFile(parent, fd, std::move(temp), components.back()));
        if (errno != EEXIST) {
            detail::FailErrno(errno);
            break;
        }
    }
    ::close(parent);
    return nullptr;
}

BOOL ConfinedFolder::CopyInto(const NameComponents& components, ConfinedFile& file) const
{
    const int parent = OpenParent(components, false);
    if (parent < 0)
        return FALSE;
    const int fd = detail::RetryEintr([&] {
        // O_NONBLOCK keeps opening a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
        // from becoming the controlling one. The fstat check below then refuses anything that is
        // not a regular file.
        return ::openat(parent, components.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    const int error = errno;
    ::close(parent);
    if (fd < 0)
        return detail::Fail(error == ELOOP ? ERROR_CANT_RESOLVE_FILENAME : detail::ErrorFromErrno(error));
    struct stat st {};
    BOOL copied = FALSE;
    if (::fstat(fd, &st) != 0)
        copied = detail::FailErrno(errno);
    else if (!S_ISREG(st.st_mode))
        copied = detail::Fail(ERROR_ACCESS_DENIED);
    else
        copied = CopyData(fd, st.st_size, file);
    ::close(fd);
    return copied;
}

BOOL ConfinedFolder::SetFolderTimes(const NameComponents& components, const FILETIME* access, const FILETIME* write)
{
    const int parent = OpenParent(components, false);
    if (parent < 0)
        return FALSE;
    // Opened with the same rules as any folder level, so a link or file in the last place is
    // refused rather than having its times changed.
    const int fd = OpenChildFolder(parent, components.back(), false);
    ::close(parent);
    if (fd < 0)
        return FALSE;
    const struct timespec times[2] = {TimeOrOmit(access), TimeOrOmit(write)};
    const int result = ::futimens(fd, times);
    const int error = errno;
    ::close(fd);
    return result == 0 ? TRUE : detail::FailErrno(error);
}

}  // namespace plat
