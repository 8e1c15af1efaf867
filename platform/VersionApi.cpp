#include "platform/VersionApi.h"

#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"

#include <sys/utsname.h>

#include <cerrno>

namespace plat {

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (!info)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    struct utsname names {};
    if (::uname(&names) != 0) {
        int saved = errno;
        return detail::FailErrno(saved);
    }
    info->sysName = names.sysname;
    info->release = names.release;
    info->version = names.version;
    info->machine = names.machine;
    info->osRelease.clear();
    // The second place is where the distribution keeps the file when the
    // administrator has not put one into /etc.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (detail::ReadWholeFile(path, &info->osRelease) == 0)
            break;
        info->osRelease.clear();
    }
    return TRUE;
}

}  // namespace plat
