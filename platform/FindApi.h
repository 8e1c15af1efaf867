#pragma once
// Finding files with Windows wildcard rules.
//
// Each call returns what Windows returns (INVALID_HANDLE_VALUE or FALSE on
// failure) and sets the thread's last error on failure; out-parameters are
// unspecified on failure.
//
// The pattern is a path in program grammar whose last component may hold
// `*` and `?`; they match case-insensitively, and `*.*` also matches names
// without a dot. Directories other than a drive root list "." and ".."
// first, as Windows does. The search ends with ERROR_NO_MORE_FILES; a
// pattern that matches nothing in an existing folder fails with
// ERROR_FILE_NOT_FOUND, one in a missing folder with ERROR_PATH_NOT_FOUND.
// Symbolic links are reported with FILE_ATTRIBUTE_REPARSE_POINT (plus
// FILE_ATTRIBUTE_DIRECTORY when the target is a directory) and the link's
// own times and size; a folder where another volume is mounted with
// FILE_ATTRIBUTE_REPARSE_POINT and FILE_ATTRIBUTE_DIRECTORY, so that no walk
// built on listings enters it. A large folder's entries are read on several
// threads at once.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

/// True when `name` matches the wildcard `spec` by FindFirstFile's rules.
bool MatchFindPattern(const std::string& spec, const std::string& name);

}  // namespace plat
