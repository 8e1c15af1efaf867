#include "platform/OwnRenames.h"

#include "platform/FileApi.h"
#include "platform/FileReplace.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace plat;
namespace fs = std::filesystem;

TEST(OwnRenamesTest, APathFollowsTheRenamesThisProcessMadeOfItOrItsFolderAndNoOthers)
{
    ZQTempTree tree;
    tree.Add("d/a.lzh", "a");
    const std::string path = FromHost(tree.Host("d/a.lzh"));
    const std::uint64_t mark = GetOwnRenameMark();
    EXPECT_EQ(FollowOwnRenames(path, mark), path);

    ASSERT_TRUE(MoveFile(path, FromHost(tree.Host("d/b.lzh"))));
    ASSERT_TRUE(MoveFile(FromHost(tree.Host("d")), FromHost(tree.Host("e"))));
    ASSERT_TRUE(MoveFileEx(FromHost(tree.Host("e/b.lzh")), FromHost(tree.Host("e/c.lzh")), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(FollowOwnRenames(path, mark), FromHost(tree.Host("e/c.lzh")));
    // A name that merely starts like the folder is another folder's.
    EXPECT_EQ(FollowOwnRenames(FromHost(tree.Host("dd/a.lzh")), mark), FromHost(tree.Host("dd/a.lzh")));

    // Another program's rename is not followed, nor a rename before the mark.
    fs::rename(tree.Host("e/c.lzh"), tree.Host("e/x.lzh"));
    EXPECT_EQ(FollowOwnRenames(path, mark), FromHost(tree.Host("e/c.lzh")));
    EXPECT_EQ(FollowOwnRenames(path, GetOwnRenameMark()), path);

    // Once the record no longer reaches back to a mark, nothing is followed.
    const std::uint64_t old = GetOwnRenameMark();
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(MoveFile(FromHost(tree.Host(i % 2 ? "e/y.lzh" : "e/x.lzh")),
                             FromHost(tree.Host(i % 2 ? "e/x.lzh" : "e/y.lzh"))));
    EXPECT_EQ(FollowOwnRenames(FromHost(tree.Host("e/x.lzh")), old), "");
}

}  // namespace
