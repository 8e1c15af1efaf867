#pragma once
// The remote name of a drive's folder among the shares mounted now.
// Not for use outside platform/.

#include "platform/detail/DriveTable.h"

#include <string>
#include <vector>

namespace plat::detail {

/// "\\server\share\sub..." for the host folder `hostRoot` when one of
/// `shares` holds it (the share of the deepest root wins); "" when none.
std::string RemoteNameOf(const std::string& hostRoot, const std::vector<NetworkShare>& shares);

}  // namespace plat::detail
