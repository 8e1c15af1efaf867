/*
 * Answers drive and volume questions for any path by reducing it to its volume root with
 * GetVolumeRoot and asking plat's volume queries there. The type text comes from the drive type,
 * and the description adds the remote name or the volume label after it. The space queries go
 * through GetVolumeFolder, so a file system mounted below a drive's root is measured itself rather
 * than the drive. The functions share no state, and ChangeDirectoryConnect restores the process's
 * current directory before it returns.
 */
#include "common/ZQDriveInfo.h"

#include "common/ZQPath.h"
#include "platform/FileApi.h"
#include "platform/NetworkApi.h"
#include "platform/VolumeApi.h"
#include "platform/VolumeMount.h"

std::string DriveTypeText(const std::string& path, plat::UINT driveType)
{
    switch (driveType) {
    case plat::DRIVE_REMOVABLE:
        return "Removable";
    case plat::DRIVE_FIXED:
        return "Hard Disk";
    case plat::DRIVE_REMOTE:
        return "Network  ";
    case plat::DRIVE_CDROM:
        return "CD-ROM   ";
    case plat::DRIVE_RAMDISK:
        return "RAM-DISK ";
    default:
        // Any other drive type is decided by the path: a UNC path gets the network text.
        return ZQPath(path).IsUNC() ? "NetWork. " : "装置不明 ";
    }
}

std::string DriveTypeTextOf(const std::string& path)
{
    return DriveTypeText(path, plat::GetDriveType(GetVolumeRoot(path)));
}

std::string DriveDescription(const std::string& path)
{
    const plat::UINT type = plat::GetDriveType(GetVolumeRoot(path));
    std::string text = DriveTypeText(path, type);
    if (type == plat::DRIVE_REMOTE) {
        std::string remote;
        // Only the first two characters are asked about, so "Z:\dir" asks for "Z:". When the call
        // fails, `remote` stays empty and the text ends with the comma.
        plat::WNetGetConnection(path.substr(0, 2), &remote);
        text += "," + remote;
    } else if (type != plat::DRIVE_REMOVABLE) {
        text += "," + GetVolumeLabel(path);
    }
    return text;
}

std::string GetVolumeRoot(const std::string& path)
{
    ZQPath root(ZQPath(path).GetRoot());
    // Appending an empty component gives the root its trailing separator.
    root.Append("");
    return root;
}

std::string GetVolumeLabel(const std::string& path)
{
    plat::VolumeInformation info;
    return plat::GetVolumeInformation(GetVolumeRoot(path), &info) ? info.label : std::string();
}

plat::DWORD GetVolumeSerial(const std::string& path)
{
    plat::VolumeInformation info;
    return plat::GetVolumeInformation(GetVolumeRoot(path), &info) ? info.serial : 0;
}

std::string GetVolumeFolder(const std::string& path)
{
    const std::string root = GetVolumeRoot(path);
    // A share's root is the answer as it stands, and the mount lookup is skipped.
    if (ZQPath(path).IsUNC())
        return root;
    const std::string mounted = plat::GetVolumePathName(path);
    // When the mount lookup fails it gives "", and the drive's root is used instead.
    return mounted.empty() ? root : mounted;
}

std::uint64_t GetFreeSpace(const std::string& path)
{
    plat::ULONGLONG freeToCaller = 0;
    plat::ULONGLONG total = 0;
    plat::ULONGLONG totalFree = 0;
    return plat::GetDiskFreeSpaceEx(GetVolumeFolder(path), &freeToCaller, &total, &totalFree) ? freeToCaller : 0;
}

std::uint64_t GetTotalSpace(const std::string& path)
{
    plat::ULONGLONG freeToCaller = 0;
    plat::ULONGLONG total = 0;
    plat::ULONGLONG totalFree = 0;
    return plat::GetDiskFreeSpaceEx(GetVolumeFolder(path), &freeToCaller, &total, &totalFree) ? total : 0;
}

plat::DWORD GetClusterSize(const std::string& path)
{
    const std::string root = GetVolumeRoot(path);
    plat::VolumeInformation info;
    // FAT32 is answered with a fixed 4096 and its geometry is never read, matching the report's
    // fixed cluster.
    if (plat::GetVolumeInformation(root, &info) && info.fileSystemName == "FAT32")
        return 4096;
    plat::DWORD sectorsPerCluster = 0;
    plat::DWORD bytesPerSector = 0;
    plat::DWORD freeClusters = 0;
    plat::DWORD totalClusters = 0;
    if (!plat::GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return 0;
    // For example, 8 sectors of 512 bytes give 4096.
    return sectorsPerCluster * bytesPerSector;
}

bool IsDriveReady(const std::string& path)
{
    const std::string root = GetVolumeRoot(path);
    const plat::UINT type = plat::GetDriveType(root);
    // Only removable and CD drives are probed; every other type counts as ready without a query.
    if (type != plat::DRIVE_REMOVABLE && type != plat::DRIVE_CDROM)
        return true;
    plat::VolumeInformation info;
    return plat::GetVolumeInformation(root, &info) != plat::FALSE;
}

bool ChangeDirectoryConnect(const std::string& path)
{
    const std::string kept = plat::GetCurrentDirectory();
    const bool entered = plat::SetCurrentDirectory(GetVolumeRoot(path)) != plat::FALSE;
    // The saved directory is restored whether or not entering succeeded; the result of the restore
    // is not checked.
    plat::SetCurrentDirectory(kept);
    return entered;
}
