// Events over eventfd, change notifications over inotify, waits over poll.

#include "platform/ChangeApi.h"

#include "platform/LastError.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"
#include "platform/detail/Waitable.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace detail {

// A poll with a zero time-out never blocks, and it reports a count of exactly 1 only when the
// single descriptor has input ready.
bool IsReadable(int fd)
{
    pollfd probe{fd, POLLIN, 0};
    return RetryEintr([&] { return ::poll(&probe, 1, 0); }) == 1;
}

}  // namespace detail

namespace {

using detail::IsReadable;
using detail::Waitable;

// These are the filter bits FindFirstChangeNotification accepts; any other bit makes it fail with
// ERROR_INVALID_PARAMETER.
constexpr DWORD kKnownFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                               FILE_NOTIFY_CHANGE_LAST_WRITE;
// These events add or remove a name in a folder. WatchMask also needs them when following a
// subtree, and Matters maps them to the file-name or folder-name filter bit.
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The eventfd counter is the state: non-zero is signalled.
class EventObject final : public Waitable {
public:
    // The descriptor comes from CreateEvent with EFD_NONBLOCK, so a read of an empty counter fails
    // at once instead of blocking.
    EventObject(int fd, bool manualReset) : m_fd(fd), m_manualReset(manualReset) {}
    ~EventObject() override { ::close(m_fd); }
    EventObject(const EventObject&) = delete;
    EventObject& operator=(const EventObject&) = delete;

    int Fd() const override { return m_fd; }

    bool Set()
    {
        const std::uint64_t one = 1;
        // Each write adds 1 to the counter. SetEvent twice on an auto-reset event gives a count of
        // 2, and one read takes both, so only one wait is released.
        return detail::RetryEintr([&] { return ::write(m_fd, &one, sizeof one); }) == sizeof one;
    }

    // An unsignalled event has nothing to read; that is not a failure.
    void Reset() { TakeCount(); }

    // A manual-reset event is only peeked at, so it stays signalled. An auto-reset event is
    // claimed by reading its whole count, which unsignals it for every other waiter.
    bool TryAcquire() override { return m_manualReset ? IsReadable(m_fd) : TakeCount(); }

private:
    bool TakeCount()
    {
        std::uint64_t count = 0;
        return detail::RetryEintr([&] { return ::read(m_fd, &count, sizeof count); }) == sizeof count;
    }

    int m_fd;
    bool m_manualReset;
};

// One inotify instance. Draining happens when a wait finds the descriptor
// readable: every queued event is read, subfolders are followed, and the
// handle becomes signalled when one of the events is a change the filter
// asks for. Events that arrive later stay queued for the next wait.
class ChangeObject final : public Waitable {
public:
    ChangeObject(int fd, std::string hostRoot, bool subtree, DWORD filter)
        : m_fd(fd), m_root(std::move(hostRoot)), m_subtree(subtree), m_filter(filter)
    {
    }
    ~ChangeObject() override { ::close(m_fd); }
    ChangeObject(const ChangeObject&) = delete;
    ChangeObject& operator=(const ChangeObject&) = delete;

    /// Watches the root (and the tree below it); 0 or the errno of the root's watch.
    int Start()
    {
        // The root watch follows a symbolic link, unlike subfolders. IN_ONLYDIR makes the watch
        // fail if the path is no longer a folder after the earlier stat.
        m_rootWatch = ::inotify_add_watch(m_fd, m_root.c_str(), WatchMask() | IN_ONLYDIR);
        if (m_rootWatch < 0)
            return errno;
        // m_folders maps each watch descriptor to its host path, so a child's path can be built
        // from an event's name.
        m_folders[m_rootWatch] = m_root;
        if (m_subtree)
            WatchSubfolders(m_root);
        return 0;
    }

    int Fd() const override { return m_fd; }

    bool TryAcquire() override
    {
        // Once signalled, nothing more is read until Rearm. Later events therefore stay queued in
        // the kernel and signal the handle again straight after the next re-arm.
        if (!m_signalled)
            Drain();
        return m_signalled;
    }

    void Rearm() { m_signalled = false; }

private:
    std::uint32_t WatchMask() const
    {
        // Removal or move of a watched folder is always watched. Name events are added for a
        // subtree even without a name filter, so new subfolders can be followed. For example, a
        // filter of SIZE alone adds only IN_MODIFY.
        std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_EXCL_UNLINK;
        if ((m_filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)) != 0 || m_subtree)
            mask |= kNameEvents;
        if ((m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) != 0)
            mask |= IN_ATTRIB;
        if ((m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0)
            mask |= IN_MODIFY;
        return mask;
    }

