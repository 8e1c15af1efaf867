/*
 * Checks the replacement rules of MoveFileEx on a temp tree: without MOVEFILE_REPLACE_EXISTING an
 * existing destination is refused, with it a file is replaced, and a folder destination or a
 * missing source still fails with its own error.
 */
#include "platform/FileReplace.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(FileReplaceTest, ReplacesAFileButNeverAFolderAndWithoutTheFlagNeverReplaces)
{
    ZQTempTree tree({"dir/"});
    tree.Add("new", "new");
    tree.Add("old", "old");
    // Both files exist, so a zero flag must fail and leave both of them in place for the next
    // step.
    EXPECT_FALSE(MoveFileEx(FromHost(tree.Host("new")), FromHost(tree.Host("old")), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileEx(FromHost(tree.Host("new")), FromHost(tree.Host("old")), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(tree.Read("old"), "new");
    EXPECT_FALSE(tree.Exists("new"));
    EXPECT_FALSE(MoveFileEx(FromHost(tree.Host("old")), FromHost(tree.Host("dir")), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(MoveFileEx(FromHost(tree.Host("missing")), FromHost(tree.Host("old")), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}
