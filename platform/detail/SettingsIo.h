#pragma once
// The settings-file calls (SettingsFile.h) on host paths, for the registry
// store, which keeps its own host path. Each answers ERROR_SUCCESS or the
// Windows error code. Not for use outside platform/.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace plat::detail {

DWORD ReadSettingsOnHost(const std::string& hostPath, std::uint64_t maxSize, std::string* contents);
DWORD WriteSettingsOnHost(const std::string& hostPath, const std::string& contents);
/// What WriteSettingsOnHost would meet now before writing anything: the
/// same refusals, and ERROR_ACCESS_DENIED when the folder that would take
/// the new file may not be written.
DWORD CheckSettingsWritableOnHost(const std::string& hostPath);

}  // namespace plat::detail
