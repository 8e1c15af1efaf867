#pragma once
// The drive table: which host folder each drive letter stands for, and the
// host's mount table beside it for the questions about a path's volume.
// Not for use outside platform/.
//
// C: is the host root `/` unless ZQY_DRIVES names C. Without ZQY_DRIVES,
// the user volumes of the mount table (a separate /home, media under
// /media and /run/media, mounts under /mnt, network shares) get letters
// from D: on; the letter given to a mount point is kept in a small file
// ($XDG_CONFIG_HOME/vmr/drives.txt) so that it comes back with the same
// letter. A table is immutable once built; Current() hands out the table
// in use, and Reload() has it built again, so readers on any thread keep a
// consistent table for as long as they hold it. Each use asks the kernel
// whether the host's mount table changed and builds the table again when
// it did, so a volume mounted or unmounted while the program runs is seen.

#include "platform/WinTypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

/// One line of the host's mount table.
struct MountEntry {
    std::string mountPoint;  // host path, escapes undone
    std::string fsType;      // "ext4", "tmpfs", "cifs", "fuse.gvfsd-fuse", ...
    std::string source;      // "/dev/sdb1", "//server/share", ...
    unsigned major = 0;
    unsigned minor = 0;
    bool readOnly = false;
};

/// One lettered drive.
struct DriveEntry {
    char letter = 0;                 // 'A' to 'Z'
    std::string hostRoot;            // "/" or an absolute folder without a trailing '/'
    std::string declaredFileSystem;  // the ":NAME" of ZQY_DRIVES, else empty
};

/// A share mounted from a server: a cifs mount or a gvfs smb folder.
struct NetworkShare {
    std::string server;                // program form
    std::string share;                 // program form
    std::vector<std::string> subPath;  // a cifs mount of \\server\share\sub serves only what is below sub
    std::string hostRoot;
};

class DriveTable {
public:
    /// The table in use; built on first use from ZQY_DRIVES or the mount table.
    static std::shared_ptr<const DriveTable> Current();
    /// Drops the table; the next Current() builds it again from
    /// ZQY_DRIVES or the mount table.
    static void Reload();

    /// Builds a table over `mounts`: from `drivesSpec` when it is given,
    /// else with automatic letters, kept in and updated in `letterFile`
    /// (a host path; empty: letters are not kept). The automatic letters
    /// of `earlier` (a table built before in this run) hold for the mount
    /// points and letters the letter file does not name.
    static DriveTable Build(std::vector<MountEntry> mounts, const std::string* drivesSpec,
                            const std::string& letterFile, const DriveTable* earlier = nullptr);

    /// The lines of /proc/self/mountinfo; malformed lines are skipped.
    static std::vector<MountEntry> ParseMountInfo(const std::string& text);
    /// "D=/some/dir;t=/tmp/x:FAT32" => D:/some/dir, T:/tmp/x declared FAT32.
    /// Entries without a letter, '=' or an absolute folder are ignored, and
    /// so is a letter given twice after its first entry.
    static std::vector<DriveEntry> ParseDrivesSpec(const std::string& spec);
    /// True for the mounts that get a letter automatically.
    static bool IsUserVolume(const MountEntry& mount);

    /// The drives, ordered by letter.
    const std::vector<DriveEntry>& Drives() const { return m_drives; }
    const std::vector<MountEntry>& Mounts() const { return m_mounts; }

    const DriveEntry* FindLetter(char letter) const;
    /// The drive whose folder holds `hostPath` most deeply (an absolute,
    /// normalised host path); null when none does.
    const DriveEntry* DriveOf(const std::string& hostPath) const;
    /// The mount that holds `hostPath` (absolute, normalised); null when
    /// the mount table is empty.
    const MountEntry* MountOf(const std::string& hostPath) const;
    /// Bit n for each drive n (0 = A:).
    DWORD LogicalDrives() const;

    /// The shares mounted now: the table's cifs mounts and the smb folders
    /// of gvfs (its mounts and $XDG_RUNTIME_DIR/gvfs), read at each call.
    std::vector<NetworkShare> Shares() const;
    /// The share that serves \\parts[0]\parts[1]\parts[2]..., names compared
    /// ignoring ASCII case; a mount of a folder inside the share wins over
    /// the share's own. `used` receives how many parts its root stands for.
    static const NetworkShare* FindShare(const std::vector<NetworkShare>& shares,
                                         const std::vector<std::string_view>& parts, std::size_t* used);

private:
    std::vector<DriveEntry> m_drives;
    std::vector<MountEntry> m_mounts;
    /// Automatic letters only: every mount point that has had a letter, by letter.
    std::map<char, std::string> m_keptLetters;
};

/// cifs, nfs, gvfs and sshfs mounts.
bool IsNetworkFileSystem(const std::string& type);

/// Equal when ASCII letters are folded, as the program compares names.
bool EqualsNoCase(std::string_view a, std::string_view b);

/// True when `path` is `root` or lies below it (both absolute and
/// normalised host paths): "/a" holds "/a/b" but not "/ab".
bool HostPathHolds(const std::string& root, const std::string& path);

/// `path` made absolute against the process's current directory, with
/// "." and "" components dropped and ".." applied lexically (never above
/// "/"); a trailing '/' is dropped. Empty when the current directory
/// cannot be read (errno set).
std::string NormalizeHostPath(const std::string& path);

}  // namespace plat::detail
