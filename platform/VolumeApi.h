#pragma once
// Drives and volumes, and the boundary between program paths and host paths.
//
// Each call returns what Windows returns (0 or FALSE on failure) and sets
// the thread's last error on failure; out-parameters are unspecified on
// failure.
//
// Drive table: C: is the host root `/`; every other volume a user would
// open (a separate home partition, media under /media and /run/media,
// mounts under /mnt, network shares) gets a letter from D: on, kept with
// its mount point across runs. Pseudo and system mounts get none. The
// table follows the host's mount table as volumes come and go.
// `ZQY_DRIVES` ("D=/some/dir;T=/tmp/x:FAT32") replaces the table (C:
// stays the host root unless it is named); the optional `:NAME` declares
// the letter's file-system name. Entries without a letter, '=' or an
// absolute folder are ignored, and so is a letter given again.
// UNC: \\server\share maps onto a mounted share of that server.
// Host names that the program grammar cannot carry (`\ : * ? " < > |`,
// 0x01-0x1F, bytes of invalid UTF-8) are mapped reversibly to U+F000 plus
// the character or byte; a host name that already holds such a character
// has its three bytes mapped the same way, so every host name comes back
// exactly.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// The host path of a program path (absolute, drive-relative resolved
/// against the current directory, UNC or relative). Empty when it cannot
/// be mapped, with the last error set: ERROR_PATH_NOT_FOUND for "" or an
/// unknown drive, ERROR_BAD_NETPATH for an unknown share or a bare server,
/// ERROR_INVALID_NAME for a NUL. Both `\` and `/` separate; "." and ".."
/// are applied as text and never climb above the drive or share; a
/// trailing separator is kept. A drive-relative path ("D:x") hangs from the
/// current directory when that is on the drive, else from the drive root.
/// "T:\a\..\b\" => "/tmp/x/b/" (T=/tmp/x); "C:\usr" => "/usr".
std::string ToHost(const std::string& path);
/// The program path of a host path (absolute or relative to the current
/// directory), under the letter of its deepest lettered volume; empty with
/// ERROR_PATH_NOT_FOUND when no drive holds it.
/// "/tmp/x/a*b/" => "T:\a<U+F02A>b\" (T=/tmp/x); "/usr" => "C:\usr".
std::string FromHost(const std::string& hostPath);
/// One host name component to its program form and back.
std::string NameFromHost(const std::string& hostName);
std::string NameToHost(const std::string& name);
/// Program text (a name, a path, a whole line) as a user should read it:
/// a mapped `\ : * ? " < > |` shows as itself, a mapped control character
/// or stray byte as U+FFFD; everything else stays. One character stands
/// for each character, so column layouts stay aligned. For showing only:
/// the result does not map back.
/// "a<U+F03A>b<U+F03F>" => "a:b?"; "<U+F0FF>x" => "<U+FFFD>x".
std::string NameForDisplay(std::string_view text);

/// Reads the drive table again (the mount table or ZQY_DRIVES) on its next
/// use; a changed mount table needs no call, ZQY_DRIVES set anew does.
void ReloadDriveTable();

/// Bit n set for each lettered drive n (0 = A:).
DWORD GetLogicalDrives();

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

/// Type of the volume holding `root` (a drive root, UNC share or any path).
UINT GetDriveType(const std::string& root);

// VolumeInformation::flags.
constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x1;
constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x2;
constexpr DWORD FILE_UNICODE_ON_DISK = 0x4;
constexpr DWORD FILE_VOLUME_IS_COMPRESSED = 0x8000;
constexpr DWORD FILE_READ_ONLY_VOLUME = 0x80000;

struct VolumeInformation {
    std::string label;
    DWORD serial = 0;
    DWORD maxComponentLength = 255;
    DWORD flags = 0;
    std::string fileSystemName;  // "ext4", "vfat", "NTFS" (declared), ...
};
BOOL GetVolumeInformation(const std::string& root, VolumeInformation* info);
/// Changing a volume's label is not possible here: ERROR_NOT_SUPPORTED for
/// a volume that exists, the usual path errors otherwise.
BOOL SetVolumeLabel(const std::string& root, const std::string& label);

BOOL GetDiskFreeSpaceEx(const std::string& path, ULONGLONG* freeToCaller, ULONGLONG* total,
                        ULONGLONG* totalFree);
BOOL GetDiskFreeSpace(const std::string& root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters);

/// "NTFS" for journaling POSIX file systems, tmpfs and network shares,
/// "FAT" for vfat, msdos and exfat, "CDFS" for iso9660 and udf, else the
/// empty text. This is what code that compares a file-system name with
/// "NTFS", "FAT" or "CDFS" asks.
std::string FileSystemFamily(const std::string& root);

/// The shares mounted from `server` (a bare \\server), by share name in
/// ASCII-case-insensitive order.
std::vector<std::string> ListServerShares(const std::string& server);

}  // namespace plat
