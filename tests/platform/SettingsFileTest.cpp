#include "platform/SettingsFile.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace plat;

struct stat StatOf(const std::string& host)
{
    struct stat st {};
    ::lstat(host.c_str(), &st);
    return st;
}

std::string LinkText(const std::string& host)
{
    std::error_code error;
    return fs::read_symlink(host, error).string();
}

// Nothing in a settings file's place may make a read wait or run on: a
// pipe, a device, a folder, a file too large to be a settings file, and
// what the user may not read are refused at once with their reason.
TEST(SettingsFileTest, ReadsOnlyRegularFilesAndNeverWaits)
{
    ZQTempTree tree({"folder/", "small.txt", "unreadable.txt"});
    tree.Add("small.txt", "settings");
    tree.Add("large.txt", std::string(101, 'x'));
    ASSERT_EQ(::mkfifo(tree.Host("pipe").c_str(), 0600), 0);
    fs::create_symlink(tree.Host("pipe"), tree.Host("link-to-pipe"));
    fs::create_symlink("/dev/zero", tree.Host("link-to-zero"));
    fs::permissions(tree.Host("unreadable.txt"), fs::perms::none);
    struct Row {
        const char* name;
        DWORD error;
    };
    const Row rows[] = {
        {"small.txt", ERROR_SUCCESS},
        {"pipe", ERROR_BAD_FILE_TYPE},
        {"link-to-pipe", ERROR_BAD_FILE_TYPE},
        {"link-to-zero", ERROR_BAD_FILE_TYPE},
        {"folder", ERROR_BAD_FILE_TYPE},
        {"large.txt", ERROR_FILE_TOO_LARGE},
        {"missing.txt", ERROR_FILE_NOT_FOUND},
        {"missing/file.txt", ERROR_PATH_NOT_FOUND},
        // Root reads it all the same.
        {"unreadable.txt", ::geteuid() == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string contents = "untouched";
        const BOOL read = ReadSettingsFile(FromHost(tree.Host(row.name)), &contents, 100);
        EXPECT_EQ(read != FALSE, row.error == ERROR_SUCCESS);
        if (row.error == ERROR_SUCCESS)
            continue;
        EXPECT_EQ(GetLastError(), row.error);
        EXPECT_EQ(contents, "untouched");
    }
    std::string contents;
    ASSERT_TRUE(ReadSettingsFile(FromHost(tree.Host("small.txt")), &contents, 100));
    EXPECT_EQ(contents, "settings");
    EXPECT_EQ(SettingsFileErrorText(ERROR_BAD_FILE_TYPE), "通常のファイルではありません。");
}

// A rewrite keeps what the name names: a link stays a link and its target
// (even one not there yet) takes the contents, the permission bits stay,
// every name of a file with several sees the new contents; what the user
// made read-only, what is no file, and a link whose target's folder is
// gone are left exactly as they were.
TEST(SettingsFileTest, ARewriteKeepsWhatTheNameNames)
{
    ZQTempTree tree({"real/", "plain.xml", "private.xml", "target.xml", "readonly.xml", "linked.xml", "folder/"});
    fs::permissions(tree.Host("private.xml"), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(tree.Host("readonly.xml"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(tree.Host("target.xml"), tree.Host("link.xml"));
    fs::create_symlink("real/later.xml", tree.Host("dangling.xml"));
    fs::create_symlink(tree.Host("offline/jump_dir.xml"), tree.Host("offline-link.xml"));
    fs::create_hard_link(tree.Host("linked.xml"), tree.Host("other-name.xml"));
    ASSERT_EQ(::mkfifo(tree.Host("pipe").c_str(), 0600), 0);
    struct Row {
        const char* name;
        DWORD error;
        const char* written;  // where the new contents land; null when nowhere
    };
    const Row rows[] = {
        {"plain.xml", ERROR_SUCCESS, "plain.xml"},
        {"new.xml", ERROR_SUCCESS, "new.xml"},
        {"private.xml", ERROR_SUCCESS, "private.xml"},
        {"link.xml", ERROR_SUCCESS, "target.xml"},
        {"dangling.xml", ERROR_SUCCESS, "real/later.xml"},
        {"linked.xml", ERROR_SUCCESS, "other-name.xml"},
        {"offline-link.xml", ERROR_PATH_NOT_FOUND, nullptr},
        {"readonly.xml", ERROR_ACCESS_DENIED, nullptr},
        {"pipe", ERROR_BAD_FILE_TYPE, nullptr},
        {"folder", ERROR_BAD_FILE_TYPE, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string host = tree.Host(row.name);
        const struct stat before = StatOf(host);
        const std::string linkBefore = LinkText(host);
        const std::string contentsBefore = S_ISREG(before.st_mode) ? tree.Read(row.name) : std::string();
        const BOOL written = WriteSettingsFile(FromHost(host), "new contents");
        const struct stat after = StatOf(host);
        EXPECT_EQ(LinkText(host), linkBefore) << "a link stays the same link";
        if (row.error != ERROR_SUCCESS) {
            EXPECT_FALSE(written);
            EXPECT_EQ(GetLastError(), row.error);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (S_ISREG(before.st_mode)) {
                EXPECT_EQ(tree.Read(row.name), contentsBefore);
            }
            continue;
        }
        EXPECT_TRUE(written);
        EXPECT_EQ(tree.Read(row.written), "new contents");
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(after.st_mode, before.st_mode) << "the permission bits stay";
        }
    }
    EXPECT_FALSE(tree.Exists("offline")) << "nothing is made for a target whose folder is gone";
    EXPECT_EQ(StatOf(tree.Host("linked.xml")).st_ino, StatOf(tree.Host("other-name.xml")).st_ino);
    for (const std::string& name : tree.Names(""))
        EXPECT_EQ(name.find(".zqy-"), std::string::npos) << "no temporary file is left behind: " << name;
}

// What a save would meet, asked before anything is written.
TEST(SettingsFileTest, TheWritableCheckMeetsWhatTheWriteWould)
{
    ZQTempTree tree({"plain.xml", "readonly.xml", "folder/"});
    fs::permissions(tree.Host("readonly.xml"), fs::perms::owner_read);
    fs::create_symlink(tree.Host("gone/x.xml"), tree.Host("dangling.xml"));
    struct Row {
        const char* name;
        DWORD error;
    };
    const Row rows[] = {
        {"plain.xml", ERROR_SUCCESS},
        {"new.xml", ERROR_SUCCESS},
        {"readonly.xml", ERROR_ACCESS_DENIED},
        {"folder", ERROR_BAD_FILE_TYPE},
        {"dangling.xml", ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BOOL writable = CheckSettingsFileWritable(FromHost(tree.Host(row.name)));
        EXPECT_EQ(writable != FALSE, row.error == ERROR_SUCCESS);
        if (row.error != ERROR_SUCCESS) {
            EXPECT_EQ(GetLastError(), row.error);
        }
    }
    EXPECT_FALSE(tree.Exists("new.xml"));
}

}  // namespace
