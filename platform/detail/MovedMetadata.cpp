/*
 * Carries over the metadata a move to another volume keeps beyond a plain copy. CopyUserAttributes
 * lists the source's extended attributes and reads each "user." one except the store. It then sets
 * each on the destination. CopyOwnership tries the owner and group together; when refused, it
 * checks what the entry already has and retries the group alone. Both return COPY_LOST_* bits
 * rather than failing, so a caller can go on with the rest of the move.
 */
#include "platform/detail/MovedMetadata.h"

#include "platform/FileApi.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace plat::detail {
namespace {

// The names of the open file's extended attributes, each ended by a NUL.
std::vector<char> AttributeNames(int fd)
{
    // The list can grow between the size query and the read, which shows as ERANGE; the size is
    // then asked again, at most three times. A size of zero or any other error gives an empty
    // list.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t listed = ::flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return names;
        }
        if (errno != ERANGE)
            return {};
    }
    return {};
}

bool ReadValue(int fd, const char* name, std::vector<char>* value)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Same pattern as the name list; a false result leaves that attribute out of the copy.
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value->resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value->data(), value->size());
        if (got >= 0) {
            value->resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

}  // namespace

DWORD CopyUserAttributes(int from, int to)
{
    const std::vector<char> names = AttributeNames(from);
    DWORD lost = 0;
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        // The attribute store went with every copy already, or the volume refused it.
        if (!std::string_view(name).starts_with("user.") || IsStoreAttributeName(name) ||
            !ReadValue(from, name, &value))
            continue;
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            lost |= COPY_LOST_EXTENDED_ATTRIBUTES;
    }
    return lost;
}

DWORD CopyOwnership(HostEntry to, const struct statx& source, mode_t* mode)
{
    const int flags = AT_SYMLINK_NOFOLLOW | (to.name[0] == '\0' ? AT_EMPTY_PATH : 0);
    const uid_t owner = source.stx_uid;
    const gid_t group = source.stx_gid;
    if (::fchownat(to.folder, to.name, owner, group, flags) == 0)
        return 0;
    // The pair was refused. The entry's current owner and group decide what is lost: a matching
    // owner loses nothing, and the group is then tried on its own. A failed look reports both as
    // lost.
    struct statx now {};
    if (::statx(to.folder, to.name, flags, STATX_UID | STATX_GID, &now) != 0)
        return COPY_LOST_OWNER | COPY_LOST_GROUP;
    DWORD lost = now.stx_uid == owner ? 0 : COPY_LOST_OWNER;
    if (now.stx_gid != group && ::fchownat(to.folder, to.name, static_cast<uid_t>(-1), group, flags) != 0) {
        lost |= COPY_LOST_GROUP;
        if (mode != nullptr)
            *mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    }
    return lost;
}

}  // namespace plat::detail
