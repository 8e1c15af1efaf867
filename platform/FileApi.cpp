/*
 * Windows-style file calls carried out with POSIX calls. Each public call first turns the program
 * path into a host path with ResolvePath, which also applies injected faults and sets the last
 * error on failure. It then works on the host path and maps errno to Windows errors, using
 * FailOnPath to tell a missing entry from a missing folder above it. Moves go through MoveFileAt,
 * which renames without replacing. It falls back to copy-and-delete across volumes and to a
 * same-entry check for renames that only change case. A successful path move is then recorded with
 * NoteOwnRename.
 */
#include "platform/FileApi.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/detail/DriveTable.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/RenameRecord.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <cstdio>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::string HostFolderOf(const std::string& hostPath)
{
    const std::string_view name = detail::HostBaseName(hostPath);
    // HostBaseName is taken to return a view into `hostPath`, so the pointer difference is the
    // offset of the last name. For example, "/a/b" gives 3 and "/a", "/b" gives 1 and "/", and "b"
    // gives 0 and ".".
    const std::size_t end = static_cast<std::size_t>(name.data() - hostPath.data());
    if (end == 0)
        return ".";
    return end == 1 ? "/" : hostPath.substr(0, end - 1);
}

bool IsFolder(const std::string& hostPath)
{
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameEntry(const struct statx& a, const struct statx& b)
{
    // An entry is the same when its inode and both halves of its device number match.
    return a.stx_ino == b.stx_ino && a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

int LstatAt(detail::HostEntry entry, struct statx* st)
{
    // Returns 0 or the errno, and does not follow a final link.
    return ::statx(entry.folder, entry.name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, st) == 0 ? 0 : errno;
}

// A file or link moves to another volume as a copy that keeps what `mv`
// keeps, and a delete; when the source cannot be deleted, the copy goes
// again so that nothing is doubled.
BOOL MoveAcrossVolumes(detail::HostEntry from, detail::HostEntry to, const CopyProgress& progress, DWORD* lost)
{
    struct statx source {};
    if (const int error = LstatAt(from, &source))
        return detail::FailErrno(error);
    // Folders are not moved across volumes; only regular files and links are, and other kinds
    // (devices, FIFOs, sockets) are refused.
    if (S_ISDIR(source.stx_mode))
        return detail::Fail(ERROR_NOT_SAME_DEVICE);
    if (!S_ISREG(source.stx_mode) && !S_ISLNK(source.stx_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    detail::CopyRequest request;
    // The copy never overwrites an existing target, and a target that exists is reported as
    // ERROR_ALREADY_EXISTS, as a move reports it.
    request.failIfExists = true;
    request.listedAsFile = true;
    request.asMoved = true;
    const BOOL copied = S_ISLNK(source.stx_mode) ? detail::CopyLinkAt(from, to, true, true, lost)
                                                 : detail::CopyFileAt(from, to, request, progress, lost);
    if (!copied)
        return GetLastError() == ERROR_FILE_EXISTS ? detail::Fail(ERROR_ALREADY_EXISTS) : FALSE;
    // If the source cannot be removed, the fresh copy is removed instead, so the entry ends up in
    // one place only and the source's error is returned.
    if (::unlinkat(from.folder, from.name, 0) != 0) {
        const int error = errno;
        ::unlinkat(to.folder, to.name, 0);
        return detail::FailErrno(error);
    }
    return TRUE;
}

// On a volume that ignores case, a new case of the same name is the same
// entry, and renaming it onto itself is no replacement.
BOOL MoveOntoTaken(detail::HostEntry from, detail::HostEntry to)
{
    struct statx source {};
    struct statx target {};
    // Only when the names differ as text yet both lstat to the same inode is it a case change,
    // such as "a.txt" to "A.txt" on a volume that ignores case; then a plain renameat is done.
    if (std::string_view(from.name) != to.name && LstatAt(from, &source) == 0 && LstatAt(to, &target) == 0 &&
        SameEntry(source, target))
        return ::renameat(from.folder, from.name, to.folder, to.name) == 0 ? TRUE : detail::FailErrno(errno);
    return detail::Fail(ERROR_ALREADY_EXISTS);
}

}  // namespace

namespace detail {

// File systems without RENAME_NOREPLACE get a check right before the
// rename instead.
int RenameNoReplace(HostEntry from, HostEntry to)
{
    // Returns 0 or an errno. EINVAL is taken to mean the file system lacks RENAME_NOREPLACE; then
    // an lstat of the target stands in for the flag, with a short gap before the rename.
    if (::renameat2(from.folder, from.name, to.folder, to.name, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    struct statx st {};
    if (LstatAt(to, &st) == 0)
        return EEXIST;
    return ::renameat(from.folder, from.name, to.folder, to.name) == 0 ? 0 : errno;
}

BOOL MoveFileAt(HostEntry from, HostEntry to, const CopyProgress& progress, DWORD* lost)
{
    // No attribute loss is reported unless a cross-volume copy sets one.
    if (lost != nullptr)
        *lost = 0;
    switch (const int error = detail::RenameNoReplace(from, to)) {
    case 0:
        return TRUE;
    case EXDEV:
        return MoveAcrossVolumes(from, to, progress, lost);
    // ENOENT may mean either that the source is missing or that the target's folder is. If the
    // source exists, it is the target's folder. A missing source named by a plain path gets the
    // folder check of FailOnPath; otherwise the errno is mapped directly.
    case ENOENT: {
        struct statx source {};
        if (LstatAt(from, &source) != 0)
            return from.folder == AT_FDCWD ? FailOnPath(ENOENT, from.name) : FailErrno(ENOENT);
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    // ENOTEMPTY arrives when the target is a folder with entries in it, and is handled like an
    // existing target.
    case EEXIST:
    case ENOTEMPTY:
        return MoveOntoTaken(from, to);
    default:
        return FailErrno(error);
    }
}

std::string WithoutTrailingSlashes(std::string host)
{
    // For example, "/a/b//" becomes "/a/b", and "/" stays "/".
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    return host;
}

bool ResolvePath(const char* call, const std::string& path, std::string* hostPath)
{
    if (Faulted(call, path))
        return false;
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // The last error is cleared first so that a ToHost failure that sets no error of its own can
    // be told apart and reported as ERROR_PATH_NOT_FOUND.
    SetLastError(ERROR_SUCCESS);
    *hostPath = ToHost(path);
    if (!hostPath->empty())
        return true;
    if (GetLastError() == ERROR_SUCCESS)
        SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
}

BOOL FailOnPath(int error, const std::string& hostPath)
{
    // ENOENT becomes ERROR_PATH_NOT_FOUND when the folder above is missing too; otherwise the
    // errno mapping decides.
    if (error == ENOENT && !IsFolder(HostFolderOf(hostPath)))
        return Fail(ERROR_PATH_NOT_FOUND);
    return FailErrno(error);
}

}  // namespace detail

BOOL CreateDirectory(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("CreateDirectory", path, &host))
        return FALSE;
    // The mode passes through the umask. ENOENT here means a folder above is missing.
    if (::mkdir(host.c_str(), 0777) != 0)
        return detail::Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectory(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("RemoveDirectory", path, &host))
        return FALSE;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    // A link is removed itself with unlink, never its target.
    if (S_ISLNK(st.st_mode))
        return ::unlink(host.c_str()) == 0 ? TRUE : detail::FailErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return detail::Fail(ERROR_DIRECTORY);
    // A folder whose stored attributes hold READONLY is refused, as on Windows.
    if ((detail::ReadStoredAttributes(host).bits & FILE_ATTRIBUTE_READONLY) != 0)
        return detail::Fail(ERROR_ACCESS_DENIED);
    // Only EEXIST is mapped to ERROR_DIR_NOT_EMPTY here; other errors go through the errno
    // mapping.
    if (::rmdir(host.c_str()) != 0)
        return detail::Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : detail::ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveFileName(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("DeleteFile", path, &host))
        return FALSE;
    // Trailing slashes are stripped so lstat sees a link itself rather than the folder it points
    // to. Unlike DeleteFile, a file without write permission is still removed.
    host = detail::WithoutTrailingSlashes(std::move(host));
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    if (S_ISDIR(st.st_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    return ::unlink(host.c_str()) == 0 ? TRUE : detail::FailOnPath(errno, host);
}

BOOL DeleteFile(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("DeleteFile", path, &host))
        return FALSE;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    // A directory is not a file; a read-only file is refused as on Windows.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0))
        return detail::Fail(ERROR_ACCESS_DENIED);
    return ::unlink(host.c_str()) == 0 ? TRUE : detail::FailOnPath(errno, host);
}

BOOL MoveFile(const std::string& from, const std::string& to)
{
    return MoveFileWithProgress(from, to, {});
}

BOOL MoveFileWithProgress(const std::string& from, const std::string& to, const CopyProgress& progress)
{
    return MoveFileWithProgress(from, to, progress, nullptr);
}

BOOL MoveFileWithProgress(const std::string& from, const std::string& to, const CopyProgress& progress, DWORD* lost)
{
    if (lost != nullptr)
        *lost = 0;
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("MoveFile", from, &hostFrom) || !detail::ResolvePath("MoveFile", to, &hostTo))
        return FALSE;
    if (!detail::MoveFileAt({AT_FDCWD, hostFrom.c_str()}, {AT_FDCWD, hostTo.c_str()}, progress, lost))
        return FALSE;
    // Only a completed move is recorded.
    detail::NoteOwnRename(hostFrom, hostTo);
    return TRUE;
}

BOOL GetFileIdentity(const std::string& path, FileIdentity* identity)
{
    std::string host;
    if (!detail::ResolvePath("GetFileIdentity", path, &host))
        return FALSE;
    struct stat st {};
    // lstat reports a link's own identity, not its target's.
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    identity->device = st.st_dev;
    identity->inode = st.st_ino;
    return TRUE;
}

BOOL GetIdentityChain(const std::string& path, std::vector<FileIdentity>* chain, bool* whole)
{
    std::string host;
    if (!detail::ResolvePath("GetIdentityChain", path, &host))
        return FALSE;
    host = detail::NormalizeHostPath(host);
    char resolved[PATH_MAX];
    bool missing = false;
    // While the path does not exist (ENOENT or ENOTDIR), the call climbs to its parent until
    // realpath succeeds, and gives up at "/". For "/a/b/c" with c missing, "/a/b" is resolved and
    // `whole` is false.
    while (::realpath(host.c_str(), resolved) == nullptr) {
        if ((errno != ENOENT && errno != ENOTDIR) || host == "/")
            return detail::FailErrno(errno);
        host = HostFolderOf(host);
        missing = true;
    }
    if (whole != nullptr)
        *whole = !missing;
    chain->clear();
    // Lists the identity of each level from the resolved path up to the root: "/a/b" gives /a/b,
    // /a and /.
    for (std::string level = resolved;; level = HostFolderOf(level)) {
        struct stat st {};
        if (::stat(level.c_str(), &st) != 0)
            return detail::FailErrno(errno);
        chain->push_back(FileIdentity{st.st_dev, st.st_ino});
        if (level == "/")
            return TRUE;
    }
}

bool IsSameEntry(const std::string& a, const std::string& b)
{
    FileIdentity first;
    FileIdentity second;
    // False when either lookup fails, with that call's last error, or when the identities differ.
    return GetFileIdentity(a, &first) && GetFileIdentity(b, &second) && first == second;
}

std::string GetShortPathName(const std::string& path)
{
    // Host volumes have no short names, so the long name serves for both.
    return GetLongPathName(path);
}

std::string GetLongPathName(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("GetLongPathName", path, &host))
        return {};
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) {
        detail::FailOnPath(errno, host);
        return {};
    }
    // After checking that the entry exists, the path is returned unchanged; on failure an empty
    // string is returned.
    return path;
}

BOOL SetCurrentDirectory(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("SetCurrentDirectory", path, &host))
        return FALSE;
    if (::chdir(host.c_str()) == 0)
        return TRUE;
    const int error = errno;
    struct stat st {};
    // ENOTDIR with the path itself present means it names a non-folder. ENOTDIR from a non-folder
    // higher up makes stat fail, and the case falls through to FailOnPath.
    if (error == ENOTDIR && ::stat(host.c_str(), &st) == 0)
        return detail::Fail(ERROR_DIRECTORY);
    return detail::FailOnPath(error, host);
}

std::string GetCurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            detail::FailErrno(errno);
            return {};
        }
        // The buffer doubles on each ERANGE, from PATH_MAX to twice that and so on, until getcwd
        // fits.
        buffer.resize(buffer.size() * 2);
    }
    return FromHost(buffer.data());
}

