#pragma once
// The per-thread last error, the Japanese system texts for the codes plat
// produces, and fault injection for tests.
//
// Every plat call that fails sets the calling thread's last error to a
// Windows error code (WinTypes.h); read it in the statement after the call.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

DWORD GetLastError();
void SetLastError(DWORD code);

/// The system's message text for a Windows error code, in Japanese
/// ("指定されたファイルが見つかりません。" for 2), without a trailing line
/// break. An unknown code gives a generic text that names the number.
std::string FormatMessage(DWORD code);

/// Makes the plat call named `call` ("CreateDirectory", "MoveFile",
/// "FindFirstFile", ...: the function's name) fail with `code` for every
/// path argument that contains `pathPart` (ASCII case ignored; empty: all
/// paths). `count` limits how many calls fail (-1: until cleared).
/// For tests only; thread-safe.
void InjectFault(const std::string& call, DWORD code, const std::string& pathPart = {}, int count = -1);
void ClearFaults();

}  // namespace plat
