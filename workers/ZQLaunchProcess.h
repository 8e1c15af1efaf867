#pragma once
// The one place where a program is started for the user: viewers, editors,
// registered applications, command lines, terminals. Every program gets the
// prepared environment (this process's, changed by the user's
// environment-variable file, read afresh for every start) and is found on
// that environment's PATH; this process's own environment never changes.
// No shell runs a command line: it is split into argv by the rules Windows
// programs use, and paths in the program's grammar become host paths.
// Any thread.

#include "platform/ProcessApi.h"

#include <string>
#include <vector>

class EnvVars;

/// This process's environment with the file of the option "EnvFileName"
/// applied.
void PrepareEnvironment(EnvVars& environment);

/// Starts `commandLine` (Windows form: "\"C:\a b\ed\" -n %HOME%\x") in
/// `directory` (program grammar; "" keeps this process's). The command
/// line and the directory are expanded with the prepared environment
/// first. A program named like the system's standard text editor
/// ("NotePad.EXE") that this machine does not have opens the last argument
/// with the desktop's default program instead. False with the last error
/// set when the program did not start; `info` (may be null) gets the
/// process, whose handle the caller closes.
bool LaunchProcess(const std::string& commandLine, const std::string& directory, plat::PROCESS_INFORMATION* info);

/// Starts `argv` (host form) as LaunchProcess does, without expansion.
bool LaunchArgv(const std::vector<std::string>& argv, const std::string& directory, plat::PROCESS_INFORMATION* info);

/// The user's terminal emulator: $TERMINAL of the prepared environment,
/// else "x-terminal-emulator".
std::string TerminalProgram(const EnvVars& environment);

/// While one lives, every program that LaunchProcess or LaunchArgv starts
/// on the thread that made it is noted in it: whoever hands programs files
/// that must outlive the hand-over (an archive's extracted copies) learns
/// which programs got them. The innermost of nested watches notes.
class ZQLaunchWatch {
public:
    ZQLaunchWatch();
    /// Closes the handles nobody took.
    ~ZQLaunchWatch();
    ZQLaunchWatch(const ZQLaunchWatch&) = delete;
    ZQLaunchWatch& operator=(const ZQLaunchWatch&) = delete;

    /// The programs started so far, each with a handle of its own
    /// (plat::OpenProcess: a wait sees it signalled once the program has
    /// ended), now the caller's to close.
    std::vector<plat::PROCESS_INFORMATION> Take();

private:
    friend void NoteLaunched(plat::DWORD processId);

    ZQLaunchWatch* m_outer;
    std::vector<plat::PROCESS_INFORMATION> m_started;
};
