#include "platform/VolumeApi.h"

#include "platform/detail/DriveTable.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/NameMap.h"

#include <algorithm>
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
using detail::MountEntry;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

/// The non-empty components of a program path, split at both separators.
std::vector<std::string_view> SplitProgram(std::string_view path)
{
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
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// Network shares: mounted cifs shares and gvfs smb mounts.

struct NetworkShare {
    std::string server;
    std::string share;                 // program form
    std::vector<std::string> subPath;  // a cifs mount of \\server\share\sub exposes only sub
    std::string hostRoot;
};

bool IsCifsType(const std::string& type)
{
    return type == "cifs" || type == "smb3" || type == "smbfs";
}

std::string NameFromHostText(std::string_view hostName)
{
    std::string out;
    detail::AppendNameFromHost(out, hostName);
    return out;
}

/// //server/share/sub from a cifs mount source.
bool ParseCifsSource(const MountEntry& mount, NetworkShare* share)
{
    const std::string& source = mount.source;
    if (source.size() < 3 || !IsSeparator(source[0]) || !IsSeparator(source[1]))
        return false;
    const std::vector<std::string_view> parts = SplitProgram(source);
    if (parts.size() < 2)
        return false;
    share->server = NameFromHostText(parts[0]);
    share->share = NameFromHostText(parts[1]);
    for (std::size_t i = 2; i < parts.size(); ++i)
        share->subPath.push_back(NameFromHostText(parts[i]));
    share->hostRoot = mount.mountPoint;
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = AsciiLower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// "smb-share:server=srv,share=pub,user=me" (values %-escaped) names a gvfs smb mount.
bool ParseGvfsName(const std::string& name, NetworkShare* share)
{
    const std::string_view prefix = "smb-share:";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos) {
            const std::string value = NameFromHostText(PercentDecode(pair.substr(equals + 1)));
            if (pair.substr(0, equals) == "server")
                share->server = value;
            else if (pair.substr(0, equals) == "share")
                share->share = value;
        }
        rest = rest.substr(std::min(comma + 1, rest.size()));
    }
    return !share->server.empty() && !share->share.empty();
}

void AddGvfsShares(const std::string& folder, std::vector<NetworkShare>& shares)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        NetworkShare share;
        if (ParseGvfsName(entry->d_name, &share)) {
            share.hostRoot = folder + "/" + entry->d_name;
            shares.push_back(std::move(share));
        }
    }
    ::closedir(dir);
}

std::vector<NetworkShare> MountedShares(const DriveTable& table)
{
    std::vector<NetworkShare> shares;
    std::vector<std::string> gvfsFolders;
    for (const auto& mount : table.Mounts()) {
        NetworkShare share;
        if (IsCifsType(mount.fsType) && ParseCifsSource(mount, &share))
            shares.push_back(std::move(share));
        else if (mount.fsType == "fuse.gvfsd-fuse")
            gvfsFolders.push_back(mount.mountPoint);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        const std::string folder = detail::NormalizeHostPath(std::string(runtime) + "/gvfs");
        if (std::find(gvfsFolders.begin(), gvfsFolders.end(), folder) == gvfsFolders.end())
            gvfsFolders.push_back(folder);
    }
    for (const auto& folder : gvfsFolders)
        AddGvfsShares(folder, shares);
    return shares;
}

bool StartsWithNoCase(const std::vector<std::string_view>& parts, std::size_t from,
                      const std::vector<std::string>& prefix)
{
    if (parts.size() - from < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!EqualsNoCase(parts[from + i], prefix[i]))
            return false;
    return true;
}

/// The share that serves \\parts[0]\parts[1]\...; the most specific cifs
/// mount wins. `used` receives how many parts the share's root stands for.
const NetworkShare* FindShare(const std::vector<NetworkShare>& shares, const std::vector<std::string_view>& parts,
                              std::size_t* used)
{
    const NetworkShare* best = nullptr;
    for (const auto& share : shares) {
        if (!EqualsNoCase(share.server, parts[0]) || !EqualsNoCase(share.share, parts[1])
            || !StartsWithNoCase(parts, 2, share.subPath))
            continue;
        if (!best || share.subPath.size() > best->subPath.size())
            best = &share;
    }
    if (best)
        *used = 2 + best->subPath.size();
    return best;
}

