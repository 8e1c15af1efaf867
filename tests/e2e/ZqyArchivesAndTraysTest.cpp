// Folders that are files, tried as a user does in a real window. Enter on
// a ZIP and an LZH archive made here opens them as folders; a member is
// viewed and copied out, and a file copied into the LZH archive is in it,
// as the archive itself says once the folder is left. A file tray is made
// from the File menu, filled by copying files onto it from the other pane,
// and after a restart it still lists them, so that they can be copied from
// it; the start-up tray's program runs at every start. A tray line that
// ends in "\." is the folder it names, for deleting and for moving alike.

#include "tests/e2e/ZQE2ETest.h"

#include "platform/VolumeApi.h"

#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZqyArchivesAndTraysTest : public ZQE2ETest {
protected:
    /// Moves to the pane whose title is `title` (Tab switches panes).
    static bool ActivatePane(ZQE2ESession& s, const std::string& title)
    {
        if (s.Title() == title)
            return true;
        s.Key("Tab");
        return s.WaitForTitle(title);
    }

    /// Starts with the work folder's "trays" in the first pane and "dst2"
    /// (when there is one) in the second, and enters the tray `name`; the
    /// cursor stands on "..".
    static bool OpenTray(ZQE2ESession& s, const std::string& name)
    {
        const std::string other = s.Exists("dst2") ? "dst2" : "t";
        if (!s.Start({"/D1=" + s.Host("trays"), "/D2=" + s.Host(other)}) || !ActivatePane(s, s.PaneTitle("trays")))
            return false;
        s.Key("End");
        s.Key("Return");
        return s.WaitForTitle(s.PaneTitle("trays/" + name)) && s.WaitUntilStill(s.Title());
    }

    /// The second pane's list: the right half below the bars and the
    /// information band, above the command bar.
    static ZQE2EImage SecondList(const ZQE2EImage& window)
    {
        return window.Crop(window.width / 2, 160, window.width / 2 - 40, window.height - 160 - 60);
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// Whether the archive host file `path` holds a member `name`, as
    /// libarchive reads it.
    static bool HasMember(const std::string& path, const std::string& name)
    {
        const std::vector<ZQTestMember> members = ReadTestArchive(path);
        return std::any_of(members.begin(), members.end(), [&](const ZQTestMember& m) { return m.name == name; });
    }


    /// The only file of the folder `folder` whose name ends in `suffix`;
    /// "" while there is none.
    static std::string FindFile(const std::string& folder, const std::string& suffix)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return name;
        }
        return {};
    }
};

