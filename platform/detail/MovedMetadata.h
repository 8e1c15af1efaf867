#pragma once
// What a move to another volume gives the new entry beyond what every copy
// gives it, as `mv` does: the user's extended attributes, and the owner
// and group where this process may set them. Each call answers the
// COPY_LOST_* bits (FileApi.h) of what the destination could not take.
// Not for use outside platform/.

#include "platform/WinTypes.h"
#include "platform/detail/FileInfo.h"

#include <sys/stat.h>

namespace plat::detail {

/// Copies every `user.` extended attribute of the open file `from` but the
/// attribute store (which every copy takes) to the open file `to` (the
/// owner must be able to write `to`).
DWORD CopyUserAttributes(int from, int to);

/// Gives the entry `to` (a name relative to its folder, never followed; an
/// empty name for the open file `to.folder` itself) the owner and group of
/// `source`. A group it cannot be given takes the group bits of `*mode`
/// along (when `mode` is given), so that the entry is never open to more
/// users than before.
DWORD CopyOwnership(HostEntry to, const struct statx& source, mode_t* mode);

}  // namespace plat::detail
