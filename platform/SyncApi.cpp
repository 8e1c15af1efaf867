#include "platform/SyncApi.h"

#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace plat {
namespace {

// How long a connected peer may take to deliver its message; a peer that
// stalls must not hold the endpoint for the others.
constexpr int kPeerTimeoutMs = 1000;

// Object names carry blanks and braces and may be long: the file names in
// the runtime folder are a hash of them, which also keeps a socket path
// within sun_path.
std::string NameKey(const std::string& name)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The desktop session a process belongs to, as its display names it: the
// same user on another display (another login, another session bus) has
// named objects of its own. ":0" and ":0.0" are one display.
std::string DesktopSession()
{
    const char* x11 = std::getenv("DISPLAY");
    if (x11 && *x11) {
        std::string display = x11;
        const std::size_t colon = display.rfind(':');
        if (colon != std::string::npos)
            display = display.substr(0, display.find('.', colon));
        return "x11 " + display;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? std::string("wayland ") + wayland : std::string();
}

// The file name of a named object in the runtime folder.
std::string ObjectFile(const char* kind, const std::string& name, const char* suffix)
{
    return std::string(kind) + NameKey(DesktopSession() + '\n' + name) + suffix;
}

// The host path of a file in the private runtime folder; empty with the
// last error set when the folder cannot be had.
std::string RuntimeFile(const std::string& fileName)
{
    std::string folder = GetTempPath();
    if (folder.empty())
        return {};
    std::string host = ToHost(folder);
    if (host.empty())
        return {};
    if (host.back() != '/')
        host += '/';
    return host + fileName;
}

int OpenLockFile(const std::string& path, bool create)
{
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    return detail::RetryEintr([&] { return ::open(path.c_str(), flags, 0600); });
}

int Flock(int fd, int operation)
{
    return detail::RetryEintr([&] { return ::flock(fd, operation); });
}

struct MutexObject {
    int fd = -1;
};

// Serialises the probe-and-lock steps of all processes on one name, since
// turning an exclusive flock into a shared one is not atomic.
class NameGuard {
public:
    explicit NameGuard(const std::string& path) : m_fd(OpenLockFile(path, true))
    {
        m_error = errno;
        if (m_fd >= 0 && Flock(m_fd, LOCK_EX) != 0) {
            m_error = errno;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~NameGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NameGuard(const NameGuard&) = delete;
    NameGuard& operator=(const NameGuard&) = delete;
    bool Held() const { return m_fd >= 0; }
    int Error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

// Opens the mutex file under its guard. `created` tells whether no other
// holder existed; with `mayCreate` false a mutex nobody holds is not opened.
HANDLE AcquireMutex(const std::string& name, bool mayCreate, bool* created)
{
    std::string path = RuntimeFile(ObjectFile("m-", name, ".lock"));
    if (path.empty())
        return nullptr;
    NameGuard guard(path + ".guard");
    if (!guard.Held()) {
        detail::FailErrno(guard.Error());
        return nullptr;
    }
    int fd = OpenLockFile(path, mayCreate);
    if (fd < 0) {
        int saved = errno;
        detail::FailErrno(saved);
        return nullptr;
    }
    *created = Flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (*created && !mayCreate) {
        ::close(fd);
        detail::Fail(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (Flock(fd, LOCK_SH) != 0) {
        int saved = errno;
        ::close(fd);
        detail::FailErrno(saved);
        return nullptr;
    }
    return new MutexObject{fd};
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string EndpointPath(const std::string& name)
{
    return RuntimeFile(ObjectFile("w-", name, ".sock"));
}

// Connects to the endpoint at `path`; -1 with errno set when nobody listens.
int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (detail::RetryEintr([&] { return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address); }) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Connects to the window `name`; -1 with the last error set when no
// endpoint of that name listens.
int ConnectToWindow(const std::string& name)
{
    std::string path = EndpointPath(name);
    if (path.empty())
        return -1;
    int fd = ConnectTo(path);
    if (fd < 0) {
        int saved = errno;
        detail::Fail(saved == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_FILE_NOT_FOUND);
    }
    return fd;
}

bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::geteuid();
}

// Reads one message: everything up to the peer's end of writing, within the
// size limit and the time limit. False when the peer sent too much or
// stalled.
bool ReadMessage(int fd, std::string* message)
{
    char buffer[512];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        if (detail::RetryEintr([&] { return ::poll(&wait, 1, kPeerTimeoutMs); }) <= 0)
            return false;
        ssize_t got = detail::RetryEintr([&] { return ::read(fd, buffer, sizeof buffer); });
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        message->append(buffer, static_cast<std::size_t>(got));
        if (message->size() > kMaxWindowMessage)
            return false;
    }
}

class Endpoint {
public:
    Endpoint(int listener, int stop, std::string path, struct stat bound, WindowMessageHandler handler)
        : m_listener(listener), m_stop(stop), m_path(std::move(path)), m_bound(bound), m_handler(std::move(handler))
    {
        m_thread = std::thread([this] {
            try {
                Serve();
            } catch (...) {
                // Out of memory while serving: the endpoint stops answering.
            }
        });
    }

    ~Endpoint()
    {
        std::uint64_t one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
        // Another process may have taken the name over after a failed
        // liveness check; its socket must stay.
        struct stat now;
        if (::lstat(m_path.c_str(), &now) == 0 && now.st_ino == m_bound.st_ino && now.st_dev == m_bound.st_dev)
            ::unlink(m_path.c_str());
        ::close(m_listener);
        ::close(m_stop);
    }

    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

private:
    void Serve()
    {
        for (;;) {
            pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (detail::RetryEintr([&] { return ::poll(waits, 2, -1); }) < 0 || (waits[1].revents & POLLIN))
                return;
            if (waits[0].revents & POLLIN)
                ServeOne();
        }
    }

    void ServeOne()
    {
        int peer = detail::RetryEintr([&] { return ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC); });
        if (peer < 0)
            return;
        std::string message;
        bool received = PeerIsSameUser(peer) && ReadMessage(peer, &message);
        ::close(peer);
        // A peer that connects and sends nothing only asked whether the
        // window is there.
        if (!received || message.empty())
            return;
        try {
            m_handler(message);
        } catch (...) {
            // The sender has gone; nobody could be told.
        }
    }

    int m_listener;
    int m_stop;
    std::string m_path;
    struct stat m_bound;
    WindowMessageHandler m_handler;
    std::thread m_thread;
};

// Binds and listens at `path`, taking over a socket file whose process has
// ended. -1 with the last error set on failure.
int Listen(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address)) {
        detail::Fail(ERROR_FILENAME_EXCED_RANGE);
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        detail::FailErrno(errno);
        return -1;
    }
    auto bind = [&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address); };
    int result = bind();
    if (result != 0 && errno == EADDRINUSE) {
        int live = ConnectTo(path);
        if (live >= 0) {
            ::close(live);
            ::close(fd);
            detail::Fail(ERROR_ALREADY_EXISTS);
            return -1;
        }
        ::unlink(path.c_str());
        result = bind();
    }
    if (result != 0 || ::listen(fd, 8) != 0) {
        int saved = errno;
        ::close(fd);
        detail::FailErrno(saved);
        return -1;
    }
    return fd;
}

}  // namespace

HANDLE CreateMutex(const std::string& name)
{
    bool created = false;
    HANDLE mutex = AcquireMutex(name, true, &created);
    if (mutex)
        SetLastError(created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return mutex;
}

HANDLE OpenMutex(const std::string& name)
{
    bool created = false;
    HANDLE mutex = AcquireMutex(name, false, &created);
    if (mutex)
        SetLastError(ERROR_SUCCESS);
    return mutex;
}

BOOL CloseMutex(HANDLE mutex)
{
    if (!mutex || mutex == INVALID_HANDLE_VALUE)
        return detail::Fail(ERROR_INVALID_HANDLE);
    auto* object = static_cast<MutexObject*>(mutex);
    ::close(object->fd);
    delete object;
    return TRUE;
}

HANDLE CreateWindowEndpoint(const std::string& name, WindowMessageHandler handler)
{
    if (!handler) {
        detail::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path = EndpointPath(name);
    if (path.empty())
        return nullptr;
    int listener = Listen(path);
    if (listener < 0)
        return nullptr;
    struct stat bound;
    int stop = ::eventfd(0, EFD_CLOEXEC);
    if (stop < 0 || ::lstat(path.c_str(), &bound) != 0) {
        int saved = errno;
        if (stop >= 0)
            ::close(stop);
        ::close(listener);
        ::unlink(path.c_str());
        detail::FailErrno(saved);
        return nullptr;
    }
    try {
        return new Endpoint(listener, stop, path, bound, std::move(handler));
    } catch (...) {
        ::close(stop);
        ::close(listener);
        ::unlink(path.c_str());
        detail::Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL CloseWindowEndpoint(HANDLE endpoint)
{
    if (!endpoint || endpoint == INVALID_HANDLE_VALUE)
        return detail::Fail(ERROR_INVALID_HANDLE);
    delete static_cast<Endpoint*>(endpoint);
    return TRUE;
}

BOOL SendWindowMessage(const std::string& name, const std::string& message)
{
    if (message.empty() || message.size() > kMaxWindowMessage)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    int fd = ConnectToWindow(name);
    if (fd < 0)
        return FALSE;
    std::size_t done = 0;
    while (done < message.size()) {
        ssize_t put = detail::RetryEintr([&] { return ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL); });
        if (put < 0) {
            int saved = errno;
            ::close(fd);
            return detail::FailErrno(saved);
        }
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
    return TRUE;
}

BOOL FindWindow(const std::string& name)
{
    int fd = ConnectToWindow(name);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

}  // namespace plat
