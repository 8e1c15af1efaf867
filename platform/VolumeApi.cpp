/*
 * Maps program paths (drive letters or UNC, either separator) to host paths through the drive
 * table and back, and answers volume queries from stat, statvfs, the table's mount entries and the
 * udev links under /dev/disk. ToHost makes a path absolute first; a relative path takes the
 * current directory, itself turned into program form by FromHost. It then splits and collapses the
 * components and joins them under a drive's or share's host root, mapping each name. The volume
 * calls resolve their argument with VolumeHostPath, check it with StatVolume, and then read the
 * mount entry and device links that DriveTable::Current() reports for that host path.
 */
#include "platform/VolumeApi.h"

#include "platform/LastError.h"
#include "platform/VolumeMount.h"
#include "platform/detail/DriveTable.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/NameMap.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat {
namespace {

using detail::DriveEntry;
using detail::DriveTable;
using detail::EqualsNoCase;
using detail::MountEntry;
using detail::NetworkShare;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only A-Z change, so the result does not depend on the locale as std::tolower would.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

/// The non-empty components of a program path, split at both separators.
std::vector<std::string_view> SplitProgram(std::string_view path)
{
    // Empty components are skipped, so "\\srv\s\a\" and "srv//s/a" both give {"srv", "s", "a"}.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

/// "." dropped and ".." applied; never above the root the parts hang from.
std::vector<std::string_view> Collapse(const std::vector<std::string_view>& parts)
{
    std::vector<std::string_view> out;
    for (const auto part : parts) {
        // A ".." with nothing before it is dropped: {"..", "a"} gives {"a"}, so no path climbs
        // above its drive root or share.
        if (part == "..") {
            if (!out.empty())
                out.pop_back();
        } else if (part != ".") {
            out.push_back(part);
        }
    }
    return out;
}

std::string HostCurrentDirectory()
{
    char cwd[PATH_MAX];
    // Empty when getcwd fails, for example when the directory is longer than PATH_MAX; callers
    // report that as the failure, using getcwd's errno.
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

std::string NameFromHostText(std::string_view hostName)
{
    std::string out;
    detail::AppendNameFromHost(out, hostName);
    return out;
}

// Program paths to host paths.

std::string AppendHostParts(std::string host, const std::vector<std::string_view>& parts, bool trailingSeparator)
{
    for (const auto part : parts) {
        // The host root must not be empty. The test keeps the root "/" from gaining a second
        // slash: "/" with {"usr"} gives "/usr", and "/tmp/x" with {"b"} gives "/tmp/x/b".
        if (host.back() != '/')
            host += '/';
        detail::AppendNameToHost(host, part);
    }
    // With no parts the root is returned as it stands, so "T:\" maps to "/tmp/x", not "/tmp/x/".
    if (trailingSeparator && !parts.empty())
        host += '/';
    return host;
}

std::string UncToHost(std::string_view path)
{
    const std::vector<std::string_view> parts = SplitProgram(path);
    // A bare "\\server" has one part and names no share.
    if (parts.size() < 2) {
        detail::Fail(ERROR_BAD_NETPATH);
        return {};
    }
    const auto table = DriveTable::Current();
    const std::vector<NetworkShare> shares = table->Shares();
    std::size_t used = 0;
    const NetworkShare* share = DriveTable::FindShare(shares, parts, &used);
    if (!share) {
        detail::Fail(ERROR_BAD_NETPATH);
        return {};
    }
    // FindShare reports through `used` how many leading parts named the share; only the rest is
    // collapsed, so ".." cannot leave the share.
    const std::vector<std::string_view> rest(parts.begin() + static_cast<std::ptrdiff_t>(used), parts.end());
    return AppendHostParts(share->hostRoot, Collapse(rest), IsSeparator(path.back()));
}

std::string DriveToHost(char letter, std::string_view rest, bool trailingSeparator)
{
    const auto table = DriveTable::Current();
    const DriveEntry* drive = table->FindLetter(letter);
    if (!drive) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    return AppendHostParts(drive->hostRoot, Collapse(SplitProgram(rest)), trailingSeparator);
}

/// The process's current directory in program form, or empty (last error set).
std::string ProgramCurrentDirectory()
{
    const std::string cwd = HostCurrentDirectory();
    if (cwd.empty()) {
        detail::FailErrno(errno);
        return {};
    }
    return FromHost(cwd);
}

/// The directory a path without a root hangs from: the current directory
/// when it is on `letter` (0: whichever drive it is on), else that drive's root.
std::string BaseDirectory(char letter)
{
    const std::string cwd = ProgramCurrentDirectory();
    // Letters compare case-insensitively: "d:x" with the current directory "D:\work" hangs from
    // "D:\work"; with it on C:, from "d:\".
    if (letter == 0 || (cwd.size() >= 2 && cwd[1] == ':' && AsciiLower(cwd[0]) == AsciiLower(letter)))
        return cwd;
    return std::string(1, letter) + ":\\";
}

/// The path made absolute in program form: "X:\..." or "\\server\share...".
std::string ProgramAbsolute(const std::string& path)
{
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return path;
    if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
        if (path.size() >= 3 && IsSeparator(path[2]))
            return path;
        const std::string base = BaseDirectory(path[0]);
        // An empty base carries the failure on. A root base "D:\" yields "D:\\x", which is
        // harmless because SplitProgram drops the empty component.
        return base.empty() ? base : base + "\\" + path.substr(2);
    }
    // FromHost always answers with a drive letter, so the base starts with "X:".
    const std::string base = BaseDirectory(0);
    if (base.empty())
        return base;
    // A root-relative "\x" keeps only the drive of the current directory: base "C:\home" gives
    // "C:\x", while "x" gives "C:\home\x". `path` is non-empty here because ToHost rejects "".
    return IsSeparator(path[0]) ? base.substr(0, 2) + path : base + "\\" + path;
}

// Volumes.

/// The host path a volume call is about: `root`, or the current directory
/// for "". Empty with the last error set when the call is to fail.
std::string VolumeHostPath(const char* call, const std::string& root)
{
    // When detail::Faulted answers true for the named call and root, the call fails here;
    // GetDriveType and FileSystemFamily pass nullptr and skip that check.
    if (call && detail::Faulted(call, root))
        return {};
    if (root.empty()) {
        const std::string cwd = HostCurrentDirectory();
        if (cwd.empty())
            detail::FailErrno(errno);
        return cwd;
    }
    const std::string host = ToHost(root);
    return host.empty() ? host : detail::NormalizeHostPath(host);
}

bool IsBareServer(const std::string& path)
{
    // Matches "\\srv" or "\\srv\"; the size test keeps "\\" alone out.
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && SplitProgram(path).size() == 1;
}

bool IsDriveRootFolder(const DriveTable& table, const std::string& host)
{
    const DriveEntry* drive = table.DriveOf(host);
    // Only the drive's own folder counts, not a folder inside it.
    return drive && drive->hostRoot == host;
}

/// statvfs of a volume's path; a missing drive folder is a drive that is not ready.
bool StatVolume(const std::string& host, struct statvfs* vfs)
{
    if (detail::RetryEintr([&] { return ::statvfs(host.c_str(), vfs); }) == 0)
        return true;
    const int error = errno;
    // A missing drive root folder reads like an empty drive, ERROR_NOT_READY; a missing folder
    // anywhere else keeps its errno mapping.
    if ((error == ENOENT || error == ENOTDIR) && IsDriveRootFolder(*DriveTable::Current(), host))
        return detail::Fail(ERROR_NOT_READY);
    return detail::FailErrno(error);
}

std::string FamilyOfFileSystem(const std::string& name)
{
    // Journaling POSIX file systems, a container's overlay root over one of
    // them, memory and network file systems: all keep what NTFS keeps.
    static const char* const kNtfsLike[] = {
        "ntfs", "ntfs3", "ext3", "ext4", "xfs", "btrfs", "jfs", "reiserfs", "zfs", "f2fs", "bcachefs", "nilfs2",
        "overlay", "tmpfs", "cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.gvfsd-fuse", "fuse.sshfs"};
    static const char* const kFat[] = {"vfat", "msdos", "exfat", "fat", "fat12", "fat16", "fat32"};
    static const char* const kCdfs[] = {"iso9660", "udf", "cdfs"};
    const auto in = [&](const auto& names) {
        // Names compare case-insensitively; a name in none of the lists gives "".
        return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return EqualsNoCase(n, name); });
    };
    if (in(kNtfsLike))
        return "NTFS";
    if (in(kFat))
        return "FAT";
    if (in(kCdfs))
        return "CDFS";
    return {};
}

