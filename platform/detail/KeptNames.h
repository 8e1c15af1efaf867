#pragma once
// KeepCopy and MoveAside (KeptCopy.h) on host paths, for the plat files
// that keep their own data files (the registry store).
// Not for use outside platform/.

#include "platform/WinTypes.h"

#include <string>

namespace plat::detail {

/// KeepCopy on host paths: ERROR_SUCCESS or a Windows error code; `keptHost`
/// gets the host path of the copy.
DWORD KeepCopyOnHost(const std::string& hostPath, const std::string& contents, std::string* keptHost);
/// MoveAside on host paths, answering as KeepCopyOnHost does.
DWORD MoveAsideOnHost(const std::string& hostPath, std::string* keptHost);

}  // namespace plat::detail
