// Members inside a folder of an archive, handled as a user does in a real
// window: one member of an LZH folder is deleted, one marked member of a
// ZIP folder is copied out, and a member renamed onto another member's
// name is refused. Each is judged by the archive or the folder on disk.

#include "tests/e2e/ZQE2ETest.h"

#include "platform/VolumeApi.h"

#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Members = std::vector<ZQTestMember>;

class ZqyArchiveMembersTest : public ZQE2ETest {
protected:

    static void WriteFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// The file members of the archive, by name, as libarchive reads them.
    static Members FilesIn(const std::string& archive)
    {
        Members files = ReadTestArchive(archive);
        files.erase(std::remove_if(files.begin(), files.end(), [](const ZQTestMember& m) { return m.directory; }),
                    files.end());
        std::sort(files.begin(), files.end(),
                  [](const ZQTestMember& a, const ZQTestMember& b) { return a.name < b.name; });
        return files;
    }

    /// Every file below the host folder `folder`, by its path below it.
    static std::vector<std::string> FilesUnder(const std::string& folder)
    {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder).generic_string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ZqyArchiveMembersTest, DeletingOneMemberInsideAnLzhFolderKeepsItsNeighbours)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteFile(s.Host("src/proj/main.c"), "int main;");
    WriteFile(s.Host("src/proj/util.c"), "int util;");
    WriteFile(s.Host("src/readme.txt"), "read me");
    ASSERT_TRUE(MakeLzh(s.Host("left/p.lzh"), s.Host("src"), "\"proj\\main.c\" \"proj\\util.c\" \"readme.txt\""));
    ASSERT_TRUE(OpenArchive(s, "p.lzh"));

    // "..", "proj", "proj\main.c", "proj\util.c", "readme.txt": the cursor
    // alone on util.c, no mark.
    s.Key("Home");
    s.Key("Down");
    s.Key("Down");
    s.Key("Down");
    s.Key("shift+Delete");
    const std::string question = "書庫内ファイルの削除確認";
    ASSERT_TRUE(s.WaitForWindow(question));
    s.Save(s.ShotOf(question), "delete-one-member");
    s.Key("alt+y");
    const std::string archive = s.Host("left/p.lzh");
    const auto gone = [&] {
        const Members files = FilesIn(archive);
        return std::none_of(files.begin(), files.end(), [](const ZQTestMember& m) { return m.name == "proj/util.c"; });
    };
    ASSERT_TRUE(s.WaitFor(gone, "util.c deleted"));
    EXPECT_EQ(FilesIn(archive), (Members{{"proj/main.c", "int main;"}, {"readme.txt", "read me"}}));
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveMembersTest, OneMarkedMemberOfAZipFolderIsCopiedOutAloneInItsFolder)
{
    ZQE2ESession s({"left/", "right/"});
    ASSERT_TRUE(MakeTestArchive(s.Host("left/d.zip"), "zip",
                                {{"docs/a.txt", "aaa"}, {"docs/b.txt", "bbb"}, {"top.txt", "top"}}));
    ASSERT_TRUE(OpenArchive(s, "d.zip"));

    // "..", "docs", "docs\a.txt", "docs\b.txt", "top.txt": b.txt is marked
    // (the cursor moves on to top.txt) and copied to the other pane.
    const ZQE2EImage before = s.AboveBottom(s.Shot());
    s.Key("Home");
    s.Key("Down");
    s.Key("Down");
    s.Key("Down");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != before; }, "the mark"));
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("right/docs/b.txt")) == "bbb"; }, "b.txt copied out"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left/d.zip")));
    EXPECT_EQ(FilesUnder(s.Host("right")), std::vector<std::string>{"docs/b.txt"});
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveMembersTest, RenamingAMemberOntoItsNamesakeIsRefusedAndBothStay)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteFile(s.Host("src/one.txt"), "first");
    WriteFile(s.Host("src/two.txt"), "second");
    ASSERT_TRUE(MakeLzh(s.Host("left/n.lzh"), s.Host("src"), "\"one.txt\" \"two.txt\""));
    ASSERT_TRUE(OpenArchive(s, "n.lzh"));

    // "..", "one.txt", "two.txt": one.txt is given two.txt's name, which
    // is refused.
    s.Key("Home");
    s.Key("Down");
    s.Key("F2");
    const std::string rename = "ファイル名変更";
    ASSERT_TRUE(s.WaitForWindow(rename));
    s.Key("ctrl+a");
    s.Type("two.txt");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow(rename));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left/n.lzh")));
    s.Save(s.Shot(), "rename-onto-namesake");

    // A rename to a free name still works, and shows the first one left
    // the archive as it was.
    s.Key("Home");
    s.Key("End");
    s.Key("F2");
    ASSERT_TRUE(s.WaitForWindow(rename));
    s.Key("ctrl+a");
    s.Type("three.txt");
    s.Key("Return");
    const std::string archive = s.Host("left/n.lzh");
    const auto renamed = [&] {
        const Members files = FilesIn(archive);
        return std::any_of(files.begin(), files.end(), [](const ZQTestMember& m) { return m.name == "three.txt"; });
    };
    ASSERT_TRUE(s.WaitFor(renamed, "two.txt renamed"));
    EXPECT_EQ(FilesIn(archive), (Members{{"one.txt", "first"}, {"three.txt", "second"}}));
    ASSERT_TRUE(s.Quit());
}

}  // namespace
