/*
 * Tests the mapping between program paths and host paths, the drive table that gives letters to
 * host folders, and the volume queries made through those letters. The drive table is built from a
 * drive text in ZQY_DRIVES, from the kernel's mount lines, and from a letter file that keeps
 * automatic letters across runs. Fixtures set up a private home, temporary trees and scoped
 * drives. The other tests call DriveTable's parsing and building steps directly, without the live
 * environment.
 */
#include "platform/VolumeApi.h"

#include "platform/LastError.h"
#include "platform/VolumeMount.h"
#include "platform/detail/DriveTable.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the program form of a host byte that a name cannot hold: code point 0xF000 plus the byte,
// always three UTF-8 bytes. For 0xFF: code 0xF0FF gives 0xEF, 0x80 | 0x03 = 0x83, and 0x80 | 0x3F
// = 0xBF.
std::string Esc(unsigned char c)
{
    const unsigned code = 0xF000 + c;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// Runs a test inside a host folder and goes back after.
class ScopedCurrentDir {
public:
    // Relative program paths resolve against the process's current directory, so tests move into a
    // folder and the destructor moves back.
    explicit ScopedCurrentDir(const std::string& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCurrentDir() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// Sets ZQY_DRIVES to a raw text for one test.
class RawDrives {
public:
    // m_restore is a member, so it is built before the body overwrites ZQY_DRIVES; the reload then
    // makes the new text take effect.
    explicit RawDrives(const std::string& spec) : m_restore({})
    {
        ::setenv("ZQY_DRIVES", spec.c_str(), 1);
        plat::ReloadDriveTable();
    }

private:
    ZQScopedDrives m_restore;
};

class PathMappingTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
    // inner/ is inside the T: root and is U:'s root, so the tests cover one letter nested in
    // another.
    ZQTempTree m_tree{{std::string("sub/"), std::string("inner/")}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}, {'U', m_tree.Host("inner")}}};
};

TEST_F(PathMappingTest, ProgramPathsToHost)
{
    const std::string root = m_tree.Root();
    struct Row {
        std::string path;
        std::string host;
    };
    // Rows show that the letter ignores case, both slash kinds and doubled separators are
    // accepted, "." and ".." are resolved but never climb above the drive root, a trailing
    // separator is kept, escaped characters become raw bytes, and C: is the host root.
    const Row rows[] = {
        {"T:\\", root},
        {"t:\\a\\b", root + "/a/b"},
        {"T:\\a/b", root + "/a/b"},
        {"T:\\a\\\\b", root + "/a/b"},
        {"T:\\a\\.\\b\\..\\c", root + "/a/c"},
        {"T:\\..\\..\\etc", root + "/etc"},
        {"T:\\dir\\", root + "/dir/"},
        {"T:\\a" + Esc('*') + Esc(0xFF), root + "/a*\xFF"},
        {"U:\\f", root + "/inner/f"},
        {"C:\\", "/"},
        {"C:\\usr\\bin", "/usr/bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::ToHost(row.path), row.host);
    }
}

TEST_F(PathMappingTest, PathsWithoutRootHangFromTheCurrentDirectory)
{
    const std::string root = m_tree.Root();
    ScopedCurrentDir cwd(m_tree.Host("sub"));
    struct Row {
        std::string path;
        std::string host;
    };
    // The current directory is T:\sub. A letter with no separator, such as "T:x", hangs from that
    // current directory, and "\z" starts at T:'s root.
    const Row rows[] = {
        {"x", root + "/sub/x"},
        {"..\\y", root + "/y"},
        {".", root + "/sub"},
        {"T:x", root + "/sub/x"},
        {"T:", root + "/sub"},
        {"\\z", root + "/z"},
        // another drive's current directory is its root
        {"C:x", "/x"},
        {"U:f", root + "/inner/f"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::ToHost(row.path), row.host);
    }
}

TEST_F(PathMappingTest, PathsThatCannotBeMapped)
{
    struct Row {
        std::string path;
        plat::DWORD error;
    };
    const Row rows[] = {
        {"", plat::ERROR_PATH_NOT_FOUND},
        {"Q:\\x", plat::ERROR_PATH_NOT_FOUND},
        {std::string("T:\\a\0\\..\\..\\b", 13), plat::ERROR_INVALID_NAME},
        {"\\\\nosuchserver\\share\\x", plat::ERROR_BAD_NETPATH},
        {"\\\\nosuchserver", plat::ERROR_BAD_NETPATH},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.path));
        // Cleared first, so each error must come from this call.
        plat::SetLastError(0);
        EXPECT_EQ(plat::ToHost(row.path), "");
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
}

