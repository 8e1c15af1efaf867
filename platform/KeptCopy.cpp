#include "platform/KeptCopy.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/KeptNames.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace detail {
namespace {

// Far more copies than damages a user meets; past it, keeping fails
// rather than overwriting one.
constexpr int kMaxKept = 1000;

std::string KeptName(const std::string& hostPath, int number)
{
    return hostPath + ".bak" + (number == 1 ? std::string() : std::to_string(number));
}

// Offers the kept names in turn to `take`, which answers 0, EEXIST when
// the name is taken, or another errno that ends the search.
template <class Take>
int TakeFreeName(const std::string& hostPath, std::string* kept, Take take)
{
    for (int number = 1; number <= kMaxKept; ++number) {
        *kept = KeptName(hostPath, number);
        const int error = take(*kept);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

int WriteNewFile(const std::string& name, const std::string& contents)
{
    const int fd = RetryEintr(
        [&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); });
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, contents);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(name.c_str());  // the exclusive create made it ours
    return error;
}

int MoveNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system without the no-replace rename: a new link fails as
    // well when the name is taken. A folder cannot be moved this way.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

DWORD Outcome(int error, std::string* kept)
{
    if (error == 0)
        return ERROR_SUCCESS;
    kept->clear();
    return ErrorFromErrno(error);
}

}  // namespace

DWORD KeepCopyOnHost(const std::string& hostPath, const std::string& contents, std::string* keptHost)
{
    keptHost->clear();
    if (Faulted("KeepCopy", hostPath))
        return GetLastError();
    const int error =
        TakeFreeName(hostPath, keptHost, [&](const std::string& name) { return WriteNewFile(name, contents); });
    const DWORD code = Outcome(error, keptHost);
    // An exclusive create meets no missing file, only a missing folder.
    return code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code;
}

DWORD MoveAsideOnHost(const std::string& hostPath, std::string* keptHost)
{
    keptHost->clear();
    if (Faulted("MoveAside", hostPath))
        return GetLastError();
    const int error =
        TakeFreeName(hostPath, keptHost, [&](const std::string& name) { return MoveNoReplace(hostPath, name); });
    return Outcome(error, keptHost);
}

}  // namespace detail

namespace {

// Runs `keep` on the host path of `path` and names the copy it made in
// program grammar.
template <class Keep>
BOOL KeepOnHost(const std::string& path, std::string* kept, Keep keep)
{
    kept->clear();
    SetLastError(ERROR_SUCCESS);
    const std::string host = path.empty() ? std::string() : ToHost(path);
    if (host.empty())
        return detail::Fail(GetLastError() == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : GetLastError());
    std::string keptHost;
    if (const DWORD error = keep(host, &keptHost))
        return detail::Fail(error);
    *kept = FromHost(keptHost);
    if (kept->empty())
        *kept = keptHost;
    return TRUE;
}

}  // namespace

BOOL KeepCopy(const std::string& path, const std::string& contents, std::string* kept)
{
    return KeepOnHost(path, kept, [&](const std::string& host, std::string* keptHost) {
        return detail::KeepCopyOnHost(host, contents, keptHost);
    });
}

BOOL MoveAside(const std::string& path, std::string* kept)
{
    return KeepOnHost(path, kept, &detail::MoveAsideOnHost);
}

}  // namespace plat
