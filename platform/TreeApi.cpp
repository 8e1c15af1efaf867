#include "platform/TreeApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"
#include "platform/detail/MovedMetadata.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr std::size_t kListingBuffer = 32 * 1024;

// What a walk keeps of a folder it opened: enough to tell it apart and
// to give its copy the same permission bits and times.
constexpr unsigned kFolderStatxMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_ATIME | STATX_MTIME;

// One open folder of a walk: its descriptor, its paths, and where its
// listing stands.
class TreeFolder final : public detail::HandleObject {
public:
    TreeFolder(int fd, std::string path, std::string hostFolder, DWORD flags)
        : m_fd(fd), m_path(std::move(path)), m_hostFolder(std::move(hostFolder)), m_flags(flags)
    {
        if (m_hostFolder.empty() || m_hostFolder.back() != '/')
            m_hostFolder += '/';
    }
    ~TreeFolder() override { ::close(m_fd); }
    TreeFolder(const TreeFolder&) = delete;
    TreeFolder& operator=(const TreeFolder&) = delete;

    int Fd() const { return m_fd; }
    /// The folder's program path.
    const std::string& Path() const { return m_path; }
    /// The folder's host path with a trailing slash.
    const std::string& HostFolder() const { return m_hostFolder; }
    DWORD Flags() const { return m_flags; }
    /// The program path of an entry, for fault injection and nothing else.
    std::string PathOf(const std::string& name) const
    {
        return m_path.empty() || m_path.back() == '\\' ? m_path + name : m_path + '\\' + name;
    }

    /// Keeps what was read of the folder when it was opened (kFolderStatxMask).
    void SetStatus(const struct statx& st)
    {
        m_status = st;
        m_hasStatus = true;
    }
    /// The folder's status as it was when first asked for: its times before
    /// a walk's listing or a copy's writing changed them.
    bool Status(struct statx* st);
    bool Identity(FileIdentity* identity);
    void SetCreated(bool created) { m_created = created; }
    bool Created() const { return m_created; }

    /// The next host name and type from the listing; null at the end (errno
    /// 0) or on failure.
    const char* NextHostName(unsigned char* type);

private:
    int m_fd;
    std::string m_path;
    std::string m_hostFolder;
    DWORD m_flags;
    struct statx m_status {};
    bool m_hasStatus = false;
    bool m_created = false;
    std::vector<char> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_filled = 0;
};

bool TreeFolder::Status(struct statx* st)
{
    if (!m_hasStatus) {
        struct statx read {};
        if (::statx(m_fd, "", AT_EMPTY_PATH, kFolderStatxMask, &read) != 0)
            return false;
        SetStatus(read);
    }
    *st = m_status;
    return true;
}

bool TreeFolder::Identity(FileIdentity* identity)
{
    struct statx st {};
    if (!Status(&st))
        return false;
    *identity = FileIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    return true;
}

const char* TreeFolder::NextHostName(unsigned char* type)
{
    for (;;) {
        if (m_at >= m_filled) {
            if (m_buffer.empty())
                m_buffer.resize(kListingBuffer);
            const ssize_t got = detail::RetryEintr([&] { return ::getdents64(m_fd, m_buffer.data(), m_buffer.size()); });
            if (got <= 0) {
                if (got == 0)
                    errno = 0;
                return nullptr;
            }
            m_at = 0;
            m_filled = static_cast<std::size_t>(got);
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.data() + m_at);
        m_at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        *type = entry->d_type;
        return name;
    }
}

// The copies a walk made of files with several names: where the first
// name's copy went, by the source file's identity.
class LinkTable final : public detail::HandleObject {
public:
    /// Makes `target` another name of the copy made of `identity`; false
    /// when there is none (or it is gone), so that the file is copied.
    bool LinkTo(const FileIdentity& identity, detail::HostEntry target)
    {
        std::string copy;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            const auto found = m_copies.find(identity);
            if (found == m_copies.end())
                return false;
            copy = found->second;
        }
        return ::linkat(AT_FDCWD, copy.c_str(), target.folder, target.name, 0) == 0;
    }
    void Remember(const FileIdentity& identity, std::string copyHostPath)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_copies.emplace(identity, std::move(copyHostPath));
    }

