#include "platform/detail/SettingsIo.h"

#include "platform/SettingsFile.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat::detail {
namespace {

// Links followed before a chain counts as a loop, as the kernel counts.
constexpr int kMaxLinkHops = 40;

/// The code for `error` met on `hostPath`: a missing entry in a missing
/// folder is a missing path.
DWORD ErrorOn(int error, const std::string& hostPath)
{
    struct stat st {};
    if ((error == ENOENT && (::stat(FolderOf(hostPath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) ||
        error == ENOTDIR)
        return ERROR_PATH_NOT_FOUND;
    return ErrorFromErrno(error);
}

/// The file a rewrite of a path writes: the path itself, or the end of its
/// chain of links, which need not exist yet.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

std::string ReadLink(const std::string& hostPath)
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink(hostPath.c_str(), buffer.data(), buffer.size());
    return length < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(length));
}

DWORD FindTarget(const std::string& hostPath, Target* target)
{
    std::string at = hostPath;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return ErrorOn(errno, at);
            struct stat folder {};
            if (::stat(FolderOf(at).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
                return ERROR_PATH_NOT_FOUND;
            target->path = at;
            target->exists = false;
            return ERROR_SUCCESS;
        }
        if (!S_ISLNK(st.st_mode)) {
            target->path = at;
            target->exists = true;
            target->st = st;
            return ERROR_SUCCESS;
        }
        const std::string text = ReadLink(at);
        if (text.empty())
            return ErrorOn(errno, at);
        at = text.front() == '/' ? text : FolderOf(at) + "/" + text;
    }
    return ERROR_CANT_RESOLVE_FILENAME;
}

bool MayWrite(const std::string& hostPath)
{
    return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) == 0;
}

/// Why `target` may not be written, or ERROR_SUCCESS. Read-only is the
/// owner's write bit: it holds even where the process could write anyway.
DWORD Refusal(const Target& target)
{
    if (!target.exists)
        return ERROR_SUCCESS;
    if (!S_ISREG(target.st.st_mode))
        return ERROR_BAD_FILE_TYPE;
    if ((target.st.st_mode & S_IWUSR) == 0 || !MayWrite(target.path))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

/// A file with other names is written where it is, so that each name
/// sees the new contents; the length is set last, so that a write cut
/// short leaves a file that reads as damaged rather than as complete.
DWORD WriteInPlace(const Target& target, const std::string& contents)
{
    const int fd = RetryEintr(
        [&] { return ::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0)
        return ErrorOn(errno, target.path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_ino != target.st.st_ino || st.st_dev != target.st.st_dev) {
        // Another file took the name since it was looked at.
        ::close(fd);
        return ERROR_SHARING_VIOLATION;
    }
    int error = WriteAll(fd, contents);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(contents.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error == 0 ? ERROR_SUCCESS : ErrorFromErrno(error);
}

DWORD WriteBeside(const Target& target, const std::string& contents)
{
    std::string temp;
    const int fd = CreateTempBeside(target.path, 0666, &temp);
    if (fd < 0)
        return ErrorOn(errno, target.path);
    int error = 0;
    if (target.exists && ::fchmod(fd, target.st.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(fd, contents);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return ErrorFromErrno(error);
    }
    SyncFolder(FolderOf(target.path));
    return ERROR_SUCCESS;
}

}  // namespace

DWORD ReadSettingsOnHost(const std::string& hostPath, std::uint64_t maxSize, std::string* contents)
{
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0)
        return ErrorOn(errno, hostPath);
    // Checked before opening: opening a pipe waits for a writer, and a
    // device may act on being opened.
    if (!S_ISREG(st.st_mode))
        return ERROR_BAD_FILE_TYPE;
    if (static_cast<std::uint64_t>(st.st_size) > maxSize)
        return ERROR_FILE_TOO_LARGE;
    const int fd = RetryEintr(
        [&] { return ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0)
        return ErrorOn(errno, hostPath);
    std::string data;
    DWORD result = ERROR_SUCCESS;
    // Whatever was put there since the look above is looked at again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = ERROR_BAD_FILE_TYPE;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = RetryEintr([&] { return ::read(fd, buffer, sizeof buffer); });
            if (n < 0) {
                result = ErrorFromErrno(errno);
                break;
            }
            if (n == 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
            if (data.size() > maxSize) {
                result = ERROR_FILE_TOO_LARGE;
                break;
            }
        }
    }
    ::close(fd);
    if (result == ERROR_SUCCESS)
        *contents = std::move(data);
    return result;
}

DWORD WriteSettingsOnHost(const std::string& hostPath, const std::string& contents)
{
    Target target;
    if (const DWORD error = FindTarget(hostPath, &target))
        return error;
    if (const DWORD error = Refusal(target))
        return error;
    if (target.exists && target.st.st_nlink > 1)
        return WriteInPlace(target, contents);
    return WriteBeside(target, contents);
}

DWORD CheckSettingsWritableOnHost(const std::string& hostPath)
{
    Target target;
    if (const DWORD error = FindTarget(hostPath, &target))
        return error;
    if (const DWORD error = Refusal(target))
        return error;
    const bool inPlace = target.exists && target.st.st_nlink > 1;
    return inPlace || MayWrite(FolderOf(target.path)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace plat::detail
