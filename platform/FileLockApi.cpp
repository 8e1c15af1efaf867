#include "platform/FileLockApi.h"

#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"
#include "platform/detail/HostIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace plat {
namespace {

// The longest pause between two tries: a lock is held for one rewrite.
constexpr std::chrono::milliseconds kLongestPause{10};

class ChangeLock final : public detail::HandleObject {
public:
    explicit ChangeLock(int fd) : m_fd(fd) {}
    ~ChangeLock() override { ::close(m_fd); }  // closing lets the lock go
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

private:
    int m_fd;
};

enum class Attempt { kTaken, kBusy, kFailed };

// One try at the lock of `fd`. Any failure but a lock held elsewhere means
// a file system that keeps no locks (some network shares): better a write
// without a lock than none at all.
Attempt TryLock(int fd)
{
    if (detail::RetryEintr([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 || errno != EWOULDBLOCK)
        return Attempt::kTaken;
    return Attempt::kBusy;
}

// Calls `attempt` until it takes the lock or fails, or `milliseconds` have
// passed (ERROR_LOCK_VIOLATION).
template <class Try>
HANDLE WaitForLock(DWORD milliseconds, Try attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::chrono::milliseconds pause{1};
    for (;;) {
        int fd = -1;
        switch (attempt(fd)) {
        case Attempt::kTaken:
            return detail::ToHandle(new ChangeLock(fd));
        case Attempt::kFailed:
            return nullptr;
        case Attempt::kBusy:
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            detail::Fail(ERROR_LOCK_VIOLATION);
            return nullptr;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

HANDLE LockFolder(int folderFd, DWORD milliseconds)
{
    const HANDLE lock = WaitForLock(milliseconds, [&](int& fd) {
        fd = folderFd;
        return TryLock(folderFd);
    });
    if (lock == nullptr)
        ::close(folderFd);
    return lock;
}

bool SameEntry(int fd, const std::string& hostPath)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(hostPath.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A folder the process may write but not list (mode 0300) cannot be opened
// to hold the lock: the file itself holds it then, made empty when it is
// missing. A rewrite gives the file a new identity, so a lock taken on a
// file that has been replaced meanwhile is let go and taken again on the
// file the name now holds.
HANDLE LockTheFile(const std::string& hostFile, DWORD milliseconds)
{
    return WaitForLock(milliseconds, [&](int& fd) {
        fd = detail::RetryEintr([&] {
            return ::open(hostFile.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        });
        if (fd < 0) {
            const int error = errno;
            detail::Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error));
            return Attempt::kFailed;
        }
        const Attempt attempt = TryLock(fd);
        if (attempt == Attempt::kTaken && SameEntry(fd, hostFile))
            return Attempt::kTaken;
        ::close(fd);
        return Attempt::kBusy;
    });
}

}  // namespace

HANDLE LockFileForChange(const std::string& path, DWORD milliseconds)
{
    std::string host;
    if (!detail::ResolvePath("LockFileForChange", path, &host))
        return nullptr;
    const std::string target = detail::ResolveTarget(host);
    const std::string folder = detail::FolderOf(target);
    const int fd = detail::RetryEintr([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd >= 0)
        return LockFolder(fd, milliseconds);
    const int error = errno;
    if (error == EACCES)
        return LockTheFile(target, milliseconds);
    detail::Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error));
    return nullptr;
}

}  // namespace plat