std::string GetRemovedCurrentDirectory()
{
    // The kernel names a removed working directory by its old path with
    // this mark after it; getcwd then fails with ENOENT.
    constexpr std::string_view kRemovedMark = " (deleted)";
    std::vector<char> buffer(PATH_MAX);
    // Only a working directory that has been removed (getcwd fails with ENOENT) has a removed
    // name; in every other case the call fails with ERROR_FILE_NOT_FOUND.
    if (::getcwd(buffer.data(), buffer.size()) != nullptr || errno != ENOENT) {
        detail::Fail(ERROR_FILE_NOT_FOUND);
        return {};
    }
    // readlink does not end the text with a NUL, so the length it returns bounds the view.
    const ssize_t length = ::readlink("/proc/self/cwd", buffer.data(), buffer.size());
    // A link as long as the buffer may have been cut.
    const bool whole = length > 0 && static_cast<std::size_t>(length) < buffer.size();
    const std::string_view link(buffer.data(), whole ? static_cast<std::size_t>(length) : 0);
    if (link.empty() || link.front() != '/' || !link.ends_with(kRemovedMark)) {
        detail::Fail(ERROR_FILE_NOT_FOUND);
        return {};
    }
    // For example, "/tmp/x (deleted)" gives "/tmp/x" in program form.
    return FromHost(std::string(link.substr(0, link.size() - kRemovedMark.size())));
}

BOOL ReplaceFileContents(const std::string& path, const std::string& contents)
{
    std::string host;
    if (!detail::ResolvePath("ReplaceFileContents", path, &host))
        return FALSE;
    // Returns 0 or an errno; ENOENT is reported as a missing path without the folder check of
    // FailOnPath.
    const int error = detail::WriteFileAtomically(host, contents);
    if (error == 0)
        return TRUE;
    return detail::Fail(error == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error));
}

BOOL ReadFileContents(const std::string& path, std::string* contents)
{
    std::string host;
    if (!detail::ResolvePath("ReadFileContents", path, &host))
        return FALSE;
    // Returns 0 or an errno, which FailOnPath turns into a Windows error.
    const int error = detail::ReadWholeFile(host, contents);
    return error == 0 ? TRUE : detail::FailOnPath(error, host);
}

}  // namespace plat