TEST_F(PathMappingTest, HostPathsToProgram)
{
    const std::string root = m_tree.Root();
    ScopedCurrentDir cwd(m_tree.Host("sub"));
    struct Row {
        std::string host;
        std::string path;
    };
    const Row rows[] = {
        {root, "T:\\"},
        {root + "/", "T:\\"},
        {root + "/a/b", "T:\\a\\b"},
        {root + "/dir/", "T:\\dir\\"},
        {root + "/a/../b", "T:\\b"},
        {root + "/x*\xFF", "T:\\x" + Esc('*') + Esc(0xFF)},
        // the deepest lettered folder wins, by whole components
        {root + "/inner/f", "U:\\f"},
        {root + "/innerx", "T:\\innerx"},
        {"/", "C:\\"},
        {"/usr/bin", "C:\\usr\\bin"},
        {"x", "T:\\sub\\x"},
        {"../y", "T:\\y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.host);
        const std::string path = plat::FromHost(row.host);
        EXPECT_EQ(path, row.path);
        // Each program path must map to the host and back to itself.
        EXPECT_EQ(plat::FromHost(plat::ToHost(path)), path);
    }
}

TEST_F(PathMappingTest, ReadersOnManyThreadsWhileTheTableIsReloaded)
{
    const std::string host = m_tree.Host("inner/f");
    std::vector<std::thread> readers;
    // Each reader counts its mismatches in its own element, so no two threads write the same
    // counter.
    std::vector<int> wrong(4, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        readers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
                wrong[t] += plat::FromHost(host) != "U:\\f" || plat::ToHost("U:\\f") != host;
        });
    // Reloads run on this thread while the readers map the same path both ways.
    for (int i = 0; i < 100; ++i)
        plat::ReloadDriveTable();
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

TEST(DriveSpecTest, BadEntriesAreIgnoredAndTheFirstOfALetterWins)
{
    RawDrives drives("D=/a;;x=relative;DD=/b;1=/c;E=;F=/f:FAT32;d=/dup;G/g;h=/h/");
    // The valid entries are D, F and h, plus C, which stays bit 2 though the text never names it:
    // bits 2, 3, 5 and 7. Skipped are the empty entry, the relative path, the two-letter name, the
    // digit, the empty path, the line with no '=', and the second d, since D came first.
    const plat::DWORD expected = (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7);
    EXPECT_EQ(plat::GetLogicalDrives(), expected);
    EXPECT_EQ(plat::ToHost("D:\\x"), "/a/x");
    // The trailing slash of /h/ is dropped.
    EXPECT_EQ(plat::ToHost("H:\\"), "/h");
    // The :FAT32 suffix after the path declares the file system; its family is FAT.
    EXPECT_EQ(plat::FileSystemFamily("F:\\"), "FAT");
}

TEST(DriveSpecTest, TheRootLetterCanBeMovedToo)
{
    ZQTempTree tree;
    RawDrives drives("C=" + tree.Root());
    EXPECT_EQ(plat::GetLogicalDrives(), 1u << 2);
    EXPECT_EQ(plat::ToHost("C:\\a"), tree.Root() + "/a");
    // a host path outside every drive has no program form
    plat::SetLastError(0);
    // With C: moved off the host root, /usr lies under no letter and gets no program path.
    EXPECT_EQ(plat::FromHost("/usr"), "");
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
}

// /tmp (a disk) and /dev/shm (tmpfs) are two volumes on these machines.
class VolumeTest : public ::testing::Test {
protected:
    ZQTempTree m_disk;
    ZQTempTree m_memory{std::initializer_list<std::string>{}, "/dev/shm"};
    // The :FAT32 and :CDFS suffixes declare those file systems for V and W; X points at a folder
    // that is never made.
    ZQScopedDrives m_drives{{{'T', m_disk.Root()},
                             {'U', m_memory.Root()},
                             {'V', m_disk.Host("fat") + ":FAT32"},
                             {'W', m_disk.Host("cd") + ":CDFS"},
                             {'X', m_disk.Host("missing")}}};

    // fat and cd are made here, while missing is left absent so that X has no root.
    void SetUp() override
    {
        m_disk.Add("fat/");
        m_disk.Add("cd/");
    }
};

TEST_F(VolumeTest, TwoVolumesAreTwoVolumes)
{
    plat::VolumeInformation disk;
    plat::VolumeInformation memory;
    ASSERT_TRUE(plat::GetVolumeInformation("T:\\", &disk));
    ASSERT_TRUE(plat::GetVolumeInformation("U:\\", &memory));
    // The two temporary trees are on different volumes, so their serials differ.
    EXPECT_NE(disk.serial, memory.serial);
    EXPECT_EQ(memory.fileSystemName, "tmpfs");
    EXPECT_NE(disk.fileSystemName, "tmpfs");
    EXPECT_EQ(memory.maxComponentLength, 255u);
    EXPECT_TRUE(memory.flags & plat::FILE_CASE_SENSITIVE_SEARCH);

    // A path shown under C: still answers for its own volume.
    plat::VolumeInformation viaRoot;
    // A path reached through C: still reports the tmpfs volume mounted there, not C:'s own volume.
    ASSERT_TRUE(plat::GetVolumeInformation("C:\\dev\\shm\\", &viaRoot));
    EXPECT_EQ(viaRoot.serial, memory.serial);
    EXPECT_EQ(plat::GetDriveType("C:\\dev\\shm"), plat::DRIVE_RAMDISK);
}

// The volume of a path is named by the folder it is mounted at: a drive's
// root, or a folder of C: where another file system is mounted.
TEST_F(VolumeTest, TheVolumePathIsWhereTheVolumeIsMounted)
{
    m_disk.Add("sub/deeper/");
    m_memory.Add("in memory/");
    const struct {
        std::string path;
        std::string volume;
    } rows[] = {
        {"T:\\", "T:\\"},
        {"T:\\sub\\deeper", "T:\\"},
        {"U:\\in memory", "U:\\"},
        {"C:\\dev\\shm", "C:\\dev\\shm\\"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::GetVolumePathName(row.path), row.volume);
    }
    EXPECT_EQ(plat::GetVolumePathName("Q:\\x"), "");
    // An unknown letter gives an empty path and ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
}

TEST_F(VolumeTest, TypesAndFamilies)
{
    struct Row {
        std::string root;
        plat::UINT type;
        std::string family;
    };
    // A disk folder and tmpfs both count as the NTFS family; only the declared FAT32 and CDFS
    // change family and type, and an absent root or unknown letter or server has no root
    // directory.
    const Row rows[] = {
        {"T:\\", plat::DRIVE_FIXED, "NTFS"},
        {"U:\\", plat::DRIVE_RAMDISK, "NTFS"},
        {"V:\\", plat::DRIVE_FIXED, "FAT"},
        {"W:\\", plat::DRIVE_CDROM, "CDFS"},
        {"X:\\", plat::DRIVE_NO_ROOT_DIR, ""},
        {"Q:\\", plat::DRIVE_NO_ROOT_DIR, ""},
        {"\\\\nosuchserver", plat::DRIVE_NO_ROOT_DIR, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.root);
        EXPECT_EQ(plat::GetDriveType(row.root), row.type);
        if (row.type != plat::DRIVE_NO_ROOT_DIR) {
            EXPECT_EQ(plat::FileSystemFamily(row.root), row.family);
        }
    }
    plat::VolumeInformation fat;
    ASSERT_TRUE(plat::GetVolumeInformation("V:\\", &fat));
    EXPECT_EQ(fat.fileSystemName, "FAT32");
    // The declared FAT volume answers as not case-sensitive.
    EXPECT_FALSE(fat.flags & plat::FILE_CASE_SENSITIVE_SEARCH);
}

TEST_F(VolumeTest, DrivesThatCannotAnswer)
{
    struct Row {
        std::string root;
        plat::DWORD error;
    };
    // A known letter whose folder is missing gives ERROR_NOT_READY, an unknown letter
    // ERROR_PATH_NOT_FOUND, and an unknown server ERROR_BAD_NETPATH; all three calls fail with the
    // same error.
    const Row rows[] = {
        {"X:\\", plat::ERROR_NOT_READY},
        {"Q:\\", plat::ERROR_PATH_NOT_FOUND},
        {"\\\\nosuchserver\\share", plat::ERROR_BAD_NETPATH},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.root);
        plat::VolumeInformation info;
        plat::ULONGLONG free = 0;
        plat::SetLastError(0);
        EXPECT_FALSE(plat::GetVolumeInformation(row.root, &info));
        EXPECT_EQ(plat::GetLastError(), row.error);
        plat::SetLastError(0);
        EXPECT_FALSE(plat::GetDiskFreeSpaceEx(row.root, &free, nullptr, nullptr));
        EXPECT_EQ(plat::GetLastError(), row.error);
        plat::SetLastError(0);
        EXPECT_FALSE(plat::SetVolumeLabel(row.root, "LABEL"));
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
}

TEST_F(VolumeTest, LabelsCannotBeChangedHere)
{
    for (const char* root : {"T:\\", "U:\\", "V:\\"}) {
        SCOPED_TRACE(root);
        plat::VolumeInformation before;
        ASSERT_TRUE(plat::GetVolumeInformation(root, &before));
        // Setting a label fails with ERROR_NOT_SUPPORTED, and the label read back is unchanged.
        EXPECT_FALSE(plat::SetVolumeLabel(root, "NEW"));
        EXPECT_EQ(plat::GetLastError(), plat::ERROR_NOT_SUPPORTED);
        plat::VolumeInformation after;
        ASSERT_TRUE(plat::GetVolumeInformation(root, &after));
        EXPECT_EQ(after.label, before.label);
    }
}

TEST_F(VolumeTest, InjectedFaultsHitOnlyTheirCallsAndPaths)
{
    // The fault is registered for "u:\" yet hits "U:\" below.
    plat::InjectFault("GetVolumeInformation", plat::ERROR_NOT_READY, "u:\\");
    // With a count of 1 the fault fails only the first call; the next one succeeds.
    plat::InjectFault("GetDiskFreeSpaceEx", plat::ERROR_ACCESS_DENIED, "", 1);
    plat::VolumeInformation info;
    EXPECT_FALSE(plat::GetVolumeInformation("U:\\", &info));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_NOT_READY);
    // Volume T: is not the fault's path, so its call succeeds.
    EXPECT_TRUE(plat::GetVolumeInformation("T:\\", &info));
    plat::ULONGLONG free = 0;
    EXPECT_FALSE(plat::GetDiskFreeSpaceEx("U:\\", &free, nullptr, nullptr));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(plat::GetDiskFreeSpaceEx("U:\\", &free, nullptr, nullptr));
    plat::ClearFaults();
    EXPECT_TRUE(plat::GetVolumeInformation("U:\\", &info));
}

