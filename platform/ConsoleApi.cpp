// The end signals through a pipe: the signal handler only writes the
// signal's number into it (what a handler may safely do), and a thread of
// our own reads it and calls the program's handler like any other code.

#include "platform/ConsoleApi.h"

#include "platform/detail/Errors.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGINT, SIGHUP, SIGTERM};
// Written into the pipe to end the reading thread; no signal has number 0.
constexpr char kStop = 0;

std::mutex g_lock;  // guards everything below but g_writeEnd
ConsoleCtrlHandler g_handler;
std::thread g_reader;
int g_readEnd = -1;
std::atomic<int> g_writeEnd{-1};

void OnSignal(int signal)
{
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const char number = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

DWORD EventOf(int signal)
{
    switch (signal) {
    case SIGINT:
        return CTRL_C_EVENT;
    case SIGHUP:
        return CTRL_CLOSE_EVENT;
    default:
        return CTRL_SHUTDOWN_EVENT;
    }
}

void ReadSignals(int readEnd)
{
    for (;;) {
        char number = kStop;
        const ssize_t got = detail::RetryEintr([&] { return ::read(readEnd, &number, 1); });
        if (got <= 0 || number == kStop)
            return;
        ConsoleCtrlHandler handler;
        {
            std::lock_guard hold(g_lock);
            handler = g_handler;
        }
        try {
            if (handler)
                handler(EventOf(number));
        } catch (...) {
            // A handler that throws has had its say; the next signal still comes.
        }
    }
}

void SetDispositions(void (*action)(int))
{
    struct sigaction what {};
    what.sa_handler = action;
    what.sa_flags = SA_RESTART;
    sigemptyset(&what.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &what, nullptr);
}

BOOL Install(ConsoleCtrlHandler handler)
{
    std::lock_guard hold(g_lock);
    g_handler = std::move(handler);
    if (g_reader.joinable())
        return TRUE;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return detail::FailErrno(errno);
    // A flood of signals fills the pipe; the handler must never block on it.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    try {
        g_reader = std::thread(ReadSignals, ends[0]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        return detail::Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    g_readEnd = ends[0];
    g_writeEnd.store(ends[1]);
    SetDispositions(OnSignal);
    return TRUE;
}

BOOL Remove()
{
    std::unique_lock hold(g_lock);
    SetDispositions(SIG_DFL);
    if (!g_reader.joinable())
        return TRUE;
    const int writeEnd = g_writeEnd.exchange(-1);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &kStop, 1);
    std::thread reader = std::move(g_reader);
    hold.unlock();  // the reader takes the lock to find the handler
    reader.join();
    hold.lock();
    ::close(writeEnd);
    ::close(std::exchange(g_readEnd, -1));
    g_handler = nullptr;
    return TRUE;
}

}  // namespace

BOOL SetConsoleCtrlHandler(ConsoleCtrlHandler handler, BOOL add)
{
    return add ? Install(std::move(handler)) : Remove();
}

}  // namespace plat
