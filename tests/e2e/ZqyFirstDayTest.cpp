// What a new user does on the first day, in a real window, with the
// shipped key file: open a folder by typing its host path, walk it with the
// cursor keys, go into a folder and out again, mark two files and copy
// them to the other pane, move one back, recycle one and delete one for
// good, make a folder and rename a file through their dialogs, open and
// close a tab, and quit.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

namespace {

class ZqyFirstDayTest : public ZQE2ETest {
protected:
    /// The lower band of the window: the thread-information bar and the
    /// status bar.
    static ZQE2EImage BottomBand(const ZQE2EImage& window) { return window.Crop(0, window.height - 60, window.width, 60); }
};

TEST_F(ZqyFirstDayTest, OpenWalkMarkCopyMoveRecycleDeleteTabsAndQuit)
{
    ZQE2ESession s({"left/sub/", "left/sub/inner.txt", "left/a.txt", "left/b.txt", "left/c.txt", "right/"});
    ASSERT_TRUE(s.Start({"/D2=" + s.Host("right")}));

    // Alt+1 is the first pane's path box; a host path is taken as typed.
    ASSERT_TRUE(s.OpenInFirstPane(s.Host("left"), "W:\\left - zq/y"));

    // "..", "sub", then the files: down twice and up once lands on "sub".
    s.Key("Down");
    s.Key("Down");
    s.Key("Up");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle("W:\\left\\sub - zq/y"));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));

    // The cursor came back on "sub": mark a.txt and b.txt, copy them over.
    const ZQE2EImage beforeMarks = s.Shot();
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != s.AboveBottom(beforeMarks); }, "marks shown"));
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("right/a.txt") && s.Exists("right/b.txt"); }, "the copies"));
    EXPECT_FALSE(s.Exists("right/c.txt"));
    // The thread bar is there below the panes, with its two command slots.
    const ZQE2EImage threadBar = BottomBand(s.Shot()).Crop(0, 0, 1000, 30);
    EXPECT_FALSE(threadBar.IsUniform());
    s.Save(threadBar, "thread-bar-after-copy");

    // In the other pane, fresh from the disk, the last file goes back; its
    // name is taken there, and the user chooses to overwrite.
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("F5");
    s.Key("End");
    s.Key("m");
    const std::string clash = "同名のファイルが存在します";
    ASSERT_TRUE(s.WaitForWindow(clash));
    const ZQE2EImage asked = s.ShotOf(clash);
    s.Key("alt+v");
    ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(clash) != asked; }, "overwrite chosen"));
    ASSERT_TRUE(s.WaitUntilStill(clash));
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("right/b.txt"); }, "b.txt moved back"));
    EXPECT_TRUE(s.Exists("left/b.txt"));
    ASSERT_TRUE(s.WaitForNoWindow(clash));

    // The first file goes to the trash, after the question.
    s.Key("F5");
    s.Key("End");
    s.Key("Delete");
    ASSERT_TRUE(s.WaitForWindow("ごみ箱削除確認"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("right/a.txt"); }, "a.txt recycled"));
    EXPECT_EQ(s.TrashedCount("a.txt"), 1);
    ASSERT_TRUE(s.WaitForNoWindow("ごみ箱削除確認"));

    // Back in the first pane, c.txt goes for good.
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));
    s.Key("F5");
    s.Key("End");
    s.Key("shift+Delete");
    ASSERT_TRUE(s.WaitForWindow("削除確認"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("left/c.txt"); }, "c.txt deleted"));
    EXPECT_EQ(s.TrashedCount("c.txt"), 0);
    EXPECT_TRUE(s.Exists("left/a.txt"));
    ASSERT_TRUE(s.WaitForNoWindow("削除確認"));

    // A new folder named in its dialog, and a new name for the last file.
    s.Key("k");
    const std::string newFolder = "新規ディレクトリ作成";
    ASSERT_TRUE(s.WaitForWindow(newFolder));
    s.Key("ctrl+a");
    s.Type("made");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("left/made"); }, "the new folder"));
    ASSERT_TRUE(s.WaitForNoWindow(newFolder));
    ASSERT_TRUE(s.WaitUntilStill("W:\\left - zq/y"));
    s.Key("End");
    s.Key("F2");
    const std::string rename = "名前変更";
    ASSERT_TRUE(s.WaitForWindow(rename));
    s.Key("ctrl+a");
    s.Type("bee.txt");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("left/bee.txt"); }, "b.txt renamed"));
    EXPECT_FALSE(s.Exists("left/b.txt"));
    ASSERT_TRUE(s.WaitForNoWindow(rename));

    // A new tab shows a tab strip; closing it brings the window back as it
    // was. Without a window manager nobody hands the keyboard back to the
    // main window when a dialog closes, as a desktop does: it is taken here.
    ASSERT_TRUE(s.WaitForWindow("W:\\left - zq/y"));
    const ZQE2EImage oneTab = s.AboveBottom(s.Shot());
    s.Key("ctrl+t");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != oneTab; }, "the new tab"));
    s.Save(s.Shot(), "two-tabs");
    s.Key("ctrl+w");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) == oneTab; }, "the tab closed"));

    // Quit, answering the question.
    EXPECT_TRUE(s.Quit());
}

}  // namespace