TEST_F(VolumeTest, FreeSpaceAgreesWithTheHost)
{
    for (const auto& [root, host] : {std::pair{std::string("T:\\"), m_disk.Root()},
                                     std::pair{std::string("U:\\"), m_memory.Root()}}) {
        SCOPED_TRACE(root);
        plat::ULONGLONG callerFree = 0, total = 0, totalFree = 0;
        ASSERT_TRUE(plat::GetDiskFreeSpaceEx(root, &callerFree, &total, &totalFree));
        const fs::space_info space = fs::space(host);
        // The total must equal the host's capacity exactly; the two free figures only need to be
        // in order.
        EXPECT_EQ(total, space.capacity);
        EXPECT_LE(callerFree, totalFree);
        EXPECT_LE(totalFree, total);

        plat::DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
        ASSERT_TRUE(plat::GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
        const plat::ULONGLONG cluster = plat::ULONGLONG{sectorsPerCluster} * bytesPerSector;
        EXPECT_EQ(bytesPerSector, 512u);
        // Totals are reported in clusters as a DWORD, so the cluster count is capped at
        // 0xFFFFFFFF; below that cap, totalClusters times the cluster size gives back the total.
        EXPECT_EQ(plat::ULONGLONG{totalClusters} * cluster, std::min<plat::ULONGLONG>(total, 0xFFFFFFFFull * cluster));
    }
}

// Mounts a volume: run by the part of the suite that runs as root.
class VolumeMountTest : public VolumeTest {};

// The program runs for days while volumes come and go: what the volume
// calls answer follows the host's mount table without being told.
TEST_F(VolumeMountTest, AVolumeMountedOrUnmountedWhileRunningIsSeen)
{
    m_disk.Add("stick/");
    ASSERT_EQ(plat::GetVolumePathName("T:\\stick"), "T:\\");
    {
        // size=3m makes the reported total exactly 3 MiB.
        const ZQScopedMount stick(ZQScopedMount::Kind::kTmpfs, m_disk.Host("stick"), "size=3m");
        if (!stick.Mounted())
            GTEST_SKIP() << stick.Error();
        // Seen at once, with no wait: the next question asks the kernel.
        ASSERT_EQ(plat::GetVolumePathName("T:\\stick"), "T:\\stick\\");
        plat::ULONGLONG callerFree = 0, total = 0;
        ASSERT_TRUE(plat::GetDiskFreeSpaceEx("T:\\stick\\", &callerFree, &total, nullptr));
        EXPECT_EQ(total, 3u * 1024 * 1024);
        EXPECT_EQ(plat::GetDriveType("T:\\stick"), plat::DRIVE_RAMDISK);
        plat::VolumeInformation info;
        ASSERT_TRUE(plat::GetVolumeInformation("T:\\stick\\", &info));
        EXPECT_EQ(info.fileSystemName, "tmpfs");
    }
    // Once the scope ends the mount is gone, and the path falls back to T:'s volume.
    EXPECT_EQ(plat::GetVolumePathName("T:\\stick"), "T:\\");
}

// gvfs mounts each smb share as a folder in $XDG_RUNTIME_DIR/gvfs.
class NetworkShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Share names are percent-encoded in gvfs folder names; the sftp folder is not an smb
        // share.
        for (const char* share : {"smb-share:server=fileserv,share=pub%20docs", "smb-share:server=fileserv,share=Archive,user=me",
                                  "smb-share:server=other,share=pub%20docs", "sftp:host=fileserv"})
            fs::create_directories(Gvfs() + "/" + share);
    }
    std::string Gvfs() const { return m_home.Home() + "/run/gvfs"; }

    ZQPrivateHome m_home;
    ZQScopedDrives m_drives{{}};
};