// Program paths to host paths.

std::string AppendHostParts(std::string host, const std::vector<std::string_view>& parts, bool trailingSeparator)
{
    for (const auto part : parts) {
        if (host.back() != '/')
            host += '/';
        detail::AppendNameToHost(host, part);
    }
    if (trailingSeparator && !parts.empty())
        host += '/';
    return host;
}

std::string UncToHost(std::string_view path)
{
    const std::vector<std::string_view> parts = SplitProgram(path);
    if (parts.size() < 2) {
        detail::Fail(ERROR_BAD_NETPATH);
        return {};
    }
    const auto table = DriveTable::Current();
    const std::vector<NetworkShare> shares = MountedShares(*table);
    std::size_t used = 0;
    const NetworkShare* share = FindShare(shares, parts, &used);
    if (!share) {
        detail::Fail(ERROR_BAD_NETPATH);
        return {};
    }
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
        return base.empty() ? base : base + "\\" + path.substr(2);
    }
    // FromHost always answers with a drive letter, so the base starts with "X:".
    const std::string base = BaseDirectory(0);
    if (base.empty())
        return base;
    return IsSeparator(path[0]) ? base.substr(0, 2) + path : base + "\\" + path;
}

// Volumes.

/// The host path a volume call is about: `root`, or the current directory for "".
std::string VolumeHostPath(const std::string& root)
{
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
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && SplitProgram(path).size() == 1;
}

bool IsDriveRootFolder(const DriveTable& table, const std::string& host)
{
    const DriveEntry* drive = table.DriveOf(host);
    return drive && drive->hostRoot == host;
}

/// statvfs of a volume's path; a missing drive folder is a drive that is not ready.
bool StatVolume(const std::string& host, struct statvfs* vfs)
{
    if (detail::RetryEintr([&] { return ::statvfs(host.c_str(), vfs); }) == 0)
        return true;
    const int error = errno;
    if ((error == ENOENT || error == ENOTDIR) && IsDriveRootFolder(*DriveTable::Current(), host))
        return detail::Fail(ERROR_NOT_READY);
    return detail::FailErrno(error);
}

