#pragma once
// Moving a file over another one: what MoveFile never does.
//
// Returns what Windows returns (FALSE on failure) and sets the thread's
// last error on failure. Paths are in program grammar.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

/// With MOVEFILE_REPLACE_EXISTING, renames `from` to `to` in one step,
/// replacing a file (or link) there; both must be on one volume
/// (ERROR_NOT_SAME_DEVICE) and `to` must not be a folder
/// (ERROR_ACCESS_DENIED). Without the flag it is MoveFile.
BOOL MoveFileEx(const std::string& from, const std::string& to, DWORD flags);

}  // namespace plat