TEST_F(NetworkShareTest, UncPathsReachTheMountedShare)
{
    const std::string pub = Gvfs() + "/smb-share:server=fileserv,share=pub%20docs";
    struct Row {
        std::string path;
        std::string host;
    };
    // Server and share names ignore case, "%20" matches a space, and ".." cannot climb above the
    // share's root.
    const Row rows[] = {
        {"\\\\fileserv\\pub docs", pub},
        {"\\\\FILESERV\\Pub Docs\\a\\b", pub + "/a/b"},
        {"\\\\fileserv\\pub docs\\..\\..\\x", pub + "/x"},
        {"\\\\other\\pub docs\\c", Gvfs() + "/smb-share:server=other,share=pub%20docs/c"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::ToHost(row.path), row.host);
    }
    // Only fileserv's smb shares are listed: the user= part is ignored and the result is sorted.
    EXPECT_EQ(plat::ListServerShares("\\\\FileServ"), (std::vector<std::string>{"Archive", "pub docs"}));
    EXPECT_EQ(plat::ListServerShares("\\\\nobody"), std::vector<std::string>{});
    EXPECT_EQ(plat::GetDriveType("\\\\fileserv"), plat::DRIVE_REMOTE);
}

TEST(MountTableTest, ParsesTheKernelsLines)
{
    // "\040" in a mount point stands for a space. The garbage line is skipped, so five lines give
    // four mounts. Read-only comes from either the mount options or the last field's super
    // options.
    const std::string text =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "40 27 8:17 / /media/user/USB\\040STICK ro,nosuid - vfat /dev/sdb1 rw,uid=1000\n"
        "garbage line\n"
        "41 27 0:52 / /srv/share rw - cifs //fs/pub/sub rw\n"
        "42 27 8:1 / /mnt/data rw - ext4 /dev/sda1 ro\n";
    const auto mounts = plat::detail::DriveTable::ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/user/USB STICK");
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    EXPECT_EQ(mounts[1].major, 8u);
    EXPECT_EQ(mounts[1].minor, 17u);
    EXPECT_TRUE(mounts[1].readOnly);
    EXPECT_FALSE(mounts[0].readOnly);
    EXPECT_TRUE(mounts[3].readOnly);
    EXPECT_EQ(mounts[2].source, "//fs/pub/sub");
}