private:
    struct Less {
        bool operator()(const FileIdentity& a, const FileIdentity& b) const
        {
            return a.device != b.device ? a.device < b.device : a.inode < b.inode;
        }
    };
    std::mutex m_lock;
    std::map<FileIdentity, std::string, Less> m_copies;
};

TreeFolder* FolderOf(HANDLE handle)
{
    return detail::FromHandle<TreeFolder>(handle);
}

bool Faulted(const char* call, const TreeFolder& folder, const std::string& name)
{
    return detail::AnyFaults() && detail::Faulted(call, folder.PathOf(name));
}

/// The folders of a call from `fromName` in one to `toName` in the other,
/// both seen by fault injection as `call`; false (the error set) when a
/// handle is no folder or a fault is injected.
bool TwoFolders(const char* call, HANDLE fromHandle, const std::string& fromName, HANDLE toHandle,
                const std::string& toName, TreeFolder** fromFolder, TreeFolder** toFolder)
{
    *fromFolder = FolderOf(fromHandle);
    *toFolder = FolderOf(toHandle);
    if (*fromFolder == nullptr || *toFolder == nullptr) {
        detail::Fail(ERROR_INVALID_HANDLE);
        return false;
    }
    return !Faulted(call, **fromFolder, fromName) && !Faulted(call, **toFolder, toName);
}

SpecialEntry SpecialOfType(unsigned char type)
{
    switch (type) {
    case DT_FIFO:
        return SpecialEntry::kPipe;
    case DT_SOCK:
        return SpecialEntry::kSocket;
    case DT_CHR:
    case DT_BLK:
        return SpecialEntry::kDevice;
    default:
        return SpecialEntry::kNone;
    }
}

