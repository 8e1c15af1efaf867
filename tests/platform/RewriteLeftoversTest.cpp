/*
 * Checks that RemoveRewriteLeftovers deletes only the temporary files CreateRewriteFile made for
 * one archive by one process id. Two such files are made, one of them for a 254-character name,
 * and decoys are placed beside them. The test then removes leftovers through a symbolic link in
 * another folder and through the long name directly. It compares the folder listing with the
 * snapshot taken before removal, minus the made files.
 */
#include "platform/RewriteLeftovers.h"

#include "platform/FileRewrite.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sorted so that listings compare equal whatever order the directory iterator returns.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RewriteLeftoversTest, OnlyWhatARewriteOfTheFileByTheGivenProcessLeftGoes)
{
    // A rewrite's new file, as this process makes it, for a long name too.
    const std::string longName = std::string(250, 'x') + ".lzh";
    ZQTempTree tree({"real/", "left/"});
    tree.Add("real/a.lzh", "archive");
    tree.Add("real/" + longName, "archive");
    // The link sits in left/, so leftovers are only found if removal follows the link to real/,
    // where the archive and its temporary files are.
    fs::create_symlink("../real/a.lzh", tree.Host("left/link.lzh"));
    std::vector<std::string> made;
    for (const std::string& name : {std::string("a.lzh"), longName}) {
        plat::RewriteTarget target;
        ASSERT_TRUE(plat::InspectRewrite(plat::FromHost(tree.Host("real/" + name)), &target));
        std::string temp;
        ASSERT_TRUE(plat::CreateRewriteFile(target, &temp));
        // Only the file name is kept, because removal is judged by comparing names in real/.
        made.push_back(fs::path(plat::ToHost(temp)).filename().string());
    }
    // Files of another process, of another file and another suffix stay.
    const std::string other = std::to_string(::getpid() + 1);
    const std::string self = std::to_string(::getpid());
    // Each decoy matches a made name in all but one part: a different process id, another archive
    // name (b.lzh), a suffix without the id fields, or a non-numeric second field.
    const std::vector<std::string> others = {".a.lzh.zqy-" + other + "-0-1f", ".b.lzh.zqy-" + self + "-0-1f",
                                             ".a.lzh.zqy-part", ".a.lzh.zqy-" + self + "-x-1f"};
    for (const std::string& name : others)
        tree.Add("real/" + name, "other");
    // Taken after both made files and the decoys exist, so the expected listing is this snapshot
    // minus the made files.
    const std::vector<std::string> before = Names(tree.Host("real"));

    // Through the link, as the archive was opened.
    EXPECT_EQ(plat::RemoveRewriteLeftovers(plat::FromHost(tree.Host("left/link.lzh")), ::getpid()), 1);
    // The long name's leftover is removed too, whatever name CreateRewriteFile gave it.
    EXPECT_EQ(plat::RemoveRewriteLeftovers(plat::FromHost(tree.Host("real/" + longName)), ::getpid()), 1);
    std::vector<std::string> expected;
    for (const std::string& name : before) {
        if (std::find(made.begin(), made.end(), name) == made.end())
            expected.push_back(name);
    }
    EXPECT_EQ(Names(tree.Host("real")), expected);
    // With id 0 nothing remaining carries that process id, so the count is 0 and the decoys
    // survive a third pass.
    EXPECT_EQ(plat::RemoveRewriteLeftovers(plat::FromHost(tree.Host("real/a.lzh")), 0), 0);
}

}  // namespace
