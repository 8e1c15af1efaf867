#pragma once
// Whole-file reads and atomic rewrites on host paths, shared by the plat
// files that keep their own data files (the registry store, ...).
// Not for use outside platform/.

#include <string>

namespace plat::detail {

/// Replaces the file at `hostPath` with `contents`: writes a new file
/// created exclusively in the same folder, flushes it to disk and renames
/// it over the old one, so a reader sees either the old or the new file
/// whole. The new file takes the old one's permission bits (0666 less the
/// umask for a new file). Returns 0, or the errno of the failing step; a
/// failure leaves the old file as it was and no temporary file behind.
int WriteFileAtomically(const std::string& hostPath, const std::string& contents);

/// The path a rewrite of `hostPath` writes to: the target of a symbolic
/// link (so that the link stays a link), else `hostPath` itself.
std::string ResolveTarget(const std::string& hostPath);

/// Creates a new file with a unique hidden name, no longer than a name
/// may be, in the folder of `hostPath` (exclusively; `mode` less the
/// umask), for a caller that renames it into place later. Returns the
/// descriptor with the name in `tempPath`, or -1 with errno set.
int CreateTempBeside(const std::string& hostPath, unsigned mode, std::string* tempPath);

/// The folder part of the host path `hostPath` ("/" for an entry of the
/// root, "." for a bare name).
std::string FolderOf(const std::string& hostPath);

/// Flushes the folder entries of `hostFolder` to disk, so that a rename
/// into it lasts a crash. Best effort: the rename itself has succeeded.
void SyncFolder(const std::string& hostFolder);

/// Writes all of `contents` to `fd`. Returns 0 or an errno.
int WriteAll(int fd, const std::string& contents);

/// Creates a folder and its missing parents, private to the user as the
/// XDG base directories are meant to be. Returns 0 or an errno.
int MakePrivateFolders(const std::string& folder);

/// The process's umask, read without changing it (umask(2) would race with
/// every other thread that creates files).
unsigned ProcessUmask();

/// Reads the whole file at `hostPath` into `out`. Returns 0 or an errno.
int ReadWholeFile(const std::string& hostPath, std::string* out);

}  // namespace plat::detail
