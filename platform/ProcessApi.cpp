#include "platform/ProcessApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace plat {
namespace {

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        // A descriptor the program inherited by mistake (a held mutex file,
        // a socket) would stay open for as long as the started program runs.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void ChangeDirectory(const std::string& hostDirectory)
    {
        posix_spawn_file_actions_addchdir_np(&m_actions, hostDirectory.c_str());
    }

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

void ReapInBackground(pid_t pid)
{
    // A thread per started program: nothing else in the process may own
    // SIGCHLD, and a started program usually ends soon (xdg-open hands over).
    std::thread([pid] {
        try {
            detail::RetryEintr([pid] { return waitpid(pid, nullptr, 0); });
        } catch (...) {
        }
    }).detach();
}

}  // namespace

BOOL StartDetachedProcess(const std::vector<std::string>& argv, const std::string& directory)
{
    if (argv.empty())
        return detail::Fail(ERROR_INVALID_PARAMETER);
    if (detail::Faulted("StartDetachedProcess", argv.front()))
        return FALSE;
    std::string hostDirectory;
    if (!directory.empty()) {
        hostDirectory = ToHost(directory);
        if (hostDirectory.empty())
            return FALSE;
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    SpawnSetup setup;
    if (!hostDirectory.empty())
        setup.ChangeDirectory(hostDirectory);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, arguments.front(), setup.Actions(), setup.Attributes(), arguments.data(), environ);
    if (error != 0)
        return detail::FailErrno(error);
    try {
        ReapInBackground(pid);
    } catch (...) {
        // No thread to spare: a zombie until this process ends is better
        // than blocking the caller for as long as the program runs.
    }
    return TRUE;
}

std::string GetEnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

}  // namespace plat
