/*
 * Finds the share whose host root holds the folder, preferring the longest root. It then builds
 * the UNC name from the server, the share and the share's subfolders, and appends each further
 * host path component, converted by NameFromHost.
 */
#include "platform/detail/RemoteName.h"

#include "platform/VolumeApi.h"

namespace plat::detail {

std::string RemoteNameOf(const std::string& hostRoot, const std::vector<NetworkShare>& shares)
{
    const NetworkShare* best = nullptr;
    for (const NetworkShare& share : shares) {
        // The size comparison is strict, so among roots of equal length the first one listed wins.
        if (HostPathHolds(share.hostRoot, hostRoot) && (!best || share.hostRoot.size() > best->hostRoot.size()))
            best = &share;
    }
    if (!best)
        return {};
    std::string remote = "\\\\" + best->server + "\\" + best->share;
    for (const std::string& folder : best->subPath)
        remote += "\\" + folder;
    // The folders of the drive below the share's root, one host name each.
    std::string::size_type at = best->hostRoot.size();
    while (at < hostRoot.size()) {
        // Runs of slashes are skipped and a trailing slash adds nothing: "/mnt/s/a//b/" under the
        // root "/mnt/s" adds two names, a and b.
        const std::string::size_type start = hostRoot.find_first_not_of('/', at);
        if (start == std::string::npos)
            break;
        const std::string::size_type end = hostRoot.find('/', start);
        remote += "\\" + NameFromHost(hostRoot.substr(start, end == std::string::npos ? end : end - start));
        at = end == std::string::npos ? hostRoot.size() : end;
    }
    return remote;
}

}  // namespace plat::detail
