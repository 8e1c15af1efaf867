// Rewriting a whole file in place of itself, keeping what it is.

#include "platform/FileRewrite.h"

#include "platform/FileReplace.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

bool SameFile(const struct stat& st, const FileIdentity& identity)
{
    return st.st_dev == identity.device && st.st_ino == identity.inode;
}

// Whether what stands at `hostPath` now is the file a rewrite was
// inspected for (nothing, for a new file).
bool StillThere(const std::string& hostPath, const RewriteTarget& target)
{
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0)
        return !target.exists && errno == ENOENT;
    return target.exists && SameFile(st, target.identity);
}

// The attributes a user's file carries besides its mode: the attribute
// store and creation time, and an access list. Best effort: some file
// systems keep none, and another user's attributes may not be readable.
void CopyExtendedAttributes(const std::string& fromHost, int toFd)
{
    const ssize_t size = ::listxattr(fromHost.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = ::listxattr(fromHost.c_str(), names.data(), names.size());
    for (std::size_t at = 0; listed > 0 && at < static_cast<std::size_t>(listed);) {
        const std::string_view name(names.data() + at);
        at += name.size() + 1;
        if (!name.starts_with("user.") && name != "system.posix_acl_access")
            continue;
        const std::string key(name);
        const ssize_t length = ::getxattr(fromHost.c_str(), key.c_str(), nullptr, 0);
        std::vector<char> value(static_cast<std::size_t>(length > 0 ? length : 0));
        if (length < 0 || ::getxattr(fromHost.c_str(), key.c_str(), value.data(), value.size()) != length)
            continue;
        ::fsetxattr(toFd, key.c_str(), value.data(), value.size(), 0);
    }
}

// Gives the new file `fd` what the old one `old` (at `oldHost`) is. The
// owner and group go first: changing them clears set-id bits, which the
// mode then brings back.
int TakeOver(int fd, const std::string& oldHost, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    CopyExtendedAttributes(oldHost, fd);
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return errno;
    mode_t mode = old.st_mode & 07777;
    // Another group must not read what the old one's group could.
    if (now.st_gid != old.st_gid)
        mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// Prepares the complete file at `tempHost` for taking the place of the
// target at `targetHost`. 0 or an errno; -1 when another file stands there.
int Finish(const std::string& tempHost, const std::string& targetHost, const RewriteTarget& target)
{
    const int fd = detail::RetryEintr([&] { return ::open(tempHost.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return errno;
    int error = 0;
    struct stat old {};
    if (target.exists && (::stat(targetHost.c_str(), &old) != 0 || !SameFile(old, target.identity)))
        error = -1;
    else if (target.exists)
        error = TakeOver(fd, targetHost, old);
    else if (::fchmod(fd, static_cast<mode_t>(0666 & ~detail::ProcessUmask())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error;
}

}  // namespace

BOOL InspectRewrite(const std::string& path, RewriteTarget* target)
{
    std::string host;
    if (!detail::ResolvePath("InspectRewrite", path, &host))
        return FALSE;
    *target = RewriteTarget();
    target->path = path;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) {
        const int error = errno;
        return error == ENOENT ? TRUE : detail::FailOnPath(error, host);
    }
    if (S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(host.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0)
            return detail::Fail(ERROR_CANT_RESOLVE_FILENAME);
        host = resolved;
        target->path = FromHost(host);
        if (target->path.empty())
            return FALSE;
    }
    if (!S_ISREG(st.st_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    target->exists = true;
    target->identity = FileIdentity{st.st_dev, st.st_ino};
    target->readOnly = (st.st_mode & S_IWUSR) == 0;
    target->writable = ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
    target->links = st.st_nlink;
    return TRUE;
}

BOOL CreateRewriteFile(const RewriteTarget& target, std::string* temp)
{
    std::string host;
    if (!detail::ResolvePath("CreateRewriteFile", target.path, &host))
        return FALSE;
    std::string tempHost;
    const int fd = detail::CreateTempBeside(host, 0600, &tempHost);
    if (fd < 0)
        return detail::FailOnPath(errno, host);
    ::close(fd);
    *temp = FromHost(tempHost);
    return temp->empty() ? FALSE : TRUE;
}

BOOL CommitRewrite(const RewriteTarget& target, const std::string& temp)
{
    std::string tempHost;
    std::string targetHost;
    if (!detail::ResolvePath("CommitRewrite", temp, &tempHost) ||
        !detail::ResolvePath("CommitRewrite", target.path, &targetHost))
        return FALSE;
    const int error = Finish(tempHost, targetHost, target);
    if (error != 0)
        return error < 0 ? detail::Fail(ERROR_SHARING_VIOLATION) : detail::FailErrno(error);
    // Looked at once more right before: the rename cannot ask for itself.
    if (!StillThere(targetHost, target))
        return detail::Fail(ERROR_SHARING_VIOLATION);
    const BOOL moved = target.exists ? MoveFileEx(temp, target.path, MOVEFILE_REPLACE_EXISTING)
                                     : MoveFile(temp, target.path);
    if (moved)
        detail::SyncFolder(detail::FolderOf(targetHost));
    return moved;
}

}  // namespace plat
