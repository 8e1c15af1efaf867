#pragma once
// Reading and rewriting the programs' own settings files (the XML settings
// files, the key file; the registry store does the same on its own path),
// so that no file in a settings file's place can stop a program or be
// lost by it.
//
// A read never waits: anything but a regular file (a pipe, a device, a
// folder) is refused before it is opened, and a file is read only up to a
// size no settings file of the programs reaches. A rewrite keeps what the
// name names: a symbolic link stays a link and its target is written
// (also a target that is not there yet, when its folder is); a file the
// user made read-only, or may not write, is not replaced; anything but a
// regular file is left as it is; the file keeps its permission bits, and
// a file with other names is written in place so that every name sees it.
// Otherwise the new contents go to a new file beside the target, which
// replaces it in one step once it is complete.
//
// Each call returns what Windows returns (FALSE on failure) and sets the
// thread's last error on failure. Paths are in program grammar.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace plat {

/// What stands in a settings file's place is not a regular file.
constexpr DWORD ERROR_BAD_FILE_TYPE = 222;

/// Far more than any settings file the programs write holds.
constexpr std::uint64_t kMaxSettingsFileSize = std::uint64_t{16} << 20;

/// Reads the whole file `path` (links followed). ERROR_FILE_NOT_FOUND or
/// ERROR_PATH_NOT_FOUND when nothing is there, ERROR_BAD_FILE_TYPE for
/// anything but a regular file, ERROR_FILE_TOO_LARGE for a file of more
/// than `maxSize` bytes.
BOOL ReadSettingsFile(const std::string& path, std::string* contents,
                      std::uint64_t maxSize = kMaxSettingsFileSize);

/// Replaces the contents of the file `path` with `contents`, or makes it.
/// ERROR_ACCESS_DENIED for a read-only file or one this process may not
/// write, ERROR_BAD_FILE_TYPE for anything but a regular file,
/// ERROR_PATH_NOT_FOUND when the folder (for a link: the target's folder)
/// is missing; a failure leaves the old file and the link as they were.
BOOL WriteSettingsFile(const std::string& path, const std::string& contents);

/// TRUE when WriteSettingsFile could write `path` now; else FALSE with
/// the error it would meet first, or ERROR_ACCESS_DENIED when the folder
/// that would take the new file may not be written.
BOOL CheckSettingsFileWritable(const std::string& path);

/// The user's words for a settings file's error: FormatMessage's, with
/// words of their own for ERROR_BAD_FILE_TYPE and ERROR_FILE_TOO_LARGE.
std::string SettingsFileErrorText(DWORD code);

}  // namespace plat
