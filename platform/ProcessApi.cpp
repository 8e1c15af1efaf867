#include "platform/ProcessApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/Waitable.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// The argv array that posix_spawn takes, pointing into `words`.
std::vector<char*> PointersTo(const std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (const std::string& word : words)
        pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A started child and its pidfd. The wait sees the pidfd readable once the
// child has ended; the child is reaped then, or by a background thread when
// the handle goes first, so it never lingers as a zombie. Signals go
// through the pidfd, so they can only reach this child.
class ProcessObject final : public detail::Waitable {
public:
    ProcessObject(pid_t pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) {}
    ~ProcessObject() override
    {
        ::close(m_pidfd);
        if (!m_reaped) {
            try {
                ReapInBackground(m_pid);
            } catch (...) {
                // No thread to spare: a zombie until this process ends.
            }
        }
    }
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;

    int Fd() const override { return m_pidfd; }

    bool TryAcquire() override
    {
        if (!m_reaped && detail::IsReadable(m_pidfd))
            Reap();
        return m_reaped;
    }

    DWORD ExitCode()
    {
        TryAcquire();
        return m_reaped ? m_exitCode : STILL_ACTIVE;
    }

    bool Signal(int signal) const { return ::syscall(SYS_pidfd_send_signal, m_pidfd, signal, nullptr, 0) == 0; }

private:
    void Reap()
    {
        int status = 0;
        if (detail::RetryEintr([&] { return ::waitpid(m_pid, &status, WNOHANG); }) != m_pid)
            return;
        m_reaped = true;
        m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                       : 128 + static_cast<DWORD>(WTERMSIG(status));
    }

    pid_t m_pid;
    int m_pidfd;
    bool m_reaped = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

bool IsRunnableFile(const std::string& hostPath)
{
    struct stat st{};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(hostPath.c_str(), X_OK) == 0;
}

std::string PathOf(const std::vector<std::string>& environment)
{
    for (const std::string& entry : environment) {
        if (entry.starts_with("PATH="))
            return entry.substr(5);
    }
    return {};
}

// Windows says "not a program" for a document; the kernel says "no
// permission" for a file without execute bits and "bad format" for one
// it cannot run.
DWORD SpawnError(int error, const std::string& program)
{
    struct stat st{};
    const bool plainFile = ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (plainFile && (error == EACCES || error == ENOEXEC))
        return ERROR_BAD_EXE_FORMAT;
    return detail::ErrorFromErrno(error);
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
    const std::string program = ProgramToRun(argv.front());
    if (program.empty())
        return FALSE;
    std::vector<char*> arguments = PointersTo(argv);
    SpawnSetup setup;
    if (!hostDirectory.empty())
        setup.ChangeDirectory(hostDirectory);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attributes(), arguments.data(), environ);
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

std::string SearchProgramPath(const std::string& program)
{
    if (program.find('/') != std::string::npos) {
        if (IsRunnableFile(program))
            return program;
        detail::Fail(ERROR_FILE_NOT_FOUND);
        return {};
    }
    const char* value = std::getenv("PATH");
    return SearchPath(value ? value : "/usr/local/bin:/usr/bin:/bin", program);
}

std::string ProgramToRun(const std::string& program)
{
    return program.find('/') == std::string::npos ? SearchProgramPath(program) : program;
}

std::string GetEnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

std::string GetProcessEnvironmentVariable(DWORD processId, const std::string& name)
{
    std::string environment;
    if (processId == 0 || detail::ReadWholeFile("/proc/" + std::to_string(processId) + "/environ", &environment) != 0)
        return {};
    const std::string wanted = name + "=";
    for (std::size_t start = 0; start < environment.size();) {
        const std::size_t end = std::min(environment.find('\0', start), environment.size());
        if (environment.compare(start, wanted.size(), wanted) == 0)
            return environment.substr(start + wanted.size(), end - start - wanted.size());
        start = end + 1;
    }
    return {};
}

std::vector<std::string> GetEnvironmentStrings()
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::string SearchPath(const std::string& path, const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos) {
        detail::Fail(ERROR_FILE_NOT_FOUND);
        return {};
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            const std::string candidate = path.substr(start, end - start) + "/" + name;
            if (IsRunnableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    detail::Fail(ERROR_FILE_NOT_FOUND);
    return {};
}

BOOL CreateProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& directory, PROCESS_INFORMATION* info)
{
    if (argv.empty() || argv.front().empty())
        return detail::Fail(ERROR_INVALID_PARAMETER);
    if (detail::Faulted("CreateProcess", argv.front()))
        return FALSE;
    std::string program = argv.front();
    if (program.find('/') == std::string::npos) {
        program = SearchPath(PathOf(environment), program);
        if (program.empty())
            return detail::Fail(ERROR_FILE_NOT_FOUND);
    }
    SpawnSetup setup;
    if (!directory.empty()) {
        const std::string hostDirectory = ToHost(directory);
        if (hostDirectory.empty())
            return FALSE;
        struct stat st{};
        if (::stat(hostDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return detail::Fail(ERROR_DIRECTORY);
        setup.ChangeDirectory(hostDirectory);
    }
    std::vector<char*> arguments = PointersTo(argv);
    std::vector<char*> block = PointersTo(environment);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attributes(), arguments.data(),
                                  block.data());
    if (error != 0)
        return detail::Fail(SpawnError(error, program));
    // glibc's own wrappers here lack C linkage in C++.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        // The program runs; only the handle to wait for it is missing.
        try {
            ReapInBackground(pid);
        } catch (...) {
        }
        if (info)
            *info = {nullptr, static_cast<DWORD>(pid)};
        return TRUE;
    }
    auto* process = new ProcessObject(pid, pidfd);
    if (info)
        *info = {detail::ToHandle(process), static_cast<DWORD>(pid)};
    else
        delete process;
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    auto* object = detail::FromHandle<ProcessObject>(process);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (exitCode)
        *exitCode = object->ExitCode();
    return TRUE;
}

BOOL CloseProcessPolitely(HANDLE process)
{
    auto* object = detail::FromHandle<ProcessObject>(process);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    return object->Signal(SIGTERM) ? TRUE : detail::FailErrno(errno);
}

BOOL TerminateProcess(HANDLE process, UINT)
{
    auto* object = detail::FromHandle<ProcessObject>(process);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    return object->Signal(SIGKILL) ? TRUE : detail::FailErrno(errno);
}

}  // namespace plat
