#pragma once
// The calls that rename on behalf of the program note each rename for
// OwnRenames.h. Not for use outside platform/.

#include <string>

namespace plat::detail {

/// `hostFrom` was renamed to `hostTo` (host paths) by this process.
void NoteOwnRename(const std::string& hostFrom, const std::string& hostTo);

}  // namespace plat::detail
