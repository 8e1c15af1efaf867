#include "platform/FileApi.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"

#include <climits>
#include <fcntl.h>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::string HostFolderOf(const std::string& hostPath)
{
    const std::string_view name = detail::HostBaseName(hostPath);
    const std::size_t end = static_cast<std::size_t>(name.data() - hostPath.data());
    if (end == 0)
        return ".";
    return end == 1 ? "/" : hostPath.substr(0, end - 1);
}

bool IsFolder(const std::string& hostPath)
{
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// rename that never replaces; file systems without RENAME_NOREPLACE get a
// check right before the rename instead.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

BOOL MoveLinkAcrossVolumes(const std::string& hostFrom, const std::string& hostTo)
{
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(hostFrom.c_str(), target.data(), target.size() - 1);
    if (length < 0)
        return detail::FailErrno(errno);
    target[static_cast<std::size_t>(length)] = '\0';
    if (::symlink(target.data(), hostTo.c_str()) != 0)
        return detail::Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
    if (::unlink(hostFrom.c_str()) != 0) {
        const int error = errno;
        ::unlink(hostTo.c_str());
        return detail::FailErrno(error);
    }
    return TRUE;
}

// A file moves to another volume as a copy and a delete; when the source
// cannot be deleted, the copy goes again so that nothing is doubled.
BOOL MoveAcrossVolumes(const std::string& hostFrom, const std::string& hostTo, const struct stat& source)
{
    if (S_ISDIR(source.st_mode))
        return detail::Fail(ERROR_NOT_SAME_DEVICE);
    if (S_ISLNK(source.st_mode))
        return MoveLinkAcrossVolumes(hostFrom, hostTo);
    if (!S_ISREG(source.st_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    if (!detail::CopyRegularFile(hostFrom, hostTo, true, {}))
        return GetLastError() == ERROR_FILE_EXISTS ? detail::Fail(ERROR_ALREADY_EXISTS) : FALSE;
    if (::unlink(hostFrom.c_str()) != 0) {
        const int error = errno;
        ::unlink(hostTo.c_str());
        return detail::FailErrno(error);
    }
    return TRUE;
}

}  // namespace

namespace detail {

bool ResolvePath(const char* call, const std::string& path, std::string* hostPath)
{
    if (Faulted(call, path))
        return false;
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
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
    if (S_ISLNK(st.st_mode))
        return ::unlink(host.c_str()) == 0 ? TRUE : detail::FailErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return detail::Fail(ERROR_DIRECTORY);
    if ((detail::ReadStoredAttributes(host).bits & FILE_ATTRIBUTE_READONLY) != 0)
        return detail::Fail(ERROR_ACCESS_DENIED);
    if (::rmdir(host.c_str()) != 0)
        return detail::Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : detail::ErrorFromErrno(errno));
    return TRUE;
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
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("MoveFile", from, &hostFrom) || !detail::ResolvePath("MoveFile", to, &hostTo))
        return FALSE;
    struct stat source {};
    if (::lstat(hostFrom.c_str(), &source) != 0)
        return detail::FailOnPath(errno, hostFrom);
    const int error = RenameNoReplace(hostFrom, hostTo);
    switch (error) {
    case 0:
        return TRUE;
    case EXDEV:
        return MoveAcrossVolumes(hostFrom, hostTo, source);
    case ENOENT:
        return detail::Fail(ERROR_PATH_NOT_FOUND);
    case EEXIST: {
        // On a volume that ignores case, a new case of the same name is the same entry.
        struct stat target {};
        if (hostFrom != hostTo && ::lstat(hostTo.c_str(), &target) == 0 && SameEntry(source, target))
            return ::rename(hostFrom.c_str(), hostTo.c_str()) == 0 ? TRUE : detail::FailErrno(errno);
        return detail::Fail(ERROR_ALREADY_EXISTS);
    }
    default:
        return detail::FailErrno(error);
    }
}

BOOL GetFileIdentity(const std::string& path, FileIdentity* identity)
{
    std::string host;
    if (!detail::ResolvePath("GetFileIdentity", path, &host))
        return FALSE;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    identity->device = st.st_dev;
    identity->inode = st.st_ino;
    return TRUE;
}

bool IsSameEntry(const std::string& a, const std::string& b)
{
    FileIdentity first;
    FileIdentity second;
    return GetFileIdentity(a, &first) && GetFileIdentity(b, &second) && first == second;
}

std::string GetShortPathName(const std::string& path)
{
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
        buffer.resize(buffer.size() * 2);
    }
    return FromHost(buffer.data());
}

BOOL ReplaceFileContents(const std::string& path, const std::string& contents)
{
    std::string host;
    if (!detail::ResolvePath("ReplaceFileContents", path, &host))
        return FALSE;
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
    const int error = detail::ReadWholeFile(host, contents);
    return error == 0 ? TRUE : detail::FailOnPath(error, host);
}

}  // namespace plat
