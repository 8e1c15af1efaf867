/*
 * Checks the ZQDriveInfo helpers against drive letters mapped to temporary folders by
 * ZQScopedDrives. Covered are drive-type labels padded to nine display columns, and cluster size
 * and space for mapped and unmapped letters. Also covered are ChangeDirectoryConnect leaving the
 * process's current directory alone, and space for a folder on a separate volume mounted below C:.
 */
#include "common/ZQDriveInfo.h"

#include "common/text/ZQTextWidth.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQDriveInfoTest, DriveTypeTextsAreNineColumns)
{
    struct Row {
        const char* path;
        plat::UINT type;
        const char* text;
    };
    // Short labels are padded with spaces, and the UNC path with DRIVE_UNKNOWN gets the network
    // label. Each of the four wide characters in the last label takes two columns, so with one
    // space it still totals nine.
    const Row rows[] = {
        {"A:\\", plat::DRIVE_REMOVABLE, "Removable"},
        {"C:\\", plat::DRIVE_FIXED, "Hard Disk"},
        {"N:\\", plat::DRIVE_REMOTE, "Network  "},
        {"Q:\\", plat::DRIVE_CDROM, "CD-ROM   "},
        {"R:\\", plat::DRIVE_RAMDISK, "RAM-DISK "},
        {"\\\\srv\\share", plat::DRIVE_UNKNOWN, "NetWork. "},
        {"X:\\", plat::DRIVE_NO_ROOT_DIR, "装置不明 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = DriveTypeText(row.path, row.type);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(ZQTextWidth::Columns(text), 9);
    }
}

TEST(ZQDriveInfoTest, ClusterSizeAndSpaceOfAMappedVolume)
{
    ZQTempTree plain({});
    ZQTempTree fat({});
    // U's mapping carries a :FAT32 suffix, and its cluster size is expected to be exactly 4096.
    ZQScopedDrives drives({{'T', plain.Root()}, {'U', fat.Root() + ":FAT32"}});
    EXPECT_GT(GetClusterSize("T:\\any\\path"), 0u);
    EXPECT_EQ(GetClusterSize("U:\\"), 4096u);
    EXPECT_GT(GetTotalSpace("T:\\x"), 0u);
    EXPECT_LE(GetFreeSpace("T:\\x"), GetTotalSpace("T:\\x"));
    EXPECT_TRUE(IsDriveReady("T:\\"));
    // An unmapped letter yields 0 rather than an error.
    EXPECT_EQ(GetClusterSize("V:\\"), 0u);
    EXPECT_EQ(GetTotalSpace("V:\\"), 0u);
}

TEST(ZQDriveInfoTest, ChangeDirectoryConnectKeepsTheCurrentDirectory)
{
    ZQTempTree tree({"d/"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    const std::string before = plat::GetCurrentDirectory();
    // The call succeeds for a mapped folder yet leaves the current directory unchanged, and fails
    // for the unmapped V: without changing it either.
    EXPECT_TRUE(ChangeDirectoryConnect("T:\\d"));
    EXPECT_EQ(plat::GetCurrentDirectory(), before);
    EXPECT_FALSE(ChangeDirectoryConnect("V:\\d"));
    EXPECT_EQ(plat::GetCurrentDirectory(), before);
}

// A folder on a file system mounted below C:'s root (a tmpfs under
// /dev/shm) has that volume's space, not the root's.
TEST(ZQDriveInfoTest, SpaceIsThatOfTheVolumeHoldingTheFolder)
{
    ZQTempTree memory({"x/"}, "/dev/shm");
    // With no letters mapped, the assertion below expects host paths to show up under C:.
    ZQScopedDrives drives(std::vector<std::pair<char, std::string>>{});
    const std::string folder = plat::FromHost(memory.Host("x"));
    ASSERT_EQ(folder.rfind("C:\\dev\\shm\\", 0), 0u) << folder;
    plat::ULONGLONG total = 0;
    ASSERT_TRUE(plat::GetDiskFreeSpaceEx(folder, nullptr, &total, nullptr));
    plat::ULONGLONG rootTotal = 0;
    ASSERT_TRUE(plat::GetDiskFreeSpaceEx("C:\\", nullptr, &rootTotal, nullptr));
    // A precondition: if the tmpfs and the root reported the same total, the test could not tell
    // which volume was queried.
    ASSERT_NE(total, rootTotal);
    EXPECT_EQ(GetTotalSpace(folder), total);
    EXPECT_EQ(GetTotalSpace("C:\\"), rootTotal);
}

}  // namespace
