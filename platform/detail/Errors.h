#pragma once
// What plat's implementation files share about errors: the one errno to
// ERROR_* table, the EINTR retry, and the fault-injection check.
// Not for use outside platform/.

#include "platform/WinTypes.h"

#include <cerrno>
#include <string>

namespace plat::detail {

/// The Windows code for an errno value (ENOENT -> ERROR_FILE_NOT_FOUND, ...).
DWORD ErrorFromErrno(int error);

/// Sets the thread's last error from an errno value; returns FALSE so that
/// a failing call can end with `return FailErrno(saved);`.
BOOL FailErrno(int error);
/// Sets the thread's last error to `code`; returns FALSE.
BOOL Fail(DWORD code);

/// True while a test has injected faults: callers that would build a path
/// only for Faulted skip it otherwise.
bool AnyFaults();

/// True (with the last error set to the injected code) when a test made
/// `call` fail for `path`.
bool Faulted(const char* call, const std::string& path);

/// Repeats a POSIX call while it fails with EINTR.
template <typename Call>
auto RetryEintr(Call call)
{
    for (;;) {
        auto result = call();
        if (!(result == -1 && errno == EINTR))
            return result;
    }
}

}  // namespace plat::detail
