#include "platform/FileLockApi.h"

#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"
#include "platform/detail/HostIo.h"

#include <fcntl.h>
#include <sys/file.h>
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

}  // namespace

HANDLE LockFileForChange(const std::string& path, DWORD milliseconds)
{
    std::string host;
    if (!detail::ResolvePath("LockFileForChange", path, &host))
        return nullptr;
    const std::string folder = detail::FolderOf(detail::ResolveTarget(host));
    const int fd = detail::RetryEintr([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        const int error = errno;
        detail::Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error));
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::chrono::milliseconds pause{1};
    for (;;) {
        // Any other failure means a file system that keeps no locks (some
        // network shares): better a write without a lock than none at all.
        if (detail::RetryEintr([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 || errno != EWOULDBLOCK)
            return detail::ToHandle(new ChangeLock(fd));
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            detail::Fail(ERROR_LOCK_VIOLATION);
            return nullptr;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace plat
