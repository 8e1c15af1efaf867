/*
 * Starts programs with an environment rebuilt on every call. LaunchProcess trims, expands and
 * splits a command line; LaunchArgv takes argv as it is; both pass through Start. Start swaps the
 * desktop opener in for a standard text program that is missing, then notes the new process with
 * the thread's innermost ZQLaunchWatch. Watches form a per-thread stack through t_watch and
 * m_outer. NoteLaunched opens a handle of the watch's own, separate from the caller's.
 */
#include "workers/ZQLaunchProcess.h"

#include "common/ZQCommandArgv.h"
#include "common/ZQPath.h"
#include "common/text/ZQCaseFold.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "workers/EnvVars.h"

#include <utility>

// Hands a program just started to the thread's launch watch, if any.
void NoteLaunched(plat::DWORD processId);

namespace {

// Used only when $TERMINAL is empty or unset.
constexpr char kDefaultTerminal[] = "x-terminal-emulator";
constexpr char kDesktopOpener[] = "xdg-open";

// The editor and viewer that settings name by default, which no Linux
// machine has.
bool IsStandardTextProgram(const std::string& program)
{
    return ZQCaseFold::Equal(program, "notepad.exe") || ZQCaseFold::Equal(program, "notepad");
}

// The innermost live watch on this thread, or null when there is none.
thread_local ZQLaunchWatch* t_watch = nullptr;

bool Start(std::vector<std::string> argv, const std::string& directory, EnvVars& environment,
           plat::PROCESS_INFORMATION* info)
{
    if (argv.empty()) {
        // An empty argv fails in the same way as a program that cannot be found.
        plat::SetLastError(plat::ERROR_FILE_NOT_FOUND);
        return false;
    }
    // A name containing '/' is a path chosen explicitly and is never replaced.
    const bool bare = argv.front().find('/') == std::string::npos;
    // For example, {"notepad.exe", "a.txt"} with no notepad on PATH becomes {"xdg-open", "a.txt"}.
    // Only the last argument survives; earlier ones are dropped.
    if (bare && argv.size() > 1 && IsStandardTextProgram(argv.front()) &&
        plat::SearchPath(environment.Get("PATH"), argv.front()).empty()) {
        std::string file = argv.back();
        // The opener would take a leading '-' for one of its options.
        if (file.starts_with("-"))
            file.insert(0, "./");
        argv = {kDesktopOpener, file};
    }
    plat::PROCESS_INFORMATION started;
    if (!plat::CreateProcess(argv, environment.GetBlock(), directory, &started))
        return false;
    // Noted while this handle holds the child unreaped, so that its number
    // cannot have passed to another process yet.
    NoteLaunched(started.dwProcessId);
    // With no `info`, the caller's handle is closed here; a watch's handle is separate and
    // unaffected.
    if (info)
        *info = started;
    else if (started.hProcess)
        plat::CloseHandle(started.hProcess);
    return true;
}

std::string Trim(const std::string& text)
{
    // Strips blanks and tabs only; an all-blank line becomes empty.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void PrepareEnvironment(EnvVars& environment)
{
    environment.LoadProcessEnvironment();
    // The file is applied after the process environment, so its entries win; both are read again
    // on every launch.
    environment.LoadFile(ZQOptions::EnvFileName.Get().GetText());
}

bool LaunchProcess(const std::string& commandLine, const std::string& directory, plat::PROCESS_INFORMATION* info)
{
    EnvVars environment;
    PrepareEnvironment(environment);
    // Expansion comes before splitting, so blanks inside an expanded value separate words unless
    // they are quoted.
    const std::string line = environment.Expand(Trim(commandLine));
    return Start(CommandLineToArgv(line), environment.Expand(directory), environment, info);
}

bool LaunchArgv(const std::vector<std::string>& argv, const std::string& directory, plat::PROCESS_INFORMATION* info)
{
    EnvVars environment;
    PrepareEnvironment(environment);
    // Neither argv nor the directory is expanded here.
    return Start(argv, directory, environment, info);
}

void NoteLaunched(plat::DWORD processId)
{
    if (t_watch == nullptr)
        return;
    // If OpenProcess fails, the program is simply not noted.
    if (const plat::HANDLE process = plat::OpenProcess(processId))
        t_watch->m_started.push_back({process, processId});
}

ZQLaunchWatch::ZQLaunchWatch() : m_outer(t_watch)
{
    // The constructor pushes this watch on the thread's stack; the destructor pops it, so nested
    // watches must end in reverse order.
    t_watch = this;
}

ZQLaunchWatch::~ZQLaunchWatch()
{
    // Restores the outer watch first, then closes only the handles that Take has not handed out.
    t_watch = m_outer;
    for (const plat::PROCESS_INFORMATION& started : m_started)
        plat::CloseHandle(started.hProcess);
}

std::vector<plat::PROCESS_INFORMATION> ZQLaunchWatch::Take()
{
    // Leaves the list empty, so a later Take or the destructor sees only programs started after
    // this call.
    return std::exchange(m_started, {});
}

std::string TerminalProgram(const EnvVars& environment)
{
    const std::string terminal = environment.Get("TERMINAL");
    return terminal.empty() ? kDefaultTerminal : terminal;
}
