#pragma once
// Running another program to its end and keeping what it printed: the
// archiver libraries that stand on an outside program use it.
//
// Returns what Windows returns (FALSE on failure) and sets the thread's
// last error on failure. No shell runs: arguments reach the program
// exactly as given, in host form.

#include "platform/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

/// Starts argv[0] (looked up on PATH when it has no slash) with argv, this
/// process's environment, stdin from /dev/null and no descriptor above
/// stderr, and waits for it to end. Its standard output and error are
/// collected into `output`, of which at most `outputLimit` bytes are kept
/// (the rest is read and dropped, so the program never blocks on a full
/// pipe). TRUE with the exit code (128 + the signal for a program ended by
/// a signal); FALSE when it cannot be started (ERROR_FILE_NOT_FOUND when it
/// is not found, ERROR_INVALID_PARAMETER for an empty argv).
BOOL RunProcess(const std::vector<std::string>& argv, std::size_t outputLimit, std::string* output,
                DWORD* exitCode);

}  // namespace plat
