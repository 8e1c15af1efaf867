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

}  // namespace plat
