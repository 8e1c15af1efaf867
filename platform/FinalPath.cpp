// GetFinalPathName (FileApi.h): what a path names once its links are
// followed.

#include "platform/FileApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"

#include <cstdlib>
#include <memory>

namespace plat {

std::string GetFinalPathName(const std::string& path)
{
    const std::string host = ToHost(path);
    if (host.empty())
        return {};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(host.c_str(), nullptr), &std::free);
    if (!resolved) {
        detail::FailErrno(errno);
        return {};
    }
    return FromHost(resolved.get());
}

}  // namespace plat