TEST(MountTableTest, CifsMountsServeTheirShares)
{
    ZQPrivateHome home;  // no gvfs folders
    const std::string text = "41 27 0:52 / /srv/pub rw - cifs //FS/pub rw\n"
                             "42 27 0:53 / /srv/pubsub rw - cifs //fs/pub/deep/er rw\n"
                             "43 27 0:54 / /srv/other rw - smb3 //fs/other rw\n"
                             "44 27 0:55 / /srv/nfs rw - nfs4 fs:/export rw\n";
    const std::string noDrives;
    // The empty drive text and empty letter-file path mean that only the mount lines shape the
    // table.
    const auto table = plat::detail::DriveTable::Build(plat::detail::DriveTable::ParseMountInfo(text), &noDrives, "");
    const auto shares = table.Shares();
    struct Row {
        std::vector<std::string_view> parts;
        std::string hostRoot;
        std::size_t used;
    };
    // The longest share matching whole leading parts wins, ignoring case, and used counts the
    // parts it took. "deep" alone cannot match pub/deep/er, so that row falls back to pub. An nfs4
    // mount serves no share, and a server with no share part matches nothing.
    const Row rows[] = {
        {{"fs", "pub", "a"}, "/srv/pub", 2},
        {{"FS", "PUB", "Deep", "ER", "x"}, "/srv/pubsub", 4},
        {{"fs", "pub", "deep"}, "/srv/pub", 2},
        {{"fs", "other"}, "/srv/other", 2},
        {{"fs", "export"}, "", 0},
        {{"fs"}, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.parts));
        std::size_t used = 0;
        const auto* share = plat::detail::DriveTable::FindShare(shares, row.parts, &used);
        EXPECT_EQ(share ? share->hostRoot : "", row.hostRoot);
        EXPECT_EQ(used, row.used);
    }
}

