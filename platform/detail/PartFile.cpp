#include "platform/detail/PartFile.h"

#include "platform/detail/Errors.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::detail {
namespace {

// The longest name the usual Linux file systems take, in bytes.
constexpr std::size_t kNameMax = 255;
constexpr std::string_view kPartSuffix = ".zqy-part";

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::uint32_t HashOf(std::string_view text)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// An unnamed file is named through its /proc link: linking it by its
// descriptor alone (AT_EMPTY_PATH) needs a privilege users lack.
bool CanLinkUnnamed()
{
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

std::string ProcLink(int fd)
{
    char link[40];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return link;
}

// Whether this kernel links a descriptor by itself (AT_EMPTY_PATH) for
// this process: newer kernels do for a file the caller opened, older ones
// only with a privilege. Until a link through /proc has shown otherwise it
// is tried first, since it spares the walk through /proc, which costs a
// copy of many small files as much as the copy of their data.
std::atomic<bool> g_emptyPathLinks{true};

// Links the unnamed file `fd` as `name` of `folder`: 0 or errno.
int LinkDescriptor(int fd, int folder, const char* name)
{
    if (g_emptyPathLinks.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return errno;
    }
    if (::linkat(AT_FDCWD, ProcLink(fd).c_str(), folder, name, AT_SYMLINK_FOLLOW) != 0)
        return errno;
    // Only refused for want of the privilege: /proc could link the same.
    g_emptyPathLinks.store(false, std::memory_order_relaxed);
    return 0;
}

DWORD CreateError(int error)
{
    return error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error);
}

bool SameInode(const struct statx& a, const struct statx& b)
{
    return a.stx_ino == b.stx_ino && a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

// Removes the part file at `path` when no writer holds it: its writer died.
// ERROR_SUCCESS when it is gone, ERROR_SHARING_VIOLATION while a live
// writer holds it, ERROR_ACCESS_DENIED for something that is not a file.
DWORD RemoveLeftover(int folder, const std::string& path)
{
    const int fd = RetryEintr(
        [&] { return ::openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY); });
    if (fd < 0)
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    // A volume without locks cannot tell a live writer from a dead one;
    // what stands there is then taken as a leftover.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    DWORD result = ERROR_SHARING_VIOLATION;
    struct statx held {};
    struct statx named {};
    if (free && (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &held) != 0 || !S_ISREG(held.stx_mode))) {
        result = ERROR_ACCESS_DENIED;
    } else if (free) {
        result = ERROR_SUCCESS;
        // Only the file just looked at goes: a new writer may have made
        // another under the name since.
        if (::statx(folder, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &named) == 0 && SameInode(held, named))
            ::unlinkat(folder, path.c_str(), 0);
    }
    ::close(fd);
    return result;
}

}  // namespace

std::string HiddenNameWith(std::string_view name, std::string_view suffix)
{
    std::string hidden = ".";
    const std::size_t room = kNameMax - hidden.size() - suffix.size();
    if (name.size() <= room) {
        hidden += name;
    } else {
        char hash[16];
        std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(HashOf(name)));
        std::size_t cut = room - std::string_view(hash).size();
        while (cut > 0 && IsContinuationByte(name[cut]))
            --cut;
        hidden += name.substr(0, cut);
        hidden += hash;
    }
    hidden += suffix;
    return hidden;
}

std::string PartName(std::string_view name)
{
    return HiddenNameWith(name, kPartSuffix);
}

PartFile::~PartFile()
{
    // Removed while still held, so that nobody takes it for a leftover.
    if (m_named && !m_published)
        ::unlinkat(m_to.folder, m_partPath.c_str(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
}

DWORD PartFile::Create(unsigned mode)
{
    const std::string_view name(m_to.name);
    const std::size_t slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
    const std::string folderPath = folder.empty() ? std::string(".") : std::string(folder);
    m_partPath = std::string(folder) + PartName(base);
    if (CanLinkUnnamed() && !Faulted("CreateUnnamedFile", m_to.name)) {
        m_fd = RetryEintr([&] {
            return ::openat(m_to.folder, folderPath.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
        });
        if (m_fd >= 0) {
            m_modeSet = true;
            return ERROR_SUCCESS;
        }
        // Volumes that cannot hold an unnamed file say so in one of these ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return CreateError(errno);
    }
    return CreateNamed();
}

// Made private to its owner until its bits are set at the end, so that a
// leftover check can always open it.
DWORD PartFile::CreateNamed()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_fd = RetryEintr([&] {
            return ::openat(m_to.folder, m_partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        });
        if (m_fd >= 0) {
            m_named = true;
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            return ERROR_SUCCESS;
        }
        if (errno != EEXIST)
            return CreateError(errno);
        if (const DWORD held = RemoveLeftover(m_to.folder, m_partPath))
            return held;
    }
    return ERROR_SHARING_VIOLATION;
}

DWORD PartFile::Publish(bool replace)
{
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    if (!m_named) {
        if (!replace)
            return LinkUnnamed(m_to.name);
        // Nothing replaces a name with an unnamed file in one step: it is
        // linked under the part name first, held like any part file.
        ::flock(m_fd, LOCK_EX | LOCK_NB);
        if (const DWORD error = LinkUnnamed(m_partPath))
            return error;
        m_named = true;
    }
    return RenameOver(replace);
}

DWORD PartFile::LinkUnnamed(const std::string& name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int error = LinkDescriptor(m_fd, m_to.folder, name.c_str());
        if (error == 0) {
            m_published = name == m_to.name;
            return ERROR_SUCCESS;
        }
        if (error != EEXIST)
            return CreateError(error);
        if (name == m_to.name)
            return ERROR_FILE_EXISTS;
        if (const DWORD held = RemoveLeftover(m_to.folder, name))
            return held;
    }
    return ERROR_SHARING_VIOLATION;
}

DWORD PartFile::RenameOver(bool replace)
{
    const HostEntry part{m_to.folder, m_partPath.c_str()};
    const int error = replace ? (::renameat(part.folder, part.name, m_to.folder, m_to.name) == 0 ? 0 : errno)
                              : RenameNoReplace(part, m_to);
    if (error == 0) {
        m_published = true;
        return ERROR_SUCCESS;
    }
    if (error == EEXIST && !replace)
        return ERROR_FILE_EXISTS;
    return error == EISDIR || error == ENOTEMPTY || error == EEXIST ? ERROR_ACCESS_DENIED : ErrorFromErrno(error);
}

}  // namespace plat::detail
