// Walking a tree to pack it: every folder opened relative to the one above
// with O_NOFOLLOW, every entry looked at without following it.

#include "platform/PackTreeApi.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

// Shared by the top folder and every subfolder; O_CLOEXEC keeps folder descriptors out of programs
// started later, and subfolders add O_NOFOLLOW so that a link is never entered.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// One open folder of a walk and its listing.
class PackFolder final : public detail::HandleObject {
public:
    PackFolder(int fd, std::string hostFolder) : m_fd(fd), m_hostFolder(std::move(hostFolder))
    {
        // Child paths are built by plain appending (HostFolder() + name in OpenPackSubfolder), so
        // the slash must be there: "/d" becomes "/d/", and an empty path becomes "/".
        if (m_hostFolder.empty() || m_hostFolder.back() != '/')
            m_hostFolder += '/';
    }
    ~PackFolder() override
    {
        // The listing owns a duplicate of m_fd, so each is closed on its own.
        if (m_listing != nullptr)
            ::closedir(m_listing);
        ::close(m_fd);
    }
    PackFolder(const PackFolder&) = delete;
    PackFolder& operator=(const PackFolder&) = delete;

    int Fd() const { return m_fd; }
    /// The folder's host path with a trailing slash (for the attribute
    /// store on kernels without the folder-relative calls).
    const std::string& HostFolder() const { return m_hostFolder; }

    /// The next host name of the listing; null at the end (errno 0) or on
    /// failure. After the end the listing starts again.
    const char* NextHostName()
    {
        if (m_listing == nullptr) {
            // The listing reads through a duplicate because closedir closes the descriptor it was
            // given, and m_fd must stay open for openat, statx and unlinkat on this folder.
            const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
            m_listing = fd < 0 ? nullptr : ::fdopendir(fd);
            if (m_listing == nullptr) {
                // fdopendir failed, so no DIR owns the duplicate and it is closed here.
                if (fd >= 0)
                    ::close(fd);
                return nullptr;
            }
            // The copy shares its position with the listings before it.
            ::rewinddir(m_listing);
        }
        for (;;) {
            // Cleared so that a null from readdir tells the end (errno still 0) from a read error.
            errno = 0;
            const struct dirent* entry = ::readdir(m_listing);
            if (entry == nullptr) {
                // A walk keeps a folder open while it walks the folders below;
                // its listing's own descriptor goes as soon as it is read.
                const int error = errno;
                ::closedir(m_listing);
                m_listing = nullptr;
                // closedir may change errno, so the readdir result is saved and put back for
                // NextPackEntry.
                errno = error;
                return nullptr;
            }
            const std::string_view name = entry->d_name;
            // Skipping "." and ".." keeps a walk from revisiting the folder or its parent.
            if (name != "." && name != "..")
                return entry->d_name;
        }
    }

private:
    int m_fd;
    std::string m_hostFolder;
    // Opened on the first NextHostName and closed again at the end of each pass.
    DIR* m_listing = nullptr;
};

HANDLE FailHandle(DWORD code)
{
    detail::Fail(code);
    return INVALID_HANDLE_VALUE;
}

// The target text of the link `name` of `folderFd`, however long.
bool ReadLinkAt(int folderFd, const char* name, std::string* target)
{
    // Starts at 256 bytes and doubles, because readlinkat gives no sign of truncation: a result
    // that fills the whole buffer may be cut short. A 300-byte target reads 256 (full), then 300
    // of 512, which is kept.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlinkat(folderFd, name, buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target->assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Fed by a statx that does not follow links, so a link is kLink whatever it leads to; pipes,
// sockets and devices fall to kSpecial.
PackKind KindOf(const struct statx& st, bool mountPoint)
{
    if (S_ISLNK(st.stx_mode))
        return PackKind::kLink;
    if (S_ISDIR(st.stx_mode))
        return mountPoint ? PackKind::kMountPoint : PackKind::kFolder;
    return S_ISREG(st.stx_mode) ? PackKind::kFile : PackKind::kSpecial;
}

// Fills `entry` for the entry `hostName` of `folder`; 0 or an errno.
int Describe(const PackFolder& folder, const char* hostName, PackEntry* entry)
{
    detail::EntryInfo info;
    // Attributes, times and size come from ReadEntryInfo; type, mode and inode come from a
    // separate statx that neither follows a link nor triggers an automount.
    if (const int error = detail::ReadEntryInfo(folder.Fd(), hostName, folder.HostFolder(), &info))
        return error;
    struct statx st {};
    if (::statx(folder.Fd(), hostName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_INO,
                &st) != 0)
        return errno;
    *entry = PackEntry{};
    entry->name = NameFromHost(hostName);
    entry->kind = KindOf(st, info.mountPoint);
    entry->attributes = info.attributes;
    entry->creation = info.creation;
    entry->access = info.access;
    entry->write = info.write;
    // Only regular files carry a length; folders, links and specials report 0 whatever
    // ReadEntryInfo gave.
    entry->size = entry->kind == PackKind::kFile ? info.size : 0;
    // The mask drops the file-type bits of stx_mode.
    entry->mode = st.stx_mode & 07777;
    // Taken without following a link, so a link's identity is its own, not its target's.
    entry->identity = FileIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    // A link whose target text cannot be read fails the whole entry with readlinkat's errno.
    if (entry->kind == PackKind::kLink && !ReadLinkAt(folder.Fd(), hostName, &entry->linkTarget))
        return errno;
    return 0;
}

}  // namespace

