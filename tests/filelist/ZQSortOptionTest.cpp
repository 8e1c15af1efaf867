/*
 * Checks the per-drive default sort settings kept in the profile's "DefaultSort" section. Each
 * entry's name starts with a prefix: the drive letter, "_" for a network path, or "temp" for an
 * empty path. Saving under one prefix is read back by every path that shares it, and a list's
 * AutoSort applies the default for its own drive.
 */
#include "filelist/ZQSortOption.h"

#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZQSortOption, RegistryPrefixes)
{
    const std::pair<const char*, const char*> rows[] = {
        {"", "temp"}, {"\\\\srv\\share\\d", "_"}, {"\\\\srv", "_"}, {"c:\\x", "C"}, {"D:", "D"},
    };
    for (const auto& [path, prefix] : rows) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ZQSortOption::RegistryPrefix(path), prefix);
    }
}

TEST(ZQSortOption, DefaultsPerDriveRoundTrip)
{
    ZQPrivateHome home;
    const ZQSortOption fresh = ZQSortOption::ForPath("C:\\x");
    EXPECT_EQ(fresh.GetKey(), 0);
    EXPECT_FALSE(fresh.IsReverse());
    // A path with no saved entry gets these built-in defaults.
    EXPECT_EQ(fresh.GetAttributeGroups(), 17u);
    EXPECT_EQ(fresh.GetGroupFlags(), 0u);
    EXPECT_EQ(fresh.GetPriorityExtensions(), "lzh;zip");
    EXPECT_EQ(fresh.GetPath().GetText(), "C:\\x");

    ZQSortOption network;
    network.SetPath("\\\\srv\\share");
    network.SetKey(ZQSortOption::kBySize);
    network.SetReverse(true);
    network.SetAttributeGroups(0x2);
    network.SetGroupFlags(1);
    network.SetPriorityExtensions("txt");
    ASSERT_TRUE(network.Save());
    // The UNC prefix "_" plus "_SortKey" gives the "__SortKey" entry. The size key is stored as 3.
    EXPECT_EQ(plat::GetProfileInt("DefaultSort", "__SortKey", -1), 3u);

    // A different server shares the same "_" entry, so it gets every saved value back. Drive C:
    // keeps its defaults.
    const ZQSortOption again = ZQSortOption::ForPath("\\\\other\\x");
    EXPECT_EQ(again.GetKey(), ZQSortOption::kBySize);
    EXPECT_TRUE(again.IsReverse());
    EXPECT_EQ(again.GetAttributeGroups(), 0x2u);
    EXPECT_EQ(again.GetGroupFlags(), 1u);
    EXPECT_EQ(again.GetPriorityExtensions(), "txt");
    EXPECT_EQ(ZQSortOption::ForPath("C:\\").GetKey(), 0);

    // Only bit 0 of the direction counts.
    ASSERT_TRUE(plat::WriteProfileInt("DefaultSort", "C_SortUpDown", 2));
    // 2 is binary 10, so bit 0 is clear and the order is ascending.
    EXPECT_FALSE(ZQSortOption::ForPath("C:\\").IsReverse());
}

TEST(ZQSortOption, AutoSortFollowsTheDriveDefault)
{
    ZQPrivateHome home;
    ZQTempTree tree;
    tree.Add("big", std::string(300, 'x'));
    tree.Add("small", "x");
    tree.Add("mid", std::string(20, 'x'));
    // T: and U: map to the same folder, so only the saved sort key can make their orders differ.
    ZQScopedDrives drives{{{'T', tree.Root()}, {'U', tree.Root()}}};
    ASSERT_TRUE(plat::WriteProfileInt("DefaultSort", "T_SortKey", ZQSortOption::kBySize));
    struct Row {
        const char* path;
        std::vector<std::string> order;
    };
    const Row rows[] = {
        {"T:\\", {"small", "mid", "big"}},
        {"U:\\", {"big", "mid", "small"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        ZQTestFileList list;
        list.SetPath(row.path);
        ASSERT_TRUE(list.Read(row.path));
        list.AutoSort();
        EXPECT_TRUE(list.IsAutoSort());
        EXPECT_EQ(ItemNames(list), row.order);
    }
}

}  // namespace