    // Watches every folder below `hostFolder`, never through a link. A folder
    // that goes while it is being added is simply not watched.
    void WatchSubfolders(const std::string& hostFolder)
    {
        // An explicit stack walks the tree depth first, so deep trees do not deepen the call
        // stack.
        std::vector<std::string> pending{hostFolder};
        while (!pending.empty()) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            DIR* dir = ::opendir(folder.c_str());
            if (dir == nullptr)
                continue;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == ".." || !IsFolderEntry(folder, *entry))
                    continue;
                const std::string child = folder + "/" + name;
                // Only folders that did get a watch are descended into. A folder that vanished or
                // refused the watch is skipped along with everything below it.
                if (AddFolder(child))
                    pending.push_back(child);
            }
            ::closedir(dir);
        }
    }

    static bool IsFolderEntry(const std::string& folder, const dirent& entry)
    {
        // Some file systems leave d_type unknown. lstat then decides without following a link, so
        // a link to a folder is never taken as a folder.
        if (entry.d_type != DT_UNKNOWN)
            return entry.d_type == DT_DIR;
        struct stat st{};
        return ::lstat((folder + "/" + entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool AddFolder(const std::string& hostFolder)
    {
        // inotify returns the existing descriptor for a path that is already watched. The re-scan
        // after an overflow therefore only overwrites the same map entries.
        const int watch = ::inotify_add_watch(m_fd, hostFolder.c_str(), WatchMask() | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (watch < 0)
            return false;
        m_folders[watch] = hostFolder;
        return true;
    }

    // A subfolder renamed or moved away: its watches would go on reporting
    // from outside the tree under stale paths.
    void ForgetFolder(const std::string& hostFolder)
    {
        // The trailing slash keeps "a/b" from also removing "a/bc".
        const std::string prefix = hostFolder + "/";
        for (auto it = m_folders.begin(); it != m_folders.end();) {
            // The root's watch is never removed here; its own removal or move is handled by Take.
            if (it->first != m_rootWatch && (it->second == hostFolder || it->second.starts_with(prefix))) {
                ::inotify_rm_watch(m_fd, it->first);
                it = m_folders.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Drain()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            // The descriptor is non-blocking, so a read of an empty queue returns -1 and ends
            // draining. Every queued event is consumed before returning.
            const ssize_t length = detail::RetryEintr([&] { return ::read(m_fd, buffer, sizeof buffer); });
            if (length <= 0)
                return;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                Take(*event);
                // Each record is the fixed header plus len bytes of padded name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void Take(const inotify_event& event)
    {
        // An overflow signals regardless of the filter, because the lost events may have been ones
        // the filter asks for.
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
            // Events were lost: some may have been new subfolders.
            m_signalled = true;
            if (m_subtree)
                WatchSubfolders(m_root);
            return;
        }
        if (event.wd == m_rootWatch && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
            m_signalled = true;
            return;
        }
        // A subfolder's watch was dropped, for example because the folder was deleted or its watch
        // removed, so its descriptor is forgotten.
        if ((event.mask & IN_IGNORED) != 0) {
            m_folders.erase(event.wd);
            return;
        }
        const auto folder = m_folders.find(event.wd);
        // Folders are followed before Matters decides. With only FILE_NAME in the filter, a new
        // subfolder's IN_CREATE|IN_ISDIR is still watched but does not signal.
        if (m_subtree && (event.mask & IN_ISDIR) != 0 && event.len > 0 && folder != m_folders.end())
            FollowSubfolder(folder->second + "/" + event.name, event.mask);
        if (Matters(event.mask))
            m_signalled = true;
    }

    void FollowSubfolder(const std::string& hostFolder, std::uint32_t mask)
    {
        // A rename inside the tree arrives as IN_MOVED_FROM and then IN_MOVED_TO, so the old
        // path's watches are dropped and the new path is watched afresh.
        if ((mask & IN_MOVED_FROM) != 0)
            ForgetFolder(hostFolder);
        if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0 && AddFolder(hostFolder))
            WatchSubfolders(hostFolder);
    }

    bool Matters(std::uint32_t mask) const
    {
        if ((mask & kNameEvents) != 0) {
            const DWORD wanted = (mask & IN_ISDIR) != 0 ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME;
            return (m_filter & wanted) != 0;
        }
        if ((mask & IN_ATTRIB) != 0)
            return (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) != 0;
        if ((mask & IN_MODIFY) != 0)
            return (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0;
        return false;
    }

    int m_fd;
    std::string m_root;
    bool m_subtree;
    DWORD m_filter;
    int m_rootWatch = -1;
    std::unordered_map<int, std::string> m_folders;
    bool m_signalled = false;
};

HANDLE FailHandle(DWORD code)
{
    detail::Fail(code);
    return INVALID_HANDLE_VALUE;
}

DWORD FailWait(DWORD code)
{
    detail::Fail(code);
    return WAIT_FAILED;
}

// The poll time-out left until `deadline`, rounded up so that a wait never
// spins on a zero time-out before the deadline; 0 once it has passed.
int PollTimeout(std::chrono::steady_clock::time_point deadline)
{
    // With 0.4 ms left, ceil gives 1 ms rather than 0, so poll does not return early in a busy
    // loop. Values past INT_MAX are capped to fit poll's int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return 0;
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX));
}

}  // namespace

HANDLE CreateEvent(BOOL manualReset, BOOL initialState)
{
    // The initial count of 1 makes a new event start signalled. EFD_NONBLOCK lets TakeCount and
    // IsReadable fail fast instead of blocking.
    const int fd = ::eventfd(initialState ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        detail::FailErrno(errno);
        return nullptr;
    }
    return detail::ToHandle(new EventObject(fd, manualReset != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto* object = detail::FromHandle<EventObject>(event);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (!object->Set())
        return detail::FailErrno(errno);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto* object = detail::FromHandle<EventObject>(event);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    object->Reset();
    return TRUE;
}

HANDLE FindFirstChangeNotification(const std::string& path, BOOL watchSubtree, DWORD filter)
{
    // A zero filter or any bit outside kKnownFilter is refused before any descriptor is opened.
    if (filter == 0 || (filter & ~kKnownFilter) != 0)
        return FailHandle(ERROR_INVALID_PARAMETER);
    std::string host;
    if (!detail::ResolvePath("FindFirstChangeNotification", path, &host))
        return INVALID_HANDLE_VALUE;
    struct stat st{};
    // stat follows links, so the path may be a link to a folder.
    if (::stat(host.c_str(), &st) != 0) {
        detail::FailOnPath(errno, host);
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISDIR(st.st_mode))
        return FailHandle(ERROR_DIRECTORY);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return FailHandle(detail::ErrorFromErrno(errno));
    // If Start fails, the unique_ptr deletes the object, whose destructor closes the inotify
    // descriptor.
    auto change = std::make_unique<ChangeObject>(fd, host, watchSubtree != FALSE, filter);
    const int error = change->Start();
    if (error != 0) {
        // ENOSPC is the per-user limit of watches, not a full disk.
        return FailHandle(error == ENOSPC ? ERROR_TOO_MANY_OPEN_FILES : detail::ErrorFromErrno(error));
    }
    return detail::ToHandle(change.release());
}

BOOL FindNextChangeNotification(HANDLE change)
{
    auto* object = detail::FromHandle<ChangeObject>(change);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // Re-arming only clears the flag. Events already queued are read by the next TryAcquire, so a
    // change between two waits is not lost.
    object->Rearm();
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE change)
{
    auto* object = detail::FromHandle<ChangeObject>(change);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // Closing the inotify descriptor in the destructor also ends all of its watches.
    delete object;
    return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (waitAll || count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr)
        return FailWait(ERROR_INVALID_PARAMETER);
    std::vector<Waitable*> objects;
    std::vector<pollfd> fds;
    for (DWORD i = 0; i < count; ++i) {
        Waitable* object = detail::FromHandle<Waitable>(handles[i]);
        if (object == nullptr)
            return FailWait(ERROR_INVALID_HANDLE);
        objects.push_back(object);
        fds.push_back(pollfd{object->Fd(), POLLIN, 0});
    }
    const bool unlimited = milliseconds == INFINITE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited ? 0 : milliseconds);
    for (;;) {
        // Handles are tried in index order before each poll, so the lowest signalled index wins. A
        // time-out of 0 still checks once before returning WAIT_TIMEOUT.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->TryAcquire())
                return WAIT_OBJECT_0 + i;
        }
        const int timeout = unlimited ? -1 : PollTimeout(deadline);
        if (timeout == 0)
            return WAIT_TIMEOUT;
        // poll's readiness is not trusted as a result: another thread may take an auto-reset event
        // first. The loop therefore re-checks TryAcquire, and EINTR simply loops again.
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return FailWait(detail::ErrorFromErrno(errno));
    }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

}  // namespace plat
