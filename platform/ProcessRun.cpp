// Running a program to its end over posix_spawn and a pipe.

#include "platform/ProcessRun.h"

#include "platform/ProcessApi.h"
#include "platform/detail/Errors.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <unistd.h>

// The process's own environment, handed unchanged to posix_spawn so the child sees exactly what
// this process has.
extern char** environ;

namespace plat {
namespace {

// Owns the spawn attributes and file actions for one run.
class RunSetup {
public:
    // The child starts with no signal blocked and every signal at its default action, whatever
    // this process has set. Its stdin comes from /dev/null, and its stdout and stderr both go to
    // the pipe's write end. Everything from 3 up is closed in the child, including both pipe ends
    // it inherited.
    explicit RunSetup(int writeEnd)
    {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&m_actions, writeEnd, 1);
        posix_spawn_file_actions_adddup2(&m_actions, writeEnd, 2);
        posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }
    ~RunSetup()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    // Copying is refused because a copy would destroy the same spawn objects a second time.
    RunSetup(const RunSetup&) = delete;
    RunSetup& operator=(const RunSetup&) = delete;

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

// Reads until end of file or a read error. Bytes past `limit` are read and dropped so the child
// never stalls on a full pipe. For example, with limit 10, 8 bytes kept and 4096 read, room is 2,
// so 2 are appended; every later read appends 0.
void Collect(int readEnd, std::size_t limit, std::string* output)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = detail::RetryEintr([&] { return ::read(readEnd, buffer, sizeof buffer); });
        if (got <= 0)
            return;
        const std::size_t room = limit > output->size() ? limit - output->size() : 0;
        output->append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
}

}  // namespace

BOOL RunProcess(const std::vector<std::string>& argv, std::size_t outputLimit, std::string* output,
                DWORD* exitCode)
{
    if (argv.empty())
        return detail::Fail(ERROR_INVALID_PARAMETER);
    if (detail::Faulted("RunProcess", argv.front()))
        return FALSE;
    // ProgramToRun has already set the last error when it answers "".
    const std::string program = ProgramToRun(argv.front());
    if (program.empty())
        return FALSE;
    // The pointers point into `argv`, which outlives the spawn. posix_spawn wants char* but does
    // not write through it.
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of programs that other threads start meanwhile.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return detail::FailErrno(errno);
    pid_t pid = 0;
    int error = 0;
    {
        // The scope ends right after the spawn, so the attributes and actions are freed before the
        // read begins.
        RunSetup setup(pipeEnds[1]);
        error = posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attributes(), arguments.data(), environ);
    }
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        return detail::FailErrno(error);
    }
    // `output` is cleared only once the program has started, so a failed start leaves it as it
    // was.
    output->clear();
    Collect(pipeEnds[0], outputLimit, output);
    ::close(pipeEnds[0]);
    int status = 0;
    // The child is reaped only after its output is drained. A child killed by signal 9 gives exit
    // code 137.
    if (detail::RetryEintr([&] { return ::waitpid(pid, &status, 0); }) < 0)
        return detail::FailErrno(errno);
    *exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 128 + static_cast<DWORD>(WTERMSIG(status));
    return TRUE;
}

}  // namespace plat
