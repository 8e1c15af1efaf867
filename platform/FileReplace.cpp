// Replacing a file by renaming another over it.

#include "platform/FileReplace.h"

#include "platform/FileApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/RenameRecord.h"

#include <cstdio>
#include <sys/stat.h>

namespace plat {

BOOL MoveFileEx(const std::string& from, const std::string& to, DWORD flags)
{
    // Without the flag the call is plain MoveFile, which never replaces an existing `to`.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
        return MoveFile(from, to);
    std::string hostFrom;
    std::string hostTo;
    if (!detail::ResolvePath("MoveFileEx", from, &hostFrom) || !detail::ResolvePath("MoveFileEx", to, &hostTo))
        return FALSE;
    struct stat st {};
    // lstat leaves a link at `to` to be replaced even when it leads to a folder; only a real
    // folder is refused.
    if (::lstat(hostTo.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
        const int error = errno;
        // EXDEV means the two paths lie on two volumes, which one rename cannot join.
        return error == EXDEV ? detail::Fail(ERROR_NOT_SAME_DEVICE) : detail::FailOnPath(error, hostFrom);
    }
    detail::NoteOwnRename(hostFrom, hostTo);
    return TRUE;
}

}  // namespace plat
