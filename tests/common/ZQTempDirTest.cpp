/*
 * Checks the temporary-name and temporary-folder helpers. Names come from the temp path of a
 * private home, or from a given folder reached through a mapped drive letter. MakeTempFileName
 * reserves each name with an empty file, and MakeTempDirectory makes a new folder. ZQTempDir makes
 * a folder with the ZQT prefix and deletes its whole tree on destruction, without following
 * symbolic links; if the current directory lay inside, it is moved to the folder's parent.
 */
#include "common/ZQTempDir.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The check converts the program's path to a host path before asking the filesystem.
bool IsFile(const std::string& path)
{
    return fs::is_regular_file(plat::ToHost(path));
}

TEST(ZQTempDirTest, MakeTempFileNameReservesANewNameInThePrivateFolder)
{
    ZQPrivateHome home;
    const std::string privateFolder = plat::GetTempPath();
    ASSERT_FALSE(privateFolder.empty());
    struct Row {
        const char* prefix;
        const char* extension;
        const char* ending;
    };
    // The extension may come with or without its dot, and an empty one gives ".tmp"; EndsWith is
    // called with false, so the ending is matched without regard to case.
    const Row rows[] = {{"QVX", "BAT", ".BAT"}, {"ZQR", "", ".tmp"}, {"ZQL", ".dll", ".dll"}};
    std::set<std::string> names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        for (int i = 0; i < 3; ++i) {
            ZQPath name;
            ASSERT_TRUE(MakeTempFileName("", row.prefix, row.extension, name));
            EXPECT_EQ(name.GetText().rfind(privateFolder, 0), 0u) << name.GetText();
            EXPECT_EQ(name.GetFileName().rfind(row.prefix, 0), 0u);
            EXPECT_TRUE(name.EndsWith(row.ending, false));
            EXPECT_TRUE(IsFile(name)) << "the name is reserved by an empty file";
            // All nine names across the three prefixes must differ.
            EXPECT_TRUE(names.insert(name.GetText()).second) << "names never repeat";
        }
    }
    // Only the names handed out remain: no ".tmp" placeholder is left
    // beside a name that got another extension.
    std::size_t count = 0;
    // The private folder must hold exactly the names handed out, so a rename to another extension
    // leaves no ".tmp" file behind.
    for (const auto& entry : fs::directory_iterator(plat::ToHost(privateFolder))) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, names.size());
}

TEST(ZQTempDirTest, MakeTempFileNameInAGivenFolderAndFailures)
{
    ZQTempTree tree({"sub/"});
    // Drive T: maps to the tree's root, so "T:\sub" names the tree's sub folder.
    ZQScopedDrives drives({{'T', tree.Root()}});
    ZQPath name;
    ASSERT_TRUE(MakeTempFileName("T:\\sub", "ZQ", "", name));
    EXPECT_TRUE(ZQPath("T:\\sub").Contains(name));
    EXPECT_TRUE(IsFile(name));
    // A missing folder fails both with the default extension and with a given one.
    EXPECT_FALSE(MakeTempFileName("T:\\missing", "ZQ", "", name));
    EXPECT_FALSE(MakeTempFileName("T:\\missing", "ZQ", "BAT", name));
}

TEST(ZQTempDirTest, MakeTempDirectoryMakesAFolder)
{
    ZQPrivateHome home;
    ZQPath first;
    ZQPath second;
    ASSERT_TRUE(MakeTempDirectory("", "ZQY", first));
    ASSERT_TRUE(MakeTempDirectory("", "ZQY", second));
    EXPECT_NE(first.GetText(), second.GetText());
    EXPECT_TRUE(fs::is_directory(plat::ToHost(first)));
    EXPECT_TRUE(fs::is_directory(plat::ToHost(second)));
    EXPECT_EQ(first.GetFileName().rfind("ZQY", 0), 0u);
}

TEST(ZQTempDirTest, TempDirDeletesItsTreeButNotWhatLinksPointTo)
{
    // The test changes the current directory, so the original is restored at the end.
    const fs::path keptCurrent = fs::current_path();
    ZQPrivateHome home;
    ZQTempTree outside({"keep/inner.txt"});
    std::string host;
    {
        ZQTempDir dir;
        ASSERT_FALSE(dir.GetPath().IsEmpty());
        host = plat::ToHost(dir.GetPath());
        EXPECT_EQ(fs::path(host).filename().string().rfind("ZQT", 0), 0u);
        fs::create_directories(host + "/a/b");
        std::ofstream(host + "/a/b/file.txt") << "x";
        // One link points outside and one loops back to the root: deletion must keep
        // keep/inner.txt and must not recurse forever.
        fs::create_directory_symlink(outside.Host("keep"), host + "/a/link");
        fs::create_directory_symlink(host, host + "/a/b/loop");
        ASSERT_TRUE(plat::SetCurrentDirectory(ZQPath(dir.GetPath(), "a")));
    }
    // symlink_status checks the path itself, so not even a link may remain there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(host)));
    EXPECT_TRUE(outside.Exists("keep/inner.txt"));
    // The current directory lay inside: it moved to the folder's parent.
    EXPECT_EQ(plat::ToHost(plat::GetCurrentDirectory()), fs::path(host).parent_path().string());
    fs::current_path(keptCurrent);
}

TEST(ZQTempDirTest, TempDirThatCouldNotBeMadeIsEmpty)
{
    ZQPrivateHome home;
    ASSERT_FALSE(plat::GetTempPath().empty());
    // The fault makes the folder creation fail; clearing it right after construction leaves later
    // calls unaffected.
    plat::InjectFault("CreateDirectory", plat::ERROR_ACCESS_DENIED);
    ZQTempDir dir;
    plat::ClearFaults();
    EXPECT_TRUE(dir.GetPath().IsEmpty());
}

}  // namespace
