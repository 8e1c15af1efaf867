/*
 * Takes one stat of the named file, links followed, and keeps its identity, length and both times
 * as nanosecond counts, so two stamps compare with ==.
 */
#include "platform/FileStamp.h"

#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"

#include <sys/stat.h>

namespace plat {
namespace {

std::int64_t Nanoseconds(const struct timespec& time)
{
    // For example, 2 s and 5 ns give 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

BOOL GetFileStamp(const std::string& path, FileStamp* stamp)
{
    std::string host;
    if (!detail::ResolvePath("GetFileStamp", path, &host))
        return FALSE;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    // Folders, pipes and devices have no stamp.
    if (!S_ISREG(st.st_mode))
        return detail::Fail(ERROR_ACCESS_DENIED);
    stamp->identity = FileIdentity{st.st_dev, st.st_ino};
    stamp->size = static_cast<std::uint64_t>(st.st_size);
    stamp->writeTime = Nanoseconds(st.st_mtim);
    stamp->changeTime = Nanoseconds(st.st_ctim);
    return TRUE;
}

}  // namespace plat
