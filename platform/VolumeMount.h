#pragma once
// Where a volume is mounted, as the program names it. The contract of
// VolumeApi.h holds: the last error is set on failure.

#include <string>

namespace plat {

/// The folder where the volume holding `path` (a local path) is mounted,
/// with a trailing backslash: the drive's root, or the folder below it
/// where another file system is mounted ("C:\dev\shm\" for a tmpfs on
/// /dev/shm when C: is "/"); empty when `path` is on no drive.
std::string GetVolumePathName(const std::string& path);

/// A folder inside the folder `path` (at any depth, `path` itself not
/// counted) where another volume or a bind mount is mounted, named below
/// `path` as the caller named it; empty when there is none (the last error
/// then ERROR_SUCCESS) or when `path` is not a folder but a link, a file
/// or nothing. Read from the mount table, so that nothing is walked.
std::string FindMountPointInside(const std::string& path);

}  // namespace plat