TEST_F(ZqyArchivesAndTraysTest, ZipAndLzhOpenAsFoldersMembersAreViewedCopiedOutAndAddedToTheLzh)
{
    ZQE2ESession s({"arch/", "out/", "src/hello.txt"});
    ASSERT_TRUE(MakeTestArchive(s.Host("arch/b.zip"), "zip", {{"docs/guide.txt", "a guide"}, {"readme.txt", "zip readme"}}));
    ASSERT_TRUE(MakeLzh(s.Host("arch/a.lzh"), s.Host("src"), "hello.txt"));
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("arch"), "/D2=" + s.Host("out")}));
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("arch")));

    // "..", "a.lzh", "b.zip" (by name or by extension): Enter on the ZIP
    // lists its members.
    s.Key("End");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("arch/b.zip")));
    // "..", "docs", "docs\\guide.txt", "readme.txt": the last one is viewed.
    s.Key("End");
    s.Key("v");
    const std::string viewer = s.WaitForViewer("readme.txt");
    ASSERT_FALSE(viewer.empty());
    const ZQE2EImage shown = s.ShotOf(viewer);
    s.Save(shown, "member-in-viewer");
    EXPECT_FALSE(shown.IsUniform());
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForViewerClosed("readme.txt"));
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("arch/b.zip")));

    // C copies it out into the other pane, which lists it once it has
    // been read again: its keys wait for that.
    const ZQE2EImage outBefore = SecondList(s.Shot());
    s.Key("c");
    ASSERT_TRUE(
        s.WaitFor([&] { return s.ReadFile(s.Host("out/readme.txt")) == "zip readme"; }, "the member copied out"));
    ASSERT_TRUE(s.WaitFor([&] { return SecondList(s.Shot()) != outBefore; }, "the member listed in the other pane"));

    // Back out, into the LZH archive.
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("arch")));
    s.Key("Home");
    s.Key("Down");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("arch/a.lzh")));

    // From the other pane the copied file goes into the archive.
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("out")));
    s.Key("End");
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return HasMember(s.Host("arch/a.lzh"), "readme.txt"); }, "the file added"));
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("arch/a.lzh")));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("arch")));
    EXPECT_EQ(ReadTestArchive(s.Host("arch/a.lzh")),
              (std::vector<ZQTestMember>{{"hello.txt", "hello.txt\n"}, {"readme.txt", "zip readme"}}));
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchivesAndTraysTest, ATrayIsMadeFilledByCopyingAndKeepsItsEntriesAcrossARestart)
{
    ZQE2ESession s({"files/one.txt", "files/three.txt", "files/two.txt", "trays/", "out/", "bin/"});
    // The start-up tray names a program, which leaves a mark when it runs.
    const std::string script = s.Host("bin/started.sh");
    WriteFile(script, "#!/bin/sh\necho ran >> \"" + s.Host("started") + "\"\n");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    WriteFile(s.Home() + "/Documents/zqy/autoexec.ftr", "W:\\bin\\started.sh //runs at start\r\n");

    ASSERT_TRUE(s.Start({"/D1=" + s.Host("trays"), "/D2=" + s.Host("files")}));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("started")) == "ran\n"; }, "the start-up tray's program"));

    // File > New > File tray makes an empty tray; Enter opens it.
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("trays")));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("trays")));
    // The empty folder as shown before: the new tray's line changes it,
    // however soon after the file appears the pane is repainted.
    const ZQE2EImage empty = s.AboveBottom(s.Shot());
    s.Key("alt+f");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("w");
    ASSERT_TRUE(s.WaitForSubmenu());
    s.Key("r");
    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindFile(s.Host("trays"), ".FTR")).empty(); }, "the new tray"));
    ASSERT_TRUE(s.WaitForNoPopup());
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != empty; }, "the tray listed"));
    s.Key("End");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("trays/" + tray)));

    // In the other pane one.txt and three.txt are marked and copied onto
    // the tray: names go into it, no file is copied.
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("files")));
    const ZQE2EImage beforeMarks = s.AboveBottom(s.Shot());
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != beforeMarks; }, "marks shown"));
    s.Key("c");
    const std::string entries = "W:\\files\\one.txt\r\nW:\\files\\three.txt\r\n";
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("trays/" + tray)) == entries; }, "the entries in the tray"));
    EXPECT_FALSE(s.Exists("trays/one.txt"));
    ASSERT_TRUE(s.Quit());

    // After a restart the first pane shows the tray again, with both
    // entries: copying each to the other pane copies its file.
    ASSERT_TRUE(s.Start({"/D2=" + s.Host("out")}));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("started")) == "ran\nran\n"; }, "the program at the restart"));
    ASSERT_TRUE(ActivatePane(s, s.PaneTitle("trays/" + tray)));
    s.Key("End");
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("out/three.txt"); }, "the last entry copied"));
    s.Key("Home");
    s.Key("Down");
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("out/one.txt"); }, "the first entry copied"));
    EXPECT_FALSE(s.Exists("out/two.txt"));
    EXPECT_EQ(s.ReadFile(s.Host("trays/" + tray)), entries);
    ASSERT_TRUE(s.Quit());
}

