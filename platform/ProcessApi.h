#pragma once
// Starting other programs.
//
// Each call returns what Windows returns (FALSE on failure) and sets the
// thread's last error to a Windows code on failure. No call here runs a
// shell: arguments reach the program exactly as given, in host form.

#include "platform/WinTypes.h"

#include <string>
#include <vector>

namespace plat {

/// Starts argv[0] (looked up on PATH when it has no slash) with argv and
/// this process's environment, stdin from /dev/null and no descriptor above
/// stderr, in a session of its own, and does not wait for it. The process is
/// reaped when it ends, so it never lingers as a zombie. FALSE when argv is
/// empty (ERROR_INVALID_PARAMETER) or the program cannot be started
/// (ERROR_FILE_NOT_FOUND when it is not found). A `directory` (program
/// grammar) that is not empty becomes the program's working directory; the
/// program is then not started when it cannot be entered.
BOOL StartDetachedProcess(const std::vector<std::string>& argv, const std::string& directory = {});

/// The host path of the program `program` names: a name with a slash when
/// it is an executable file, else SearchPath on this process's PATH. ""
/// with ERROR_FILE_NOT_FOUND when there is none.
std::string SearchProgramPath(const std::string& program);

/// What to start for `program`: a name with a slash as it is, a bare name
/// found on this process's PATH by SearchProgramPath, so that a folder on
/// PATH the user may not search is passed over rather than reported as
/// "access denied". "" with ERROR_FILE_NOT_FOUND when none is found.
std::string ProgramToRun(const std::string& program);

/// The value of the environment variable `name`; "" when it is not set.
std::string GetEnvironmentVariable(const std::string& name);

/// The value the variable `name` had in the environment the process
/// `processId` of this user was started with; "" when it was not set or the
/// process cannot be looked at.
std::string GetProcessEnvironmentVariable(DWORD processId, const std::string& name);

/// This process's environment, one "NAME=VALUE" entry each, in its order.
std::vector<std::string> GetEnvironmentStrings();

/// GetExitCodeProcess's code for a process that has not ended.
constexpr DWORD STILL_ACTIVE = 259;

struct PROCESS_INFORMATION {
    /// Closed with CloseHandle (FileApi.h); waited for with
    /// WaitForSingleObject (ChangeApi.h), which sees it signalled once the
    /// process has ended. Closing it does not end the process.
    HANDLE hProcess = nullptr;
    DWORD dwProcessId = 0;
};

/// Starts argv[0] with argv and exactly `environment` ("NAME=VALUE"
/// entries), as StartDetachedProcess does otherwise. A program without a
/// slash is looked up on the PATH that `environment` holds, never on this
/// process's own. An empty `directory` keeps this process's working
/// directory; one that is not a folder gives ERROR_DIRECTORY. A program
/// that is found but cannot run (a document, a file without execute
/// permission) gives ERROR_BAD_EXE_FORMAT; one that is not found
/// ERROR_FILE_NOT_FOUND. `info` may be null; its handle is the caller's.
BOOL CreateProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& directory, PROCESS_INFORMATION* info);

/// The host path of the program `name` on the host PATH value `path`
/// (directories separated by ':'; empty entries are skipped): the first
/// regular file there that may be executed. "" with ERROR_FILE_NOT_FOUND
/// when there is none.
std::string SearchPath(const std::string& path, const std::string& name);

/// STILL_ACTIVE while the process runs; then its exit code (128 + the
/// signal for one ended by a signal).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
/// Asks the process to end (SIGTERM): a program can still save its work.
BOOL CloseProcessPolitely(HANDLE process);
/// Ends the process at once (SIGKILL). Only the process the handle names
/// is signalled, never a process that took its number after it ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

}  // namespace plat
