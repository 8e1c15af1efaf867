/*
 * Turns host errno values into Windows error codes and records them as the thread's last error.
 * ErrorFromErrno looks the value up in a fixed table, Fail stores a code and returns FALSE, and
 * FailErrno chains the two so that a failing call can set its error and return in one statement.
 */
#include "platform/detail/Errors.h"

#include "platform/LastError.h"

namespace plat::detail {
namespace {

// One row of the table: an errno value and the Windows code it becomes.
struct ErrnoCode {
    int error;
    DWORD code;
};

// The one place where host errors become Windows codes. ENOENT is "file not
// found" here; callers that know a folder of the path is missing say
// ERROR_PATH_NOT_FOUND themselves.
constexpr ErrnoCode kErrnoCodes[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {EROFS, ERROR_WRITE_PROTECT},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EBADF, ERROR_INVALID_HANDLE},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EBUSY, ERROR_BUSY},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {EIO, ERROR_IO_DEVICE},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
    {ENOMEDIUM, ERROR_NOT_READY},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {ENOSYS, ERROR_INVALID_FUNCTION},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {ENOTTY, ERROR_INVALID_FUNCTION},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
    {ECANCELED, ERROR_OPERATION_ABORTED},
    {ENOTCONN, ERROR_BAD_NETPATH},
    {EHOSTDOWN, ERROR_BAD_NETPATH},
    {EHOSTUNREACH, ERROR_BAD_NETPATH},
    {ENETUNREACH, ERROR_BAD_NETPATH},
    {ESTALE, ERROR_BAD_NETPATH},
};

}  // namespace

DWORD ErrorFromErrno(int error)
{
    // Linear scan in table order; the first row whose errno matches gives the code.
    for (const auto& entry : kErrnoCodes) {
        if (entry.error == error)
            return entry.code;
    }
    // Any errno the table lacks, such as ENOLINK, falls back to the same code as ENOSYS.
    return ERROR_INVALID_FUNCTION;
}

BOOL FailErrno(int error)
{
    return Fail(ErrorFromErrno(error));
}

BOOL Fail(DWORD code)
{
    // The error is set before FALSE is returned, so a caller sees it as soon as the call fails.
    SetLastError(code);
    return FALSE;
}

}  // namespace plat::detail
