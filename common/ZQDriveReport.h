#pragma once
// The drive report ("ドライブ情報"): the volume facts of one drive, read
// through plat's volume queries and laid out in the report's fixed text
// form, which the file view shows in the report dialog.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

struct ZQDriveReport {
    /// The report dialog's caption.
    static constexpr const char* kTitle = "ドライブ情報";

    /// The volume's root as the report names it ("C:\", "\\srv\share",
    /// "C:\dev\shm\").
    std::string root;
    std::string label;
    /// DriveTypeTextOf the root.
    std::string typeText;
    plat::DWORD serial = 0;
    std::uint64_t sectorsPerCluster = 0;
    std::uint64_t bytesPerSector = 0;
    std::uint64_t freeClusters = 0;
    std::uint64_t totalClusters = 0;
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    plat::DWORD maxNameLength = 0;
    /// plat::VolumeInformation flags (FILE_CASE_PRESERVED_NAMES, ...).
    plat::DWORD flags = 0;
    std::string fileSystemName;

    /// The facts of the volume holding `path`, asked at its root with a
    /// trailing separator (a share's root is only a root with one), or at
    /// the folder where it is mounted when that lies below the drive's
    /// root (a tmpfs in a folder of C:), which the report then names. A
    /// "FAT32" volume counts in clusters of 8 sectors of 512 bytes. What
    /// the system does not answer stays empty or 0.
    static ZQDriveReport Query(const std::string& path);

    /// The report text, lines ending in "\r\n"; every number in the
    /// 13-column grouped form, so the lines stay aligned for any size.
    std::string Format() const;
};
