// zq_proxy_peer: plays a program that a process proxy reaches.
//
//   zq_proxy_peer CLASS MUTEX LOG DELAY_MS [UID RUNTIME_DIR]
//
// Holds the named mutex MUTEX, waits DELAY_MS, then listens as the window
// CLASS. LOG gets "pid N", then "up" once both are held, then each message
// received on a line of its own; "Close" ends the program, as does a
// minute without one. With UID the program first becomes that user, with
// RUNTIME_DIR as its private runtime folder.

#include "platform/SyncApi.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex g_lock;
std::condition_variable g_closed;
bool g_close = false;

void WriteLine(int fd, const std::string& text)
{
    const std::string line = text + "\n";
    (void)!::write(fd, line.data(), line.size());
}

bool BecomeUser(const char* uidText, const char* runtimeDir)
{
    const uid_t uid = static_cast<uid_t>(std::strtoul(uidText, nullptr, 10));
    return ::setenv("XDG_RUNTIME_DIR", runtimeDir, 1) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 7)
        return 2;
    // Opened before a change of user, which then could not open it.
    const int log = ::open(argv[3], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (log < 0 || (argc == 7 && !BecomeUser(argv[5], argv[6])))
        return 3;
    WriteLine(log, "pid " + std::to_string(::getpid()));
    plat::HANDLE mutex = plat::CreateMutex(argv[2]);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoul(argv[4], nullptr, 10)));
    plat::HANDLE endpoint = plat::CreateWindowEndpoint(argv[1], [log](const std::string& message) {
        WriteLine(log, message);
        if (message == "Close") {
            std::lock_guard<std::mutex> hold(g_lock);
            g_close = true;
            g_closed.notify_all();
        }
    });
    if (!mutex || !endpoint)
        return 4;
    WriteLine(log, "up");
    {
        std::unique_lock<std::mutex> hold(g_lock);
        g_closed.wait_for(hold, std::chrono::minutes(1), [] { return g_close; });
    }
    plat::CloseWindowEndpoint(endpoint);
    plat::CloseMutex(mutex);
    ::close(log);
    return 0;
}
