#pragma once
// Keeping what a damaged settings file held before anything is saved over
// it, or moving aside what stands where such a file belongs.
//
// Each kept copy gets a name of its own beside the file: the first free one
// of "<file>.bak", "<file>.bak2", "<file>.bak3", ... A name is taken in one
// step that fails when anything stands there (an exclusive create, a rename
// that never replaces), never by looking first: so a kept copy is never
// overwritten, not even by another process keeping a copy of the same file
// at the same moment.
//
// Returns what Windows returns (FALSE on failure) and sets the thread's
// last error on failure; ERROR_ALREADY_EXISTS when every name is taken.
// Paths are in program grammar.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// Writes `contents` (what `path` held) into a new kept copy of `path`,
/// readable by the owner only, flushed to disk; `kept` names it. A copy
/// that could not be written whole is removed again.
BOOL KeepCopy(const std::string& path, const std::string& contents, std::string* kept);

/// Moves what stands at `path` (a file, a link, a folder) to the next kept
/// name in one step; `kept` names it.
BOOL MoveAside(const std::string& path, std::string* kept);

}  // namespace plat