// A tray line ending in "\." names the folder before it, and the tray
// lists that folder by its name; it is never an entry named ".", whose
// destination would be the destination folder itself. M moves the folder
// into the other pane's folder, whose own files stay, even with "delete
// the destination first" at hand.
TEST_F(ZqyArchivesAndTraysTest, MovingATrayLineEndingInADotMovesTheFolderItNames)
{
    ZQE2ESession s({"t/dtest/in.txt", "t/keep.txt", "trays/", "dst2/own.txt"});
    const std::string tray = "W:\\t\\dtest\\.\r\nW:\\t\\keep.txt\r\n";
    WriteFile(s.Host("trays/dot.ftr"), tray);
    ASSERT_TRUE(OpenTray(s, "dot.ftr"));
    // "..", then the folder the first line names.
    const ZQE2EImage onParent = s.AboveBottom(s.Shot());
    s.Key("Down");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != onParent; }, "the cursor on the folder"));
    s.Key("m");
    // Were the destination the other pane's folder itself, the folder clash
    // would be asked: deleting the destination first is then chosen.
    const std::string clash = "同名のディレクトリが存在します";
    ASSERT_TRUE(
        s.WaitFor([&] { return s.Exists("dst2/dtest/in.txt") || !s.TitleStartingWith(clash).empty(); }, "the move"));
    if (!s.TitleStartingWith(clash).empty()) {
        ASSERT_TRUE(s.WaitForWindow(clash));
        s.Key("alt+d");
        ASSERT_TRUE(s.WaitUntilStill(clash));
        s.Key("Return");
    }
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("t/dtest"); }, "the folder moved"));
    EXPECT_TRUE(s.Exists("dst2/own.txt"));
    EXPECT_TRUE(s.Exists("dst2/dtest/in.txt"));
    EXPECT_FALSE(s.Exists("dst2/in.txt"));
    EXPECT_TRUE(s.Exists("t/keep.txt"));
    EXPECT_EQ(s.ReadFile(s.Host("trays/dot.ftr")), tray);
    ASSERT_TRUE(s.Quit());
}

// Shift+Delete on a folder a "\." line names: "names only" takes that line
// out of the tray and nothing else (a line naming a file not made yet
// stays), and the folder stays; deleting for real deletes the folder the
// line names and nothing beside it, and leaves the tray as it is.
TEST_F(ZqyArchivesAndTraysTest, ShiftDeleteOnATrayLineEndingInADotTakesTheFolderItNames)
{
    ZQE2ESession s({"t/other/o.txt", "t/dtest/in.txt", "t/keep.txt", "trays/"});
    WriteFile(s.Host("trays/dot.ftr"), "W:\\t\\other\\.\r\nW:\\t\\notyet.txt\r\nW:\\t\\dtest\\.\r\n");
    ASSERT_TRUE(OpenTray(s, "dot.ftr"));
    // "..", "other", "dtest": the last one, its name only.
    const ZQE2EImage onParent = s.AboveBottom(s.Shot());
    s.Key("End");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != onParent; }, "the cursor on the last entry"));
    s.Key("shift+Delete");
    ASSERT_TRUE(s.WaitForWindow("削除"));
    s.Key("alt+y");
    const std::string left = "W:\\t\\other\\.\r\nW:\\t\\notyet.txt\r\n";
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("trays/dot.ftr")) == left; }, "the line taken out"));
    ASSERT_TRUE(s.WaitForNoWindow("削除"));
    EXPECT_TRUE(s.Exists("t/dtest/in.txt"));

    // "..", "other": the folder itself.
    s.Key("Home");
    s.Key("Down");
    s.Key("shift+Delete");
    ASSERT_TRUE(s.WaitForWindow("削除"));
    s.Key("alt+n");
    ASSERT_TRUE(s.WaitForWindow("削除確認"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitForWindow("ディレクトリの削除"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("t/other"); }, "the folder deleted"));
    ASSERT_TRUE(s.WaitForNoWindow("ディレクトリの削除"));
    EXPECT_TRUE(s.Exists("t/dtest/in.txt"));
    EXPECT_TRUE(s.Exists("t/keep.txt"));
    EXPECT_TRUE(s.Exists("trays/dot.ftr"));
    EXPECT_EQ(s.ReadFile(s.Host("trays/dot.ftr")), left);
    ASSERT_TRUE(s.Quit());
}

}  // namespace