// A link that leads nowhere (its target missing, or a loop of links).
bool IsDangling(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

struct EntryKind {
    DWORD attributes;
    SpecialEntry special;
};

// The listing's kind of an entry, looked up where the listing does not say.
EntryKind KindOf(int folderFd, const char* hostName, unsigned char type)
{
    if (type == DT_UNKNOWN) {
        struct statx st {};
        if (::statx(folderFd, hostName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &st) != 0)
            return {FILE_ATTRIBUTE_NORMAL, SpecialEntry::kNone};
        type = static_cast<unsigned char>(IFTODT(st.stx_mode));
    }
    switch (type) {
    case DT_REG:
        return {FILE_ATTRIBUTE_NORMAL, SpecialEntry::kNone};
    case DT_DIR:
        return {FILE_ATTRIBUTE_DIRECTORY, SpecialEntry::kNone};
    case DT_LNK: {
        struct statx target {};
        if (::statx(folderFd, hostName, AT_NO_AUTOMOUNT, STATX_TYPE, &target) != 0)
            return {FILE_ATTRIBUTE_REPARSE_POINT,
                    IsDangling(errno) ? SpecialEntry::kDanglingLink : SpecialEntry::kNone};
        const bool folder = S_ISDIR(target.stx_mode);
        return {FILE_ATTRIBUTE_REPARSE_POINT | (folder ? FILE_ATTRIBUTE_DIRECTORY : 0),
                SpecialOfType(static_cast<unsigned char>(IFTODT(target.stx_mode)))};
    }
    default:
        return {FILE_ATTRIBUTE_DEVICE, SpecialOfType(type)};
    }
}

// What a listing adds from the name and, when asked, the attribute store.
DWORD WithStoredBits(const TreeFolder& folder, const char* hostName, DWORD kind)
{
    DWORD attributes = kind;
    if ((folder.Flags() & TREE_LIST_STORED_ATTRIBUTES) != 0 && (kind & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        const DWORD stored = detail::ReadStoredAttributesAt(folder.Fd(), hostName, folder.HostFolder()).bits;
        // A file's read-only lives in its mode, which the listing does not read.
        attributes |= stored & (kind == FILE_ATTRIBUTE_DIRECTORY ? detail::kStoredBits
                                                                 : detail::kStoredBits & ~FILE_ATTRIBUTE_READONLY);
    }
    if (detail::IsDotHidden(hostName))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (attributes != FILE_ATTRIBUTE_NORMAL)
        attributes &= ~FILE_ATTRIBUTE_NORMAL;
    return attributes;
}

HANDLE FailHandle(DWORD code)
{
    detail::Fail(code);
    return INVALID_HANDLE_VALUE;
}

// The bits of a folder that its copy keeps: the permission bits, sticky
// (a shared folder that not everyone may empty) and set-group-ID (new
// entries take its group). Set-user-ID means nothing on a folder.
constexpr mode_t kFolderModeBits = S_ISGID | S_ISVTX | 0777;

// The bits a copy of `like` is made with: its own, and the owner's, who
// fills it. The umask may take more, never add; an unknown source gives
// the strictest folder that can be filled. (mkdir never sets set-group-ID
// itself: FinishTreeFolder does.)
mode_t ModeToMake(HANDLE like)
{
    TreeFolder* source = FolderOf(like);
    struct statx st {};
    if (source == nullptr || !source->Status(&st))
        return S_IRWXU;
    return (st.stx_mode & kFolderModeBits) | S_IRWXU;
}

// Opens the folder `name` of `folderFd` as a walk enters a folder (with its
// status in `*st`): never through a link, and not where another volume or
// a bind mount is mounted. -1 with errno set, or with `*reparse` set for a
// link or a mount point.
int OpenEnteredFolder(int folderFd, const char* name, struct statx* st, bool* reparse)
{
    *reparse = false;
    const int fd = detail::RetryEintr(
        [&] { return ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0) {
        const int error = errno;
        // With O_DIRECTORY a link answers ENOTDIR rather than ELOOP.
        struct statx link {};
        *reparse = error == ELOOP || (error == ENOTDIR && ::statx(folderFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE,
                                                                  &link) == 0 && S_ISLNK(link.stx_mode));
        errno = error;
        return -1;
    }
    if (::statx(fd, "", AT_EMPTY_PATH, kFolderStatxMask, st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (detail::IsMountPoint(*st, fd, ".")) {
        ::close(fd);
        *reparse = true;
        return -1;
    }
    return fd;
}

// Makes the folder `at` as a copy of `like` and opens it (program path
// `path`, host path `hostPath`), or opens the folder that is there.
HANDLE MakeFolder(detail::HostEntry at, const std::string& path, const std::string& hostPath, HANDLE like,
                  BOOL* created)
{
    const bool made = ::mkdirat(at.folder, at.name, ModeToMake(like)) == 0;
    if (!made && errno != EEXIST)
        return FailHandle(errno == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
    const int fd = detail::RetryEintr([&] { return ::openat(at.folder, at.name, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return FailHandle(errno == ENOTDIR ? ERROR_ALREADY_EXISTS : detail::ErrorFromErrno(errno));
    auto* folder = new TreeFolder(fd, path, hostPath, 0);
    folder->SetCreated(made);
    if (created != nullptr)
        *created = made ? TRUE : FALSE;
    return detail::ToHandle(folder);
}

// Gives the copy `to` of the folder `from`, once filled, `from`'s bits and
// times: for a copy (`lost` null) with the set-group-ID bit it was made
// with, for a move (`lost` given) as `mv` does, with its user attributes,
// owner and group, and what could not be kept in `*lost`.
BOOL FinishFolder(HANDLE fromHandle, HANDLE toHandle, DWORD* lost)
{
    TreeFolder* from = FolderOf(fromHandle);
    TreeFolder* to = FolderOf(toHandle);
    if (from == nullptr || to == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (!to->Created())
        return TRUE;
    struct statx st {};
    if (!from->Status(&st))
        return detail::FailErrno(errno);
    mode_t mode = st.stx_mode & kFolderModeBits;
    if (lost != nullptr) {
        // Written while the folder is still its owner's to write.
        *lost |= detail::CopyUserAttributes(from->Fd(), to->Fd());
        *lost |= detail::CopyOwnership({to->Fd(), ""}, st, &mode);
    } else {
        // Made in a folder whose new entries take its group, the folder got
        // the set-group-ID bit as every folder made there does: it keeps it.
        struct statx made {};
        if (::statx(to->Fd(), "", AT_EMPTY_PATH, STATX_MODE, &made) == 0)
            mode |= made.stx_mode & S_ISGID;
    }
    // The times first: a volume that refuses the bits (FAT) still takes them.
    const struct timespec times[2] = {{st.stx_atime.tv_sec, st.stx_atime.tv_nsec},
                                      {st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec}};
    if (::futimens(to->Fd(), times) != 0)
        return detail::FailErrno(errno);
    return ::fchmod(to->Fd(), mode) == 0 ? TRUE : detail::FailErrno(errno);
}

}  // namespace

HANDLE OpenTreeFolder(const std::string& path, DWORD flags)
{
    std::string host;
    if (!detail::ResolvePath("FindFirstFile", path, &host))
        return INVALID_HANDLE_VALUE;
    if ((flags & TREE_OPEN_AS_ENTERED) != 0) {
        host = detail::WithoutTrailingSlashes(std::move(host));
        struct statx st {};
        bool reparse = false;
        const int fd = OpenEnteredFolder(AT_FDCWD, host.c_str(), &st, &reparse);
        if (fd < 0 && reparse)
            return FailHandle(ERROR_REPARSE_POINT_ENCOUNTERED);
        if (fd < 0)
            return FailHandle(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                                  : detail::ErrorFromErrno(errno));
        auto* folder = new TreeFolder(fd, path, host, flags);
        folder->SetStatus(st);
        return detail::ToHandle(folder);
    }
    const int fd = detail::RetryEintr([&] { return ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return FailHandle(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
    auto* folder = new TreeFolder(fd, path, host, flags);
    // Read before any thread of a walk asks, and before its listing.
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, kFolderStatxMask, &st) == 0)
        folder->SetStatus(st);
    return detail::ToHandle(folder);
}

HANDLE OpenTreeSubfolder(HANDLE handle, const std::string& name, DWORD flags)
{
    TreeFolder* parent = FolderOf(handle);
    if (parent == nullptr)
        return FailHandle(ERROR_INVALID_HANDLE);
    if (Faulted("FindFirstFile", *parent, name))
        return INVALID_HANDLE_VALUE;
    const std::string host = NameToHost(name);
    struct statx st {};
    bool reparse = false;
    const int fd = OpenEnteredFolder(parent->Fd(), host.c_str(), &st, &reparse);
    if (fd < 0 && reparse)
        return FailHandle(ERROR_REPARSE_POINT_ENCOUNTERED);
    if (fd < 0)
        return FailHandle(errno == ENOTDIR ? ERROR_DIRECTORY : detail::ErrorFromErrno(errno));
    auto* folder = new TreeFolder(fd, parent->PathOf(name), parent->HostFolder() + host, flags);
    folder->SetStatus(st);
    return detail::ToHandle(folder);
}

HANDLE CreateTreeSubfolder(HANDLE handle, const std::string& name, HANDLE like, BOOL* created)
{
    TreeFolder* parent = FolderOf(handle);
    if (parent == nullptr)
        return FailHandle(ERROR_INVALID_HANDLE);
    if (Faulted("CreateDirectory", *parent, name))
        return INVALID_HANDLE_VALUE;
    const std::string host = NameToHost(name);
    return MakeFolder({parent->Fd(), host.c_str()}, parent->PathOf(name), parent->HostFolder() + host, like, created);
}

HANDLE CreateTreeFolder(const std::string& path, HANDLE like, BOOL* created)
{
    std::string host;
    if (!detail::ResolvePath("CreateDirectory", path, &host))
        return INVALID_HANDLE_VALUE;
    return MakeFolder({AT_FDCWD, host.c_str()}, path, host, like, created);
}

BOOL NextTreeEntry(HANDLE handle, TreeEntry* entry)
{
    TreeFolder* folder = FolderOf(handle);
    if (folder == nullptr || entry == nullptr)
        return detail::Fail(folder == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    unsigned char type = DT_UNKNOWN;
    const char* hostName = folder->NextHostName(&type);
    if (hostName == nullptr)
        return errno == 0 ? detail::Fail(ERROR_NO_MORE_FILES) : detail::FailErrno(errno);
    entry->name = NameFromHost(hostName);
    const EntryKind kind = KindOf(folder->Fd(), hostName, type);
    entry->attributes = WithStoredBits(*folder, hostName, kind.attributes);
    entry->special = kind.special;
    return TRUE;
}

SpecialEntry GetSpecialEntry(const std::string& path)
{
    std::string host;
    struct statx st {};
    if (!detail::ResolvePath("GetFileAttributes", path, &host) ||
        ::statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &st) != 0)
        return SpecialEntry::kNone;
    if (S_ISLNK(st.stx_mode) && ::statx(AT_FDCWD, host.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &st) != 0)
        return IsDangling(errno) ? SpecialEntry::kDanglingLink : SpecialEntry::kNone;
    return SpecialOfType(static_cast<unsigned char>(IFTODT(st.stx_mode)));
}

BOOL GetTreeFolderIdentity(HANDLE handle, FileIdentity* identity)
{
    TreeFolder* folder = FolderOf(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    return folder->Identity(identity) ? TRUE : detail::FailErrno(errno);
}

BOOL CopyTreeFolderAttributes(HANDLE fromHandle, HANDLE toHandle)
{
    TreeFolder* from = FolderOf(fromHandle);
    TreeFolder* to = FolderOf(toHandle);
    if (from == nullptr || to == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    const DWORD wanted = detail::ReadStoredAttributes(from->Fd()).bits & detail::kStoredBits;
    if (wanted == 0 && to->Created())
        return TRUE;
    const DWORD current = detail::ReadStoredAttributes(to->Fd()).bits;
    // Bits that others (file servers) keep in the same store stay as they are.
    const DWORD store = (current & ~detail::kStoredBits) | wanted;
    if (store == current)
        return TRUE;
    const int error = detail::WriteAttributeBits(to->Fd(), store);
    return error == 0 || error == ENOTSUP ? TRUE : detail::FailErrno(error);
}

BOOL FinishTreeFolder(HANDLE fromHandle, HANDLE toHandle)
{
    return FinishFolder(fromHandle, toHandle, nullptr);
}

HANDLE CreateTreeLinkTable()
{
    return detail::ToHandle(new LinkTable);
}

BOOL CopyTreeEntry(HANDLE fromHandle, const TreeEntry& from, HANDLE toHandle, const std::string& toName, DWORD flags,
                   const CopyProgress& progress, HANDLE linkTable, DWORD* lost)
{
    if (lost != nullptr)
        *lost = 0;
    TreeFolder* fromFolder = nullptr;
    TreeFolder* toFolder = nullptr;
    if (!TwoFolders("CopyFile", fromHandle, from.name, toHandle, toName, &fromFolder, &toFolder))
        return FALSE;
    const bool link = (from.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!link && ((from.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0 ||
                  from.special != SpecialEntry::kNone))
        return detail::Fail(ERROR_ACCESS_DENIED);
    const std::string hostFrom = NameToHost(from.name);
    const std::string hostTo = NameToHost(toName);
    const detail::HostEntry source{fromFolder->Fd(), hostFrom.c_str()};
    const detail::HostEntry target{toFolder->Fd(), hostTo.c_str()};
    const bool failIfExists = (flags & TREE_COPY_FAIL_IF_EXISTS) != 0;
    const bool asMoved = (flags & TREE_COPY_AS_MOVED) != 0;
    if (link)
        return detail::CopyLinkAt(source, target, failIfExists, asMoved, lost);
    LinkTable* table = asMoved ? detail::FromHandle<LinkTable>(linkTable) : nullptr;
    struct statx names {};
    const bool several = table != nullptr &&
                         ::statx(source.folder, source.name, AT_SYMLINK_NOFOLLOW, STATX_NLINK | STATX_INO, &names) ==
                             0 &&
                         names.stx_nlink > 1;
    const FileIdentity identity{makedev(names.stx_dev_major, names.stx_dev_minor), names.stx_ino};
    if (several && table->LinkTo(identity, target))
        return TRUE;
    detail::CopyRequest request;
    request.failIfExists = failIfExists;
    request.listedAsFile = true;
    request.replaceReadOnly = (flags & TREE_COPY_REPLACE_READ_ONLY) != 0;
    request.asMoved = asMoved;
    if (!detail::CopyFileAt(source, target, request, progress, lost))
        return FALSE;
    if (several)
        table->Remember(identity, toFolder->HostFolder() + hostTo);
    return TRUE;
}

BOOL FinishMovedTreeFolder(HANDLE fromHandle, HANDLE toHandle, DWORD* lost)
{
    *lost = 0;
    return FinishFolder(fromHandle, toHandle, lost);
}

BOOL CanRemoveFromTreeFolder(HANDLE handle)
{
    TreeFolder* folder = FolderOf(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    return ::faccessat(folder->Fd(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? TRUE : detail::FailErrno(errno);
}

BOOL MoveTreeEntry(HANDLE fromHandle, const std::string& fromName, HANDLE toHandle, const std::string& toName,
                   const CopyProgress& progress, DWORD* lost)
{
    if (lost != nullptr)
        *lost = 0;
    TreeFolder* fromFolder = nullptr;
    TreeFolder* toFolder = nullptr;
    if (!TwoFolders("MoveFile", fromHandle, fromName, toHandle, toName, &fromFolder, &toFolder))
        return FALSE;
    const std::string hostFrom = NameToHost(fromName);
    const std::string hostTo = NameToHost(toName);
    return detail::MoveFileAt({fromFolder->Fd(), hostFrom.c_str()}, {toFolder->Fd(), hostTo.c_str()}, progress,
                              lost);
}

BOOL DeleteTreeEntry(HANDLE handle, const std::string& name)
{
    TreeFolder* folder = FolderOf(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (Faulted("DeleteFile", *folder, name))
        return FALSE;
    const std::string host = NameToHost(name);
    if (::unlinkat(folder->Fd(), host.c_str(), 0) == 0)
        return TRUE;
    return detail::Fail(errno == EISDIR ? ERROR_ACCESS_DENIED : detail::ErrorFromErrno(errno));
}

BOOL RemoveTreeFolder(HANDLE handle, const std::string& name)
{
    TreeFolder* folder = FolderOf(handle);
    if (folder == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (Faulted("RemoveDirectory", *folder, name))
        return FALSE;
    const std::string host = NameToHost(name);
    if (::unlinkat(folder->Fd(), host.c_str(), AT_REMOVEDIR) == 0)
        return TRUE;
    switch (errno) {
    case ENOTEMPTY:
    case EEXIST:
        return detail::Fail(ERROR_DIR_NOT_EMPTY);
    case ENOTDIR:
        return detail::Fail(ERROR_DIRECTORY);
    default:
        return detail::FailErrno(errno);
    }
}

BOOL RemoveTreeLink(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("RemoveDirectory", path, &host))
        return FALSE;
    host = detail::WithoutTrailingSlashes(std::move(host));
    struct statx st {};
    if (::statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &st) != 0)
        return detail::FailOnPath(errno, host);
    if (S_ISLNK(st.stx_mode))
        return ::unlink(host.c_str()) == 0 ? TRUE : detail::FailErrno(errno);
    if (S_ISDIR(st.stx_mode) && detail::IsMountPoint(st, AT_FDCWD, host.c_str()))
        return detail::Fail(ERROR_REPARSE_POINT_ENCOUNTERED);
    return detail::Fail(ERROR_DIRECTORY);
}

}  // namespace plat