HANDLE OpenPackFolder(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("FindFirstFile", path, &host))
        return INVALID_HANDLE_VALUE;
    const int fd = detail::RetryEintr([&] { return ::open(host.c_str(), kFolderFlags); });
    if (fd < 0)
        return FailHandle(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
    // The folder object takes over fd; the handle releases both through CloseHandle.
    return detail::ToHandle(new PackFolder(fd, host));
}

HANDLE OpenPackSubfolder(HANDLE handle, const std::string& name)
{
    const PackFolder* parent = detail::FromHandle<PackFolder>(handle);
    if (parent == nullptr)
        return FailHandle(ERROR_INVALID_HANDLE);
    const std::string host = NameToHost(name);
    const int fd = detail::RetryEintr([&] { return ::openat(parent->Fd(), host.c_str(), kFolderFlags | O_NOFOLLOW); });
    if (fd < 0) {
        const int error = errno;
        // With O_DIRECTORY a link answers ENOTDIR rather than ELOOP.
        struct statx link {};
        // The statx runs only for ENOTDIR, to tell a link (refused as a reparse point) from a
        // plain file (ERROR_DIRECTORY).
        const bool isLink = error == ELOOP || (error == ENOTDIR && ::statx(parent->Fd(), host.c_str(), AT_SYMLINK_NOFOLLOW,
                                                                          STATX_TYPE, &link) == 0 &&
                                               S_ISLNK(link.stx_mode));
        if (isLink)
            return FailHandle(ERROR_REPARSE_POINT_ENCOUNTERED);
        return FailHandle(error == ENOTDIR ? ERROR_DIRECTORY : detail::ErrorFromErrno(error));
    }
    struct statx st {};
    // Read from the opened descriptor itself, so the mount check looks at the folder actually
    // opened, not at whatever the name leads to by now.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return FailHandle(detail::ErrorFromErrno(error));
    }
    // A folder with another volume or a bind mount on it is closed and refused, so a walk stays on
    // its own tree.
    if (detail::IsMountPoint(st, fd, ".")) {
        ::close(fd);
        return FailHandle(ERROR_REPARSE_POINT_ENCOUNTERED);
    }
    // The appended host path serves only the attribute store; opens below this folder go through
    // fd.
    return detail::ToHandle(new PackFolder(fd, parent->HostFolder() + host));
}

