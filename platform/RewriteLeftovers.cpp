/*
 * Scans the folder of the file a rewrite of `path` would replace, as InspectRewrite resolves it,
 * and unlinks each regular file whose name is the hidden name HiddenNameWith builds from that
 * file's base name and a rewrite suffix of the given process.
 */
#include "platform/RewriteLeftovers.h"

#include "platform/FileRewrite.h"
#include "platform/VolumeApi.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/PartFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// ".zqy-1234-17-5f3a0c" for the process 1234: the number and tick after it
// are a counter and a clock, in decimal and hexadecimal.
bool IsRewriteSuffix(std::string_view suffix, const std::string& process)
{
    const std::string start = ".zqy-" + process + "-";
    if (!suffix.starts_with(start))
        return false;
    suffix.remove_prefix(start.size());
    const std::size_t dash = suffix.find('-');
    // Rejects an empty counter (dash at 0), a missing separator before the clock, and an empty
    // clock after it.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == suffix.size())
        return false;
    for (std::size_t at = 0; at < suffix.size(); ++at) {
        const char c = suffix[at];
        const bool digit = c >= '0' && c <= '9';
        const bool hex = digit || (c >= 'a' && c <= 'f');
        // Digits only before the dash and lowercase hex after it, so "17-5f3a0c" passes and
        // "17-5F3A" fails at the first 'F'.
        if (at != dash && !(at < dash ? digit : hex))
            return false;
    }
    return true;
}

}  // namespace

int RemoveRewriteLeftovers(const std::string& path, DWORD processId)
{
    RewriteTarget target;
    if (processId == 0 || !InspectRewrite(path, &target))
        return 0;
    const std::string host = ToHost(target.path);
    if (host.empty())
        return 0;
    const std::string base(detail::HostBaseName(host));
    const std::string process = std::to_string(processId);
    DIR* folder = ::opendir(detail::FolderOf(host).c_str());
    if (folder == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        // The last ".zqy-" is taken, so a base name that itself contains ".zqy-" still gives the
        // right suffix.
        const std::size_t suffix = name.rfind(".zqy-");
        if (suffix == std::string_view::npos || !IsRewriteSuffix(name.substr(suffix), process) ||
            detail::HiddenNameWith(base, name.substr(suffix)) != name)
            continue;
        struct stat st {};
        // Because links are not followed and only a regular file qualifies, a link, folder or
        // other entry of that name stays.
        if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(::dirfd(folder), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

}  // namespace plat
