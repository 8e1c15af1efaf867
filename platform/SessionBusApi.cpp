/*
 * Checks the session bus's address sources in order and stops at the first one present, using only
 * the environment, one stat and a program search.
 */
#include "platform/SessionBusApi.h"

#include "platform/ProcessApi.h"

#include <string>
#include <sys/stat.h>

namespace plat {

bool HasSessionBusAddress()
{
    if (!GetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").empty())
        return true;
    const std::string runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is tried.
    if (runtime.starts_with('/')) {
        struct stat st {};
        if (::stat((runtime + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return true;
    }
    return !GetEnvironmentVariable("DISPLAY").empty() && !SearchProgramPath("dbus-launch").empty();
}

}  // namespace plat