BOOL NextPackEntry(HANDLE handle, PackEntry* entry)
{
    auto* folder = detail::FromHandle<PackFolder>(handle);
    if (folder == nullptr || entry == nullptr)
        return detail::Fail(folder == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    // An entry gone between listing and Describe (ENOENT) is passed over and the next name tried;
    // any other error ends the call with that errno.
    for (;;) {
        const char* name = folder->NextHostName();
        if (name == nullptr)
            return errno == 0 ? detail::Fail(ERROR_NO_MORE_FILES) : detail::FailErrno(errno);
        const int error = Describe(*folder, name, entry);
        if (error == 0)
            return TRUE;
        if (error != ENOENT)
            return detail::FailErrno(error);
    }
}

BOOL GetPackEntry(HANDLE handle, const std::string& name, PackEntry* entry)
{
    const auto* folder = detail::FromHandle<PackFolder>(handle);
    if (folder == nullptr || entry == nullptr)
        return detail::Fail(folder == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    // Looks the name up directly rather than through the listing, so the listing's position is
    // left as it was.
    const int error = Describe(*folder, NameToHost(name).c_str(), entry);
    return error == 0 ? TRUE : detail::Fail(error == ENOENT ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(error));
}

HANDLE OpenPackFile(HANDLE handle, const std::string& name, std::uint64_t* size)
{
    const auto* folder = detail::FromHandle<PackFolder>(handle);
    if (folder == nullptr)
        return FailHandle(ERROR_INVALID_HANDLE);
    const std::string host = NameToHost(name);
    // O_NONBLOCK: a pipe put where the file was must not hold the walk.
    const int fd = detail::RetryEintr(
        [&] { return ::openat(folder->Fd(), host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0)
        return FailHandle(errno == ELOOP ? ERROR_CANT_RESOLVE_FILENAME : detail::ErrorFromErrno(errno));
    struct stat st {};
    // Checks what was really opened, so a folder, pipe or device put where the file was is
    // refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FailHandle(ERROR_ACCESS_DENIED);
    }
    ::fcntl(fd, F_SETFL, O_RDONLY);
    *size = static_cast<std::uint64_t>(st.st_size);
    return detail::FileHandleOf(fd);
}

BOOL ReadPackFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read)
{
    const int fd = detail::FileDescriptorOf(handle);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // A single read, repeated only on EINTR; a short count, and 0 at the end of the file, are
    // returned as they are.
    const ssize_t got = detail::RetryEintr([&] { return ::read(fd, buffer, toRead); });
    if (got < 0)
        return detail::FailErrno(errno);
    if (read != nullptr)
        *read = static_cast<DWORD>(got);
    return TRUE;
}

BOOL DeletePackEntry(HANDLE handle, const std::string& name)
{
    const auto* folder = detail::FromHandle<PackFolder>(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // Flag 0 makes unlinkat refuse a folder, which it reports as EISDIR.
    if (::unlinkat(folder->Fd(), NameToHost(name).c_str(), 0) == 0)
        return TRUE;
    return detail::Fail(errno == EISDIR ? ERROR_ACCESS_DENIED : detail::ErrorFromErrno(errno));
}

BOOL RemovePackFolder(HANDLE handle, const std::string& name)
{
    const auto* folder = detail::FromHandle<PackFolder>(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (::unlinkat(folder->Fd(), NameToHost(name).c_str(), AT_REMOVEDIR) == 0)
        return TRUE;
    // A non-empty folder may answer either ENOTEMPTY or EEXIST, so both become
    // ERROR_DIR_NOT_EMPTY.
    return detail::Fail(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : detail::ErrorFromErrno(errno));
}

BOOL CreatePackLink(const std::string& path, const std::string& target)
{
    std::string host;
    if (!detail::ResolvePath("CreateSymbolicLink", path, &host))
        return FALSE;
    // Only the link's own path is resolved; the target text is written byte for byte, as
    // ReadLinkAt read it.
    return ::symlink(target.c_str(), host.c_str()) == 0 ? TRUE : detail::FailErrno(errno);
}

PackFolderChain::PackFolderChain(std::string top) : m_top(std::move(top)) {}

PackFolderChain::~PackFolderChain()
{
    CloseFrom(0);
}

// Closes the deepest folders first until `depth` remain; m_names keeps one entry fewer than
// m_folders because the top has no name, and CloseFrom(0) closes the top too.
void PackFolderChain::CloseFrom(std::size_t depth)
{
    while (m_folders.size() > depth) {
        CloseHandle(m_folders.back());
        m_folders.pop_back();
    }
    m_names.resize(depth == 0 ? 0 : depth - 1);
}

HANDLE PackFolderChain::Folder(const std::vector<std::string>& levels, std::size_t count)
{
    std::size_t kept = 0;
    // Counts the leading levels already open. With names {a,b,c} open and levels {a,x}, count 2:
    // kept is 1, CloseFrom(2) leaves top and a, and only x is opened.
    while (kept < m_names.size() && kept < count && m_names[kept] == levels[kept])
        ++kept;
    // CloseFrom(kept + 1) keeps the top and the matching levels; with nothing open there is
    // nothing to close.
    if (!m_folders.empty())
        CloseFrom(kept + 1);
    // The top is opened by path, first and again after Close or after a failed top open.
    if (m_folders.empty()) {
        const HANDLE top = OpenPackFolder(m_top);
        if (top == INVALID_HANDLE_VALUE)
            return top;
        m_folders.push_back(top);
    }
    // Each missing level opens relative to the one above; on failure the levels opened so far stay
    // held, and the next call reuses those that match.
    for (std::size_t level = m_names.size(); level < count; ++level) {
        const HANDLE child = OpenPackSubfolder(m_folders.back(), levels[level]);
        if (child == INVALID_HANDLE_VALUE)
            return child;
        m_folders.push_back(child);
        m_names.push_back(levels[level]);
    }
    return m_folders.back();
}

}  // namespace plat
