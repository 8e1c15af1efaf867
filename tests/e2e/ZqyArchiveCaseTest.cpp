// An LZH made on this system holds members whose names differ only in
// case, at the root and in a folder. In a real window: deleting one of two
// such members, and then one of two such folders, leaves the other; a file
// copied onto a member of exactly its name is asked about, and skipping it
// leaves the member; a file cut and pasted onto such a member and renamed
// goes in under its new name and leaves the disk only then. Each is judged
// by the archive read back from disk.

#include "tests/e2e/ZQE2ETest.h"

#include "tests/archivers/LzhHandMade.h"
#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Members = std::vector<ZQTestMember>;

class ZqyArchiveCaseTest : public ZQE2ETest {
protected:
    /// "left/c.lzh": Note.txt, note.txt, Sub/k.txt, sub/k.txt and keep.txt.
    static void MakeCaseArchive(ZQE2ESession& s)
    {
        std::vector<std::pair<zqarc::LzhHeader, std::string>> members;
        for (const ZQTestMember& member : CaseMembers())
            members.emplace_back(zqarctest::Stored(member.name), member.contents);
        std::ofstream(s.Host("left/c.lzh"), std::ios::binary) << zqarctest::HandMade(members);
    }

    static Members CaseMembers()
    {
        return {{"Note.txt", "upper note"},
                {"Sub/k.txt", "upper k"},
                {"keep.txt", "keep"},
                {"note.txt", "lower note"},
                {"sub/k.txt", "lower k"}};
    }

    static Members Without(Members members, const std::string& name)
    {
        std::erase_if(members, [&name](const ZQTestMember& m) { return m.name == name; });
        return members;
    }

    /// The file members of the archive, by name, as libarchive reads them.
    static Members FilesIn(const std::string& archive)
    {
        Members files = ReadTestArchive(archive);
        std::erase_if(files, [](const ZQTestMember& m) { return m.directory; });
        std::sort(files.begin(), files.end(),
                  [](const ZQTestMember& a, const ZQTestMember& b) { return a.name < b.name; });
        return files;
    }

    /// Enter on the archive, the only file of "left".
    static bool OpenArchive(ZQE2ESession& s)
    {
        if (!StartOnLeftAndRight(s))
            return false;
        s.Key("End");
        s.Key("Return");
        return s.WaitForTitle(s.PaneTitle("left/c.lzh"));
    }

    /// Shift+Delete on the entry `downs` lines below "..", answered Yes;
    /// true once the archive holds `expected`.
    static bool DeleteEntry(ZQE2ESession& s, int downs, const Members& expected, const std::string& shot)
    {
        if (!s.WaitUntilStill(s.PaneTitle("left/c.lzh")))
            return false;
        s.Key("Home");
        for (int i = 0; i < downs; ++i)
            s.Key("Down");
        s.Key("shift+Delete");
        const std::string question = "書庫内ファイルの削除確認";
        if (!s.WaitForWindow(question))
            return false;
        s.Save(s.ShotOf(question), shot);
        s.Key("alt+y");
        const std::string archive = s.Host("left/c.lzh");
        return s.WaitFor([&] { return FilesIn(archive) == expected; }, shot + " done");
    }

    /// The archive open in "left", and "right/note.txt" with the cursor on
    /// it in the other pane ("..", "note.txt").
    static bool OpenArchiveBesideNote(ZQE2ESession& s)
    {
        MakeCaseArchive(s);
        std::ofstream(s.Host("right/note.txt"), std::ios::binary) << "from disk";
        if (!OpenArchive(s))
            return false;
        s.Key("Tab");
        if (!s.WaitForTitle(s.PaneTitle("right")))
            return false;
        s.Key("Home");
        s.Key("Down");
        return true;
    }

    /// Answers the name-clash question with the choice `key` ("alt+n"),
    /// once the box shows it chosen.
    static bool AnswerClash(ZQE2ESession& s, const std::string& key, const std::string& shot)
    {
        const std::string question = "同名のファイルが存在します";
        if (!s.WaitForWindow(question))
            return false;
        const ZQE2EImage asked = s.ShotOf(question);
        s.Save(asked, shot);
        s.Key(key);
        if (!s.WaitFor([&] { return s.ShotOf(question) != asked; }, key + " chosen") || !s.WaitUntilStill(question))
            return false;
        s.Key("Return");
        return true;
    }
};

TEST_F(ZqyArchiveCaseTest, DeletingOneOfTwoMembersDifferingInCaseLeavesTheOther)
{
    ZQE2ESession s({"left/", "right/"});
    MakeCaseArchive(s);
    ASSERT_TRUE(OpenArchive(s));

    // Sorted by name, case ignored first: "..", "keep.txt", "Note.txt",
    // "note.txt", "Sub", "sub", "Sub\k.txt", "sub\k.txt".
    const Members first = Without(CaseMembers(), "note.txt");
    ASSERT_TRUE(DeleteEntry(s, 3, first, "delete-lower-case-note"));
    // Now "..", "keep.txt", "Note.txt", "Sub", "sub", ...: the folder entry "sub".
    const Members second = Without(first, "sub/k.txt");
    ASSERT_TRUE(DeleteEntry(s, 4, second, "delete-lower-case-folder"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left/c.lzh")));
    EXPECT_EQ(FilesIn(s.Host("left/c.lzh")), second);
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveCaseTest, AFileCopiedOntoAMemberOfItsNameIsAskedAboutAndSkipped)
{
    ZQE2ESession s({"left/", "right/"});
    ASSERT_TRUE(OpenArchiveBesideNote(s));
    s.Key("c");
    ASSERT_TRUE(AnswerClash(s, "alt+n", "copy-onto-member"));
    ASSERT_TRUE(s.WaitForNoWindow("同名のファイルが存在します"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("right")));
    EXPECT_EQ(FilesIn(s.Host("left/c.lzh")), CaseMembers());
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveCaseTest, AFileCutAndPastedOntoAMemberOfItsNameAndRenamedGoesInUnderTheNewName)
{
    ZQE2ESession s({"left/", "right/"});
    ASSERT_TRUE(OpenArchiveBesideNote(s));
    s.Key("ctrl+x");
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left/c.lzh")));
    s.Key("ctrl+v");
    ASSERT_TRUE(AnswerClash(s, "alt+r", "paste-onto-member"));
    const std::string box = "同名のファイルが存在します/移動";
    ASSERT_TRUE(s.WaitForWindow(box));
    s.Key("ctrl+a");
    s.Type("note2.txt");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow(box));

    Members expected = CaseMembers();
    expected.insert(expected.begin() + 4, {"note2.txt", "from disk"});
    const std::string archive = s.Host("left/c.lzh");
    ASSERT_TRUE(s.WaitFor([&] { return FilesIn(archive) == expected; }, "note2.txt added"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("right/note.txt"); }, "the source moved"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left/c.lzh")));
    EXPECT_EQ(FilesIn(archive), expected);
    ASSERT_TRUE(s.Quit());
}

}  // namespace
