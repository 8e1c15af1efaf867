#include "vexfind/core/ZQSearchWalk.h"

#include "platform/FileApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tree is drive T:; the walks start in T:\start, which (unlike a drive
// root) lists "." and "..".
class ZQSearchWalkTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"start/a.txt", "start/b.log", "start/sub/c.txt", "start/sub/deeper/d.TXT",
                       "start/sub/deeper/e.log", "outside/x.txt"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};

    std::vector<std::string> Walk(const std::string& pattern, bool subfolders)
    {
        std::vector<std::string> found;
        ZQSearchWalk walk(pattern, subfolders, [&](const std::string& path) { found.push_back(path); },
                          [](const std::string&) {});
        EXPECT_FALSE(walk.Run("T:\\start"));
        return found;
    }

    static std::vector<std::string> Sorted(std::vector<std::string> paths)
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

// Mounts a volume: run by the part of the suite that runs as root.
class ZQSearchWalkMountTest : public ZQSearchWalkTest {};

TEST_F(ZQSearchWalkMountTest, FindsTheMatchesOfEachFolderAndEntersNoLinkNorMount)
{
    std::filesystem::create_directory_symlink(m_tree.Host("start"), m_tree.Host("start/sub/loop"));
    std::filesystem::create_directory_symlink(m_tree.Host("outside"), m_tree.Host("start/elsewhere"));
    std::filesystem::create_directory(m_tree.Host("start/mnt"));
    ZQScopedMount mount(ZQScopedMount::Kind::kTmpfs, m_tree.Host("start/mnt"));
    if (mount.Mounted())
        m_tree.Add("start/mnt/mounted.txt");

    EXPECT_EQ(Sorted(Walk("*.txt", true)),
              (std::vector<std::string>{"T:\\start\\a.txt", "T:\\start\\sub\\c.txt", "T:\\start\\sub\\deeper\\d.TXT"}));
    EXPECT_EQ(Walk("*.txt", false), (std::vector<std::string>{"T:\\start\\a.txt"}));
}

// A folder's "." and ".." name the folder and its parent: a tray holding
// them would hand the searched folder, or the one above it, to whoever
// deletes what the search found.
TEST_F(ZQSearchWalkTest, NoPatternFindsTheDotEntriesAndEveryMatchExists)
{
    m_tree.Add("start/.hidden");
    m_tree.Add("start/sub/.dotted/f.txt");
    const struct {
        const char* pattern;
        std::vector<std::string> found;
    } rows[] = {
        {"*",
         {"T:\\start\\.hidden", "T:\\start\\a.txt", "T:\\start\\b.log", "T:\\start\\sub", "T:\\start\\sub\\.dotted",
          "T:\\start\\sub\\.dotted\\f.txt", "T:\\start\\sub\\c.txt", "T:\\start\\sub\\deeper",
          "T:\\start\\sub\\deeper\\d.TXT", "T:\\start\\sub\\deeper\\e.log"}},
        {"*.*",
         {"T:\\start\\.hidden", "T:\\start\\a.txt", "T:\\start\\b.log", "T:\\start\\sub", "T:\\start\\sub\\.dotted",
          "T:\\start\\sub\\.dotted\\f.txt", "T:\\start\\sub\\c.txt", "T:\\start\\sub\\deeper",
          "T:\\start\\sub\\deeper\\d.TXT", "T:\\start\\sub\\deeper\\e.log"}},
        {".*", {"T:\\start\\.hidden", "T:\\start\\sub\\.dotted"}},
        {".", {}},
        {"..", {}},
        {"?", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const std::vector<std::string> found = Walk(row.pattern, true);
        EXPECT_EQ(Sorted(found), row.found);
        for (const std::string& path : found)
            EXPECT_NE(plat::GetFileAttributes(path), plat::INVALID_FILE_ATTRIBUTES) << path;
    }
    // Each folder's matches come before those of its subfolders.
    const std::vector<std::string> found = Walk("*", true);
    const auto sub = std::find(found.begin(), found.end(), "T:\\start\\sub");
    const auto inside = std::find(found.begin(), found.end(), "T:\\start\\sub\\c.txt");
    EXPECT_LT(sub, inside);
}

// Each match is the walked folder joined with the name found: a pattern
// that lists another folder would name files that are not there.
TEST_F(ZQSearchWalkTest, APatternWithAFolderPartIsNoNameAndFindsNothing)
{
    // A colon names a drive: "C:*" would list the drive's current folder.
    for (const char* pattern :
         {"..\\*.txt", "..\\outside\\x.txt", "sub\\*.txt", "sub/c.txt", "../*", "\\*", "", "C:*", "T:a.txt"}) {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(ZQSearchWalk::IsNamePattern(pattern));
        EXPECT_EQ(Walk(pattern, true), std::vector<std::string>());
    }
    for (const char* pattern : {"*", "a.txt", "*.t?t", "名前*"})
        EXPECT_TRUE(ZQSearchWalk::IsNamePattern(pattern)) << pattern;
}

TEST_F(ZQSearchWalkTest, AMissingFolderGivesNothingAndAnAbortEndsTheWalk)
{
    std::vector<std::string> found;
    ZQSearchWalk missing("*", true, [&](const std::string& path) { found.push_back(path); },
                         [](const std::string&) {});
    EXPECT_FALSE(missing.Run("T:\\nowhere"));
    EXPECT_TRUE(found.empty());

    std::vector<std::string> entered;
    ZQSearchWalk* self = nullptr;
    ZQSearchWalk aborted("*.txt", true, [&](const std::string& path) {
        found.push_back(path);
        self->Abort();
    },
                         [&](const std::string& folder) { entered.push_back(folder); });
    self = &aborted;
    EXPECT_TRUE(aborted.Run("T:\\start"));
    EXPECT_EQ(found, (std::vector<std::string>{"T:\\start\\a.txt"}));
    EXPECT_EQ(entered, (std::vector<std::string>{"T:\\start"}));
}

// A folder the user may not list gives no matches, and the walk names it
// so that the search can say so; a folder with nothing matching is no news.
TEST_F(ZQSearchWalkTest, FoldersThatCannotBeListedAreNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    m_tree.Add("start/locked/secret.txt");
    m_tree.Add("start/sub/shut/");
    const auto none = std::filesystem::perms::none;
    std::filesystem::permissions(m_tree.Host("start/locked"), std::filesystem::perms::owner_exec);
    std::filesystem::permissions(m_tree.Host("start/sub/shut"), none);
    std::vector<std::string> found;
    ZQSearchWalk walk("*.txt", true, [&](const std::string& path) { found.push_back(path); },
                      [](const std::string&) {});
    EXPECT_FALSE(walk.Run("T:\\start"));
    std::filesystem::permissions(m_tree.Host("start/locked"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(m_tree.Host("start/sub/shut"), std::filesystem::perms::owner_all);
    EXPECT_EQ(Sorted(found),
              (std::vector<std::string>{"T:\\start\\a.txt", "T:\\start\\sub\\c.txt", "T:\\start\\sub\\deeper\\d.TXT"}));
    EXPECT_EQ(Sorted(walk.GetUnreadable()), (std::vector<std::string>{"T:\\start\\locked", "T:\\start\\sub\\shut"}));
}

}  // namespace