/// The file-system name of the volume holding `host`: the declared one of its drive, else the mount's.
std::string FileSystemNameOf(const DriveTable& table, const std::string& host)
{
    const DriveEntry* drive = table.DriveOf(host);
    // A name declared in ZQY_DRIVES ("T=/tmp/x:FAT32") wins over the mount's own type.
    if (drive && !drive->declaredFileSystem.empty())
        return drive->declaredFileSystem;
    const MountEntry* mount = table.MountOf(host);
    return mount ? mount->fsType : std::string();
}

bool IsRemovableDevice(const MountEntry& mount)
{
    // The kernel's sysfs node for the mount's block device numbers, for example
    // "/sys/dev/block/8:1".
    const std::string device = "/sys/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
    // A partition has no flag of its own; its disk, one folder up, has.
    for (const char* flag : {"/removable", "/../removable"}) {
        std::string text;
        if (detail::ReadWholeFile(device + flag, &text) == 0)
            return !text.empty() && text[0] == '1';
    }
    return false;
}

UINT DriveTypeOf(const DriveTable& table, const std::string& host)
{
    struct stat st {};
    // A root that cannot be stat'ed gives DRIVE_NO_ROOT_DIR before any other test.
    if (::stat(host.c_str(), &st) != 0)
        return DRIVE_NO_ROOT_DIR;
    // This comes before the mount lookup, so a declared "T=/tmp/x:CDFS" drive reports DRIVE_CDROM
    // with no mount of its own.
    if (FamilyOfFileSystem(FileSystemNameOf(table, host)) == "CDFS")
        return DRIVE_CDROM;
    const MountEntry* mount = table.MountOf(host);
    if (!mount)
        return DRIVE_FIXED;
    const std::string& type = mount->fsType;
    if (detail::IsNetworkFileSystem(type))
        return DRIVE_REMOTE;
    if (type == "tmpfs" || type == "ramfs")
        return DRIVE_RAMDISK;
    // Mount points under /media or /run/media count as removable whatever the device flag says.
    if (detail::HostPathHolds("/media", mount->mountPoint) || detail::HostPathHolds("/run/media", mount->mountPoint)
        || IsRemovableDevice(*mount))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// udev escapes blanks and other bytes in link names as "\x20".
std::string UnescapeUdev(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The test needs all four characters of "\xHH": "My\x20Disk" gives "My Disk", and a
        // cut-off "\x2" at the end stays as text.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && IsHexDigit(name[i + 2])
            && IsHexDigit(name[i + 3])) {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    // Resolves symlinks, so a /dev/disk link and the mount's source compare as the same device
    // node.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

/// The name of the link in `folder` (/dev/disk/by-label, by-uuid) that
/// points at the mount's device; empty when there is none.
std::string DiskLinkName(const char* folder, const MountEntry& mount)
{
    // Sources that are not under /dev, such as shares or "tmpfs", have no disk links.
    if (mount.source.compare(0, 5, "/dev/") != 0)
        return {};
    const std::string device = RealPath(mount.source);
    DIR* dir = device.empty() ? nullptr : ::opendir(folder);
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips ".", ".." and hidden entries; the first link that resolves to the device wins.
        if (entry->d_name[0] != '.' && RealPath(std::string(folder) + "/" + entry->d_name) == device) {
            found = UnescapeUdev(entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

DWORD Fnv1a(const std::string& text)
{
    // The FNV-1a offset basis and prime; the multiplication wraps in the unsigned DWORD.
    DWORD hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

/// A FAT serial "ABCD-1234" is the serial itself; an NTFS one has 16 hex
/// digits whose low 32 bits Windows shows; other UUIDs give their first 32 bits.
bool SerialFromUuid(const std::string& uuid, DWORD* serial)
{
    std::string digits;
    for (const char c : uuid)
        if (IsHexDigit(c))
            digits += c;
    // Fewer than eight hex digits give no serial, and the caller falls back to a hash.
    if (digits.size() < 8)
        return false;
    // "ABCD-1234" gives 0xABCD1234; "0123456789ABCDEF" (16 digits) gives 0x89ABCDEF; a 32-digit
    // UUID gives its first eight digits.
    const std::string part = digits.size() == 16 ? digits.substr(8) : digits.substr(0, 8);
    *serial = static_cast<DWORD>(std::strtoul(part.c_str(), nullptr, 16));
    return true;
}

DWORD VolumeSerial(const MountEntry& mount)
{
    DWORD serial = 0;
    // With no by-uuid link the name is empty, so SerialFromUuid fails and a hash follows.
    if (SerialFromUuid(DiskLinkName("/dev/disk/by-uuid", mount), &serial))
        return serial;
    // A share keeps its name across mounts; a local device its numbers.
    if (detail::IsNetworkFileSystem(mount.fsType))
        return Fnv1a(mount.source);
    // For example "/dev/sda1|8:1", so the serial stays the same for as long as the device keeps
    // its source and numbers.
    return Fnv1a(mount.source + "|" + std::to_string(mount.major) + ":" + std::to_string(mount.minor));
}

void FillVolumeInformation(const DriveTable& table, const std::string& host, const struct statvfs& vfs,
                           VolumeInformation* info)
{
    const MountEntry* mount = table.MountOf(host);
    info->fileSystemName = FileSystemNameOf(table, host);
    // The udev label is unescaped, then mapped into program name form like any host name.
    info->label = mount ? NameFromHostText(DiskLinkName("/dev/disk/by-label", *mount)) : std::string();
    info->serial = mount ? VolumeSerial(*mount) : 0;
    info->maxComponentLength = static_cast<DWORD>(vfs.f_namemax);
    info->flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    // Every file system outside the FAT family, NTFS-like ones included, reports case-sensitive
    // search.
    if (FamilyOfFileSystem(info->fileSystemName) != "FAT")
        info->flags |= FILE_CASE_SENSITIVE_SEARCH;
    // Read-only comes from either the mount entry or the statvfs flag.
    if ((mount && mount->readOnly) || (vfs.f_flag & ST_RDONLY))
        info->flags |= FILE_READ_ONLY_VOLUME;
}

DWORD ClampToDword(unsigned long long value)
{
    // 2^32 clusters report 0xFFFFFFFF rather than wrapping to 0.
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

}  // namespace

std::string NameFromHost(const std::string& hostName)
{
    return NameFromHostText(hostName);
}

std::string NameToHost(const std::string& name)
{
    std::string out;
    detail::AppendNameToHost(out, name);
    return out;
}

std::string NameForDisplay(std::string_view text)
{
    std::string out;
    detail::AppendNameForDisplay(out, text);
    return out;
}

std::string ToHost(const std::string& path)
{
    if (path.empty()) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    // A NUL would end the host path early and name another file.
    if (path.find('\0') != std::string::npos) {
        detail::Fail(ERROR_INVALID_NAME);
        return {};
    }
    const std::string absolute = ProgramAbsolute(path);
    if (absolute.empty())
        return {};
    // Taken from the caller's path, since ProgramAbsolute may have put a base in front.
    const bool trailing = IsSeparator(path.back());
    if (IsSeparator(absolute[0]))
        return UncToHost(absolute);
    // substr(2) skips "X:"; the rest may start with a separator or be empty.
    return DriveToHost(absolute[0], std::string_view(absolute).substr(2), trailing);
}

std::string FromHost(const std::string& hostPath)
{
    if (hostPath.empty()) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    if (hostPath.find('\0') != std::string::npos) {
        detail::Fail(ERROR_INVALID_NAME);
        return {};
    }
    // An empty normalized path is reported with its errno.
    const std::string host = detail::NormalizeHostPath(hostPath);
    if (host.empty()) {
        detail::FailErrno(errno);
        return {};
    }
    const auto table = DriveTable::Current();
    const DriveEntry* drive = table->DriveOf(host);
    if (!drive) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    std::string out{drive->letter, ':', '\\'};
    // Skips the root and its slash: root "/tmp/x" and host "/tmp/x/a/b" give rest "a/b", then
    // "T:\a\b"; host "/tmp/x" gives min(7, 6) = 6 and rest "", then "T:\".
    const std::size_t rootLength = drive->hostRoot == "/" ? 1 : drive->hostRoot.size() + 1;
    const std::string_view rest = std::string_view(host).substr(std::min(rootLength, host.size()));
    std::size_t start = 0;
    while (start < rest.size()) {
        // find gives npos for the last component, clamped to the end.
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        if (start > 0)
            out += '\\';
        detail::AppendNameFromHost(out, rest.substr(start, end - start));
        start = end + 1;
    }
    // Only with a non-empty rest, so a drive root gives "T:\" and never "T:\\".
    if (!rest.empty() && hostPath.back() == '/')
        out += '\\';
    return out;
}

void ReloadDriveTable()
{
    DriveTable::Reload();
}

DWORD GetLogicalDrives()
{
    return DriveTable::Current()->LogicalDrives();
}

UINT GetDriveType(const std::string& root)
{
    if (IsBareServer(root))
        return ListServerShares(root).empty() ? DRIVE_NO_ROOT_DIR : DRIVE_REMOTE;
    const std::string host = VolumeHostPath(nullptr, root);
    if (host.empty())
        return DRIVE_NO_ROOT_DIR;
    return DriveTypeOf(*DriveTable::Current(), host);
}

std::string GetVolumePathName(const std::string& path)
{
    const std::string host = VolumeHostPath("GetVolumePathName", path);
    if (host.empty())
        return {};
    const auto table = DriveTable::Current();
    const DriveEntry* drive = table->DriveOf(host);
    if (!drive) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    // A file system mounted below the drive's folder is a folder of that
    // drive, as a volume mounted in a folder is.
    const MountEntry* mount = table->MountOf(host);
    if (mount && mount->mountPoint != drive->hostRoot && detail::HostPathHolds(drive->hostRoot, mount->mountPoint)) {
        const std::string folder = FromHost(mount->mountPoint);
        if (!folder.empty())
            return folder + "\\";
    }
    return std::string{drive->letter, ':', '\\'};
}

std::string FindMountPointInside(const std::string& path)
{
    const std::string host = path.empty() ? std::string() : VolumeHostPath("FindMountPointInside", path);
    if (host.empty())
        return {};
    struct stat st {};
    char resolved[PATH_MAX];
    // lstat does not follow a link, so a link to a folder returns empty; realpath gives the
    // spelling that mount points are compared with.
    if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::realpath(host.c_str(), resolved) == nullptr)
        return {};
    const std::string real = resolved;
    for (const MountEntry& mount : DriveTable::Current()->Mounts()) {
        if (mount.mountPoint != real && detail::HostPathHolds(real, mount.mountPoint)) {
            // The part of the mount point past `real` is appended to the caller's host path: real
            // "/srv" and mount "/srv/data" give "/data"; real "/" gives the whole mount point.
            const std::string below = mount.mountPoint.substr(real == "/" ? 0 : real.size());
            return FromHost(host + below);
        }
    }
    // Empty with ERROR_SUCCESS tells "no mount point inside" apart from a failure.
    SetLastError(ERROR_SUCCESS);
    return {};
}

BOOL GetVolumeInformation(const std::string& root, VolumeInformation* info)
{
    const std::string host = VolumeHostPath("GetVolumeInformation", root);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    // A null `info` still checks that the volume exists.
    if (info)
        FillVolumeInformation(*DriveTable::Current(), host, vfs, info);
    return TRUE;
}

BOOL SetVolumeLabel(const std::string& root, const std::string&)
{
    const std::string host = VolumeHostPath("SetVolumeLabel", root);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    // A label lives on the block device, which only its administrator's
    // tools may write here.
    return detail::Fail(ERROR_NOT_SUPPORTED);
}

BOOL GetDiskFreeSpaceEx(const std::string& path, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree)
{
    const std::string host = VolumeHostPath("GetDiskFreeSpaceEx", path);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    // f_frsize is the unit of every block count; f_bavail leaves out the blocks that only the
    // superuser may use, f_bfree does not.
    const ULONGLONG unit = vfs.f_frsize;
    if (freeToCaller)
        *freeToCaller = vfs.f_bavail * unit;
    if (total)
        *total = vfs.f_blocks * unit;
    if (totalFree)
        *totalFree = vfs.f_bfree * unit;
    return TRUE;
}

BOOL GetDiskFreeSpace(const std::string& root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters)
{
    const std::string host = VolumeHostPath("GetDiskFreeSpace", root);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    // The cluster is the fragment size; it is told as 512-byte sectors where it divides.
    const unsigned long cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // f_frsize 4096 gives 512-byte sectors and 8 sectors per cluster; a size such as 1000 becomes
    // one sector of 1000 bytes; f_frsize 0 falls back to f_bsize.
    const DWORD sector = cluster % 512 == 0 ? 512 : static_cast<DWORD>(cluster);
    if (sectorsPerCluster)
        *sectorsPerCluster = static_cast<DWORD>(cluster / sector);
    if (bytesPerSector)
        *bytesPerSector = sector;
    if (freeClusters)
        *freeClusters = ClampToDword(vfs.f_bavail);
    if (totalClusters)
        *totalClusters = ClampToDword(vfs.f_blocks);
    return TRUE;
}

std::string FileSystemFamily(const std::string& root)
{
    const std::string host = VolumeHostPath(nullptr, root);
    if (host.empty())
        return {};
    return FamilyOfFileSystem(FileSystemNameOf(*DriveTable::Current(), host));
}

std::vector<std::string> ListServerShares(const std::string& server)
{
    const std::vector<std::string_view> parts = SplitProgram(server);
    // An empty name lists nothing; only the first component, the server name, is used.
    if (parts.empty())
        return {};
    std::vector<std::string> names;
    for (const auto& share : DriveTable::Current()->Shares()) {
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& name) { return EqualsNoCase(name, share.share); });
        if (EqualsNoCase(share.server, parts[0]) && !known)
            names.push_back(share.share);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
    });
    return names;
}

}  // namespace plat
