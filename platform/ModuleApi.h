#pragma once
// Loading shared libraries at run time: the stand-in for LoadLibrary,
// GetProcAddress and FreeLibrary.
//
// Each call returns what Windows returns (nullptr or FALSE on failure) and
// sets the thread's last error on failure. Paths are in program grammar.
//
// A library is loaded privately (its symbols are not offered to other
// libraries) and bound at once, so a missing symbol fails the load rather
// than a later call. Two paths that name different files load two separate
// instances, each with its own static data, even when the files are copies
// of one another; loading the same file twice gives the same instance,
// unless LoadLibraryInstance asks for a new one.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// A loaded library; nullptr is none.
using HMODULE = void*;

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

/// ERROR_MOD_NOT_FOUND when the file is missing, ERROR_BAD_EXE_FORMAT when
/// it is no library that loads here, ERROR_INVALID_PARAMETER for "".
HMODULE LoadLibrary(const std::string& path);
/// A new instance of the library `path`, with static data of its own, as if
/// a private copy of the file were loaded, but with no copy on disk: the
/// loader is given the file's bytes in memory, which go with the instance
/// (or with the process, however it ends). Fails as LoadLibrary does.
HMODULE LoadLibraryInstance(const std::string& path);
/// ERROR_INVALID_HANDLE for a handle that is not a loaded library.
BOOL FreeLibrary(HMODULE module);
/// The address of an exported symbol; ERROR_PROC_NOT_FOUND when there is none.
void* GetProcAddress(HMODULE module, const std::string& name);
/// The program path of the file the library was loaded from (as given to
/// LoadLibrary, made absolute). Safe to call from any thread while the
/// library stays loaded.
std::string GetModuleFileName(HMODULE module);

}  // namespace plat
