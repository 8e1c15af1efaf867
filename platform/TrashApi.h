#pragma once
// The recycle bin: the freedesktop.org trash, written by plat itself.
//
// An entry on the volume of the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share) goes to the home trash there ("Trash"); an entry on any
// other volume goes to the trash at the top of its own volume:
// $topdir/.Trash/$uid when an administrator made $topdir/.Trash (a real
// directory with the sticky bit), else $topdir/.Trash-$uid. A trash folder
// that is a link, is not a directory, or belongs to someone else is not
// used. The entry is renamed into the trash's "files" folder after its
// ".trashinfo" record was written to "info", so it never crosses a volume
// and is never copied.
//
// MoveToTrash returns what Windows returns and sets the thread's last
// error on failure, as every plat call does. It never falls back to
// deleting: when no trash can take the entry, the entry stays where it is.
// Paths are in program grammar.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// Moves a file, a link (not its target) or a directory with everything in
/// it into the trash of its volume. A directory holding a folder where
/// another volume or a bind mount is mounted stays where it is
/// (ERROR_REPARSE_POINT_ENCOUNTERED): the volume would go along into the
/// trash, and emptying it would delete the volume's files.
BOOL MoveToTrash(const std::string& path);

/// The host path of the trash folder MoveToTrash would use for `path`
/// (the folder holding "files" and "info"); "" with the last error set
/// when there is none. Creates the folder when it is missing.
std::string GetTrashFolder(const std::string& path);

}  // namespace plat
