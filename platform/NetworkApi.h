#pragma once
// Network drives: which share a lettered drive stands for.
//
// Each call returns what Windows returns: NO_ERROR (0) on success, else a
// Windows error code (also set as the thread's last error).

#include "platform/WinTypes.h"

#include <string>

namespace plat {

constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_BAD_DEVICE = 1200;
constexpr DWORD ERROR_NOT_CONNECTED = 2250;

/// The remote name of the drive `localName` ("T:"; what follows the colon
/// is not looked at): "\\server\share", followed by the folders inside the
/// share when the drive stands for one of them. ERROR_BAD_DEVICE when
/// there is no such drive, ERROR_NOT_CONNECTED when it is not on a share.
DWORD WNetGetConnection(const std::string& localName, std::string* remoteName);

}  // namespace plat
