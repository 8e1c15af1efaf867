/*
 * Classifies a path, following links, as a regular file, a directory or anything else, returning
 * kNone with the last error set when resolving or stat fails.
 */
#include "platform/FileKindApi.h"

#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"

#include <sys/stat.h>

namespace plat {

FileKind GetFileKind(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("GetFileKind", path, &host))
        return FileKind::kNone;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        detail::FailOnPath(errno, host);
        return FileKind::kNone;
    }
    if (S_ISREG(st.st_mode))
        return FileKind::kRegular;
    return S_ISDIR(st.st_mode) ? FileKind::kDirectory : FileKind::kOther;
}

}  // namespace plat