TEST(MountTableTest, WhichMountsGetALetter)
{
    struct Row {
        std::string point;
        std::string type;
        bool lettered;
    };
    // Letters go to user data mounts, whatever their file system, and network mounts. The root,
    // system, boot, snap, autofs and memory mounts get none, and /mediax is not under /media by
    // whole components.
    const Row rows[] = {
        {"/", "ext4", false},
        {"/home", "ext4", true},
        {"/home/user/data", "xfs", true},
        {"/media/user/STICK", "vfat", true},
        {"/run/media/user/CD", "iso9660", true},
        {"/mnt", "ext4", true},
        {"/mnt/backup", "btrfs", true},
        {"/srv/share", "cifs", true},
        {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", true},
        {"/net/nas", "nfs4", true},
        {"/proc", "proc", false},
        {"/sys/fs/cgroup", "tmpfs", false},
        {"/dev/shm", "tmpfs", false},
        {"/run", "tmpfs", false},
        {"/run/lock", "tmpfs", false},
        {"/boot", "ext4", false},
        {"/boot/efi", "vfat", false},
        {"/snap/core/1", "squashfs", false},
        {"/mnt/auto", "autofs", false},
        {"/mediax", "ext4", false},
        {"/var", "ext4", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.point + " " + row.type);
        plat::detail::MountEntry mount;
        mount.mountPoint = row.point;
        mount.fsType = row.type;
        EXPECT_EQ(plat::detail::DriveTable::IsUserVolume(mount), row.lettered);
    }
}

// Letters stay with their mount point from one run to the next.
class LetterFileTest : public ::testing::Test {
protected:
    static std::vector<plat::detail::MountEntry> Mounts(std::initializer_list<const char*> points)
    {
        // The root mount is always first, so C=/ leads every result.
        std::vector<plat::detail::MountEntry> mounts{{"/", "ext4", "/dev/vda", 254, 0, false}};
        for (const char* point : points)
            mounts.push_back({point, "ext4", "/dev/sdx", 8, 1, false});
        return mounts;
    }
    std::string Letters(std::initializer_list<const char*> points)
    {
        // Every call shares m_file, so each later call in a test sees the letters written by the
        // earlier ones.
        const auto table = plat::detail::DriveTable::Build(Mounts(points), nullptr, m_file);
        std::string text;
        for (const auto& drive : table.Drives())
            text += std::string(1, drive.letter) + "=" + drive.hostRoot + ";";
        return text;
    }

    ZQTempTree m_tree;
    std::string m_file = m_tree.Host("config/vmr/drives.txt");
};

TEST_F(LetterFileTest, LettersAreKeptAcrossRuns)
{
    EXPECT_EQ(Letters({"/home", "/media/a", "/mnt/b"}), "C=/;D=/home;E=/media/a;F=/mnt/b;");
    // a missing volume keeps its letter free for its return; a new one takes a letter never used
    EXPECT_EQ(Letters({"/mnt/new", "/mnt/b"}), "C=/;F=/mnt/b;G=/mnt/new;");
    EXPECT_EQ(Letters({"/media/a", "/home", "/mnt/b", "/mnt/new"}), "C=/;D=/home;E=/media/a;F=/mnt/b;G=/mnt/new;");
    // The file keeps every letter given so far, one per line, and C is not written to it.
    EXPECT_EQ(m_tree.Read("config/vmr/drives.txt"), "D=/home\nE=/media/a\nF=/mnt/b\nG=/mnt/new\n");
}

TEST_F(LetterFileTest, WhenEveryLetterWasUsedAnAbsentVolumeGivesUpItsLetter)
{
    std::string text;
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        text += std::string(1, letter) + "=/mnt/old" + letter + "\n";
    m_tree.Add("config/vmr/drives.txt", "junk\n" + text);
    // D through Z were all used, so the new mount takes D, an absent volume's letter, while
    // /mnt/oldE keeps E; the junk line is ignored.
    EXPECT_EQ(Letters({"/mnt/oldE", "/mnt/fresh"}), "C=/;D=/mnt/fresh;E=/mnt/oldE;");
}

// Without a letter file (no home to keep it in) the letters still stay
// with their volumes while the program runs, as volumes come and go.
TEST_F(LetterFileTest, WithoutALetterFileLettersStayForTheRun)
{
    using plat::detail::DriveTable;
    const auto letters = [](const DriveTable& table) {
        std::string text;
        for (const auto& drive : table.Drives())
            text += std::string(1, drive.letter) + "=" + drive.hostRoot + ";";
        return text;
    };
    const DriveTable first = DriveTable::Build(Mounts({"/media/a", "/media/b"}), nullptr, "");
    EXPECT_EQ(letters(first), "C=/;D=/media/a;E=/media/b;");
    // Passing the previous table keeps its letters: /media/b stays E, and /media/c takes F instead
    // of the D freed by /media/a.
    const DriveTable second = DriveTable::Build(Mounts({"/media/b", "/media/c"}), nullptr, "", &first);
    EXPECT_EQ(letters(second), "C=/;E=/media/b;F=/media/c;");
    const DriveTable third = DriveTable::Build(Mounts({"/media/d", "/media/a", "/media/c"}), nullptr, "", &second);
    EXPECT_EQ(letters(third), "C=/;D=/media/a;F=/media/c;G=/media/d;");
    // The letters a declared table gives are no automatic letters.
    const std::string spec = "D=/media/c";
    const DriveTable declared = DriveTable::Build(Mounts({}), &spec, "");
    // Because D was declared rather than given automatically, /media/b may take it.
    EXPECT_EQ(letters(DriveTable::Build(Mounts({"/media/b"}), nullptr, "", &declared)), "C=/;D=/media/b;");
}

TEST_F(LetterFileTest, MountPointsWithLineBreaksAndBackslashesSurvive)
{
    EXPECT_EQ(Letters({"/mnt/a\\b", "/mnt/c\nd"}), "C=/;D=/mnt/a\\b;E=/mnt/c\nd;");
    // E is kept for the mount point containing a line break from the previous call, so line breaks
    // and backslashes survive the file.
    EXPECT_EQ(Letters({"/mnt/c\nd"}), "C=/;E=/mnt/c\nd;");
}

}  // namespace
