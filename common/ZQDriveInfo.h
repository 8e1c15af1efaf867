#pragma once
// Drive and volume facts for display and sizing. Each function takes any
// path and asks about the volume of its root; failures give 0, false or the
// texts named below, never a message.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

/// The 9-column type text: "Removable", "Hard Disk", "Network  ",
/// "CD-ROM   ", "RAM-DISK "; any other type "NetWork. " for a network path,
/// else "装置不明 ".
std::string DriveTypeText(const std::string& path, plat::UINT driveType);
/// DriveTypeText of the path's own drive type.
std::string DriveTypeTextOf(const std::string& path);
/// The type text followed by "," and, for a network drive, the remote name
/// of its drive letter (nothing after the comma when there is none), for a
/// removable drive nothing more, and for any other the volume label.
/// "Network  ,\\srv\share"; "Hard Disk,data".
std::string DriveDescription(const std::string& path);

/// The root of the path's volume with a trailing separator, as the volume
/// queries want it (a share's root without one is no root to them):
/// "C:\a\b" => "C:\"; "\\srv\share\d" => "\\srv\share\"; "\\srv\share" => "\\srv\share\".
std::string GetVolumeRoot(const std::string& path);
/// Where the volume holding the path is mounted: its root, or for a local
/// file system mounted below a drive's folder that folder:
/// "C:\a" => "C:\"; "C:\dev\shm\x" => "C:\dev\shm\" (a tmpfs there).
std::string GetVolumeFolder(const std::string& path);

std::string GetVolumeLabel(const std::string& path);
plat::DWORD GetVolumeSerial(const std::string& path);
/// Bytes available to the caller, and all bytes of the volume.
std::uint64_t GetFreeSpace(const std::string& path);
std::uint64_t GetTotalSpace(const std::string& path);
/// Bytes per cluster: 4096 on a "FAT32" volume, else from the volume's
/// geometry; 0 when unknown.
plat::DWORD GetClusterSize(const std::string& path);
/// Removable and CD drives are ready when their volume answers; other
/// drives always are.
bool IsDriveReady(const std::string& path);

/// Whether the path's root can be entered as the current directory; the
/// process's current directory is the same afterwards.
bool ChangeDirectoryConnect(const std::string& path);
