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

/// The value of the environment variable `name`; "" when it is not set.
std::string GetEnvironmentVariable(const std::string& name);

}  // namespace plat
