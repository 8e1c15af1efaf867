/*
 * Tests the three steps of a rewrite. InspectRewrite resolves a path, through links, and reports
 * what it finds; CreateRewriteFile makes a temporary file beside the resolved target;
 * CommitRewrite puts that file in the target's place. The tests check that the new file keeps the
 * old one's mode, owner, group and hidden attribute and that links stay links. They also check
 * that some kinds of path are refused at inspection, and that a file someone else puts in place
 * between the steps is left alone.
 */
#include "platform/FileRewrite.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

// Uses lstat, so a symlink reports on itself rather than on its target; a failed call is recorded
// against the test with the path, and the zeroed struct is returned.
struct stat Stat(const std::string& host)
{
    struct stat st {};
    EXPECT_EQ(::lstat(host.c_str(), &st), 0) << host;
    return st;
}

// Rewrites through a link a file of the owner and group given, and checks
// that the new file took the target's place and is what the old one was.
void RewriteThroughALink(uid_t owner, gid_t group)
{
    ZQTempTree tree({"real/", "left/"});
    tree.Add("real/a.arc", "old");
    const std::string real = tree.Host("real/a.arc");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::chown(real.c_str(), owner, group), 0);
    ASSERT_TRUE(SetFileAttributes(FromHost(real), FILE_ATTRIBUTE_HIDDEN));
    // The link is relative, so inspection must resolve it against the link's own folder to reach
    // real/a.arc.
    fs::create_symlink("../real/a.arc", tree.Host("left/link.arc"));

    RewriteTarget target;
    ASSERT_TRUE(InspectRewrite(FromHost(tree.Host("left/link.arc")), &target));
    EXPECT_EQ(target.path, FromHost(real));
    EXPECT_TRUE(target.exists);
    EXPECT_FALSE(target.readOnly);
    EXPECT_EQ(target.links, 1u);
    std::string temp;
    ASSERT_TRUE(CreateRewriteFile(target, &temp));
    // Beside the target, readable by its owner only while it is written.
    EXPECT_EQ(fs::path(ToHost(temp)).parent_path(), fs::path(real).parent_path());
    EXPECT_EQ(Stat(ToHost(temp)).st_mode & 07777, 0600u);
    std::ofstream(ToHost(temp), std::ios::binary) << "new";
    // Commit runs after the temp file is written and closed, because the ofstream temporary is
    // destroyed at the end of the previous statement.
    ASSERT_TRUE(CommitRewrite(target, temp));

    EXPECT_TRUE(fs::is_symlink(tree.Host("left/link.arc")));
    EXPECT_EQ(tree.Read("left/link.arc"), "new");
    const struct stat now = Stat(real);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_EQ(now.st_uid, owner);
    EXPECT_EQ(now.st_gid, group);
    EXPECT_NE(GetFileAttributes(FromHost(real)) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Host("real")), fs::directory_iterator()), 1);
}

TEST(FileRewriteTest, TheNewFileTakesTheLinkTargetsPlaceAndIsWhatTheOldOneWas)
{
    RewriteThroughALink(::getuid(), ::getgid());
}

// Only root may give a file to another user: the owner and group kept are
// then another's.
TEST(FileRewriteRootTest, TheNewFileKeepsAnotherUsersOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    RewriteThroughALink(1234, 2345);
}

TEST(FileRewriteTest, WhatAFileIsTellsWhetherItMayBeRewritten)
{
    ZQTempTree tree({"dir/"});
    tree.Add("ro.arc", "x");
    ASSERT_EQ(::chmod(tree.Host("ro.arc").c_str(), 0444), 0);
    tree.Add("two.arc", "x");
    fs::create_hard_link(tree.Host("two.arc"), tree.Host("second.arc"));
    fs::create_symlink("nowhere.arc", tree.Host("dangling.arc"));
    struct Row {
        const char* name;
        bool inspected;
        DWORD error;
        std::function<void(const RewriteTarget&)> check;
    };
    const Row rows[] = {
        {"ro.arc", true, 0, [](const RewriteTarget& t) { EXPECT_TRUE(t.exists && t.readOnly); }},
        {"two.arc", true, 0, [](const RewriteTarget& t) { EXPECT_EQ(t.links, 2u); }},
        {"new.arc", true, 0, [](const RewriteTarget& t) { EXPECT_FALSE(t.exists); }},
        {"dangling.arc", false, ERROR_CANT_RESOLVE_FILENAME, {}},
        {"dir", false, ERROR_ACCESS_DENIED, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RewriteTarget target;
        // Comparing with FALSE turns the BOOL result into bool so it can be compared with
        // row.inspected; check is called only for rows that inspect, since the failing rows carry
        // an empty function.
        EXPECT_EQ(InspectRewrite(FromHost(tree.Host(row.name)), &target) != FALSE, row.inspected);
        if (row.inspected)
            row.check(target);
        else
            EXPECT_EQ(GetLastError(), row.error);
    }
}

TEST(FileRewriteTest, AFileThatTookThePlaceMeanwhileIsNeverReplaced)
{
    ZQTempTree tree;
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "rewriting a file" : "making a new one");
        // Clears the a.arc left by the previous pass; fs::remove returns false rather than
        // throwing when nothing is there.
        fs::remove(tree.Host("a.arc"));
        if (existed)
            tree.Add("a.arc", "old");
        RewriteTarget target;
        ASSERT_TRUE(InspectRewrite(FromHost(tree.Host("a.arc")), &target));
        std::string temp;
        ASSERT_TRUE(CreateRewriteFile(target, &temp));
        std::ofstream(ToHost(temp), std::ios::binary) << "new";
        // Another program puts a file of its own there, as an archiver does.
        tree.Add("other", "theirs");
        fs::rename(tree.Host("other"), tree.Host("a.arc"));
        // In both passes, commit must notice that a.arc is no longer what inspection saw and
        // refuse with a sharing violation instead of overwriting it.
        EXPECT_FALSE(CommitRewrite(target, temp));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(tree.Read("a.arc"), "theirs");
        // Removes the unused temp file so that the next pass starts from a clean folder.
        DeleteFile(temp);
    }
}

}  // namespace