std::string FamilyOfFileSystem(const std::string& name)
{
    static const char* const kNtfsLike[] = {
        "ntfs", "ntfs3", "ext3", "ext4", "xfs", "btrfs", "jfs", "reiserfs", "zfs", "f2fs", "bcachefs", "nilfs2",
        // a container's root: a union over one of the above
        "overlay", "tmpfs", "cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.gvfsd-fuse", "fuse.sshfs"};
    static const char* const kFat[] = {"vfat", "msdos", "exfat", "fat", "fat12", "fat16", "fat32"};
    static const char* const kCdfs[] = {"iso9660", "udf", "cdfs"};
    const auto in = [&](const auto& names) {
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
    if (drive && !drive->declaredFileSystem.empty())
        return drive->declaredFileSystem;
    const MountEntry* mount = table.MountOf(host);
    return mount ? mount->fsType : std::string();
}

bool IsRemovableDevice(const MountEntry& mount)
{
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
    if (::stat(host.c_str(), &st) != 0)
        return DRIVE_NO_ROOT_DIR;
    if (FamilyOfFileSystem(FileSystemNameOf(table, host)) == "CDFS")
        return DRIVE_CDROM;
    const MountEntry* mount = table.MountOf(host);
    if (!mount)
        return DRIVE_FIXED;
    const std::string& type = mount->fsType;
    if (IsCifsType(type) || type == "nfs" || type == "nfs4" || type == "fuse.gvfsd-fuse" || type == "fuse.sshfs")
        return DRIVE_REMOTE;
    if (type == "tmpfs" || type == "ramfs")
        return DRIVE_RAMDISK;
    if (detail::HostPathHolds("/media", mount->mountPoint) || detail::HostPathHolds("/run/media", mount->mountPoint)
        || IsRemovableDevice(*mount))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

/// udev escapes blanks and other bytes in link names as "\x20".
std::string UnescapeUdev(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexValue(name[i + 2]) >= 0
            && HexValue(name[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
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
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

/// The name of the link in `folder` (/dev/disk/by-label, by-uuid) that
/// points at the mount's device; empty when there is none.
std::string DiskLinkName(const char* folder, const MountEntry& mount)
{
    if (mount.source.compare(0, 5, "/dev/") != 0)
        return {};
    const std::string device = RealPath(mount.source);
    DIR* dir = device.empty() ? nullptr : ::opendir(folder);
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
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
        if (HexValue(c) >= 0)
            digits += c;
    if (digits.size() < 8)
        return false;
    const std::string part = digits.size() == 16 ? digits.substr(8) : digits.substr(0, 8);
    *serial = static_cast<DWORD>(std::strtoul(part.c_str(), nullptr, 16));
    return true;
}

DWORD VolumeSerial(const MountEntry& mount)
{
    DWORD serial = 0;
    if (SerialFromUuid(DiskLinkName("/dev/disk/by-uuid", mount), &serial))
        return serial;
    // A share keeps its name across mounts; a local device its numbers.
    if (FamilyOfFileSystem(mount.fsType) == "NTFS" && mount.source.size() > 2 && IsSeparator(mount.source[0]))
        return Fnv1a(mount.source);
    return Fnv1a(mount.source + "|" + std::to_string(mount.major) + ":" + std::to_string(mount.minor));
}

void FillVolumeInformation(const DriveTable& table, const std::string& host, const struct statvfs& vfs,
                           VolumeInformation* info)
{
    const MountEntry* mount = table.MountOf(host);
    info->fileSystemName = FileSystemNameOf(table, host);
    info->label = mount ? NameFromHostText(DiskLinkName("/dev/disk/by-label", *mount)) : std::string();
    info->serial = mount ? VolumeSerial(*mount) : 0;
    info->maxComponentLength = static_cast<DWORD>(vfs.f_namemax);
    info->flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    if (FamilyOfFileSystem(info->fileSystemName) != "FAT")
        info->flags |= FILE_CASE_SENSITIVE_SEARCH;
    if ((mount && mount->readOnly) || (vfs.f_flag & ST_RDONLY))
        info->flags |= FILE_READ_ONLY_VOLUME;
}

DWORD ClampToDword(unsigned long long value)
{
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
    const bool trailing = IsSeparator(path.back());
    if (IsSeparator(absolute[0]))
        return UncToHost(absolute);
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
    const std::size_t rootLength = drive->hostRoot == "/" ? 1 : drive->hostRoot.size() + 1;
    const std::string_view rest = std::string_view(host).substr(std::min(rootLength, host.size()));
    std::size_t start = 0;
    while (start < rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        if (start > 0)
            out += '\\';
        detail::AppendNameFromHost(out, rest.substr(start, end - start));
        start = end + 1;
    }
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
    const std::string host = VolumeHostPath(root);
    if (host.empty())
        return DRIVE_NO_ROOT_DIR;
    return DriveTypeOf(*DriveTable::Current(), host);
}

BOOL GetVolumeInformation(const std::string& root, VolumeInformation* info)
{
    const std::string host = VolumeHostPath(root);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    if (info)
        FillVolumeInformation(*DriveTable::Current(), host, vfs, info);
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(const std::string& path, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree)
{
    const std::string host = VolumeHostPath(path);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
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
    const std::string host = VolumeHostPath(root);
    if (host.empty())
        return FALSE;
    struct statvfs vfs {};
    if (!StatVolume(host, &vfs))
        return FALSE;
    // The cluster is the fragment size; it is told as 512-byte sectors where it divides.
    const unsigned long cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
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
    const std::string host = VolumeHostPath(root);
    if (host.empty())
        return {};
    return FamilyOfFileSystem(FileSystemNameOf(*DriveTable::Current(), host));
}

std::vector<std::string> ListServerShares(const std::string& server)
{
    const std::vector<std::string_view> parts = SplitProgram(server);
    if (parts.empty())
        return {};
    std::vector<std::string> names;
    for (const auto& share : MountedShares(*DriveTable::Current())) {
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
