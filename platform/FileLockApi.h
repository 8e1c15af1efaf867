#pragma once
// Change locks: how processes that rewrite one file take turns, so that
// none loses what another wrote. A writer takes the lock, reads the file as
// it is now, writes its change (a whole-file rewrite, ReplaceFileContents)
// and closes the lock; a reader needs no lock, since a rewrite replaces the
// file in one step.
//
// Each call returns what Windows returns (null on failure) and sets the
// thread's last error on failure. Paths are in program grammar.
//
// The lock belongs to the folder that holds the file (for a symbolic link,
// the folder of its target, where the rewrite happens): it outlives the
// rewrite, which gives the file a new identity, and leaves nothing behind
// in the folder. In a folder the process may write but not list (mode
// 0300) the file itself holds the lock instead, and is made empty when it
// does not exist yet. Two threads of one process exclude each other as two
// processes do. A file system that keeps no locks (some network shares)
// gives a handle that holds none, so that writing there still works.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// Waits up to `milliseconds` for the change lock of the file `path`
/// (which need not exist yet); the handle holds it until CloseHandle.
/// ERROR_LOCK_VIOLATION when another holder kept it all that time,
/// ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE LockFileForChange(const std::string& path, DWORD milliseconds);

}  // namespace plat
