// What a user does with the clipboard, the context menus and shortcuts, in
// a real window: copy marked files and paste them into the other folder;
// paste what another program put on the clipboard (a cut moves); open a
// file with an application from the context menu opened by the right
// button, and open and close the menu with the menu key; make a shortcut
// to a folder and go into the folder through it.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ZqyShellTest : public ZQE2ETest {
protected:
    /// Makes the pane showing `folder` the active one: its path is the title.
    static bool ActivatePaneOf(ZQE2ESession& s, const std::string& folder)
    {
        // Each Tab changes the title to the other pane's folder once it is
        // handled; a second Tab is sent only after the first one was.
        const std::string suffix = " - zq/y";
        const std::string title = folder + suffix;
        const std::string before = s.Title();
        s.Key("Tab");
        const auto moved = [&] { return s.Title() != before && s.Title().size() > suffix.size(); };
        if (!s.WaitFor(moved, "a pane active"))
            return false;
        if (s.Title() != title)
            s.Key("Tab");
        return s.WaitForTitle(title);
    }

    static bool HaveXclip() { return fs::exists("/usr/bin/xclip"); }

    /// The address another program gives a file of the work folder.
    static std::string Uri(const ZQE2ESession& s, const std::string& relative)
    {
        std::string uri = "file://";
        for (const char c : s.Host(relative)) {
            if (c == ' ')
                uri += "%20";
            else
                uri += c;
        }
        return uri;
    }

    /// Puts `text` on the clipboard as `type`, as another program does.
    static bool OfferOnClipboard(ZQE2ESession& s, const std::string& type, const std::string& text)
    {
        const std::string file = s.Home() + "/clipboard.txt";
        std::ofstream(file) << text;
        if (!s.Run({"xclip", "-selection", "clipboard", "-t", type, "-i", file}))
            return false;
        // xclip's first process ends before the one it leaves behind has
        // told the server it owns the clipboard: a key pressed at once
        // could reach zqy while the old owner still answers.
        return s.WaitFor(
            [&] {
                const auto targets = s.Output({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
                return targets && targets->find(type) != std::string::npos;
            },
            "the clipboard offering " + type);
    }

    /// Rows of one group of changes lie at most this far apart.
    static constexpr int kLineGap = 8;

    /// A row of the active pane's cursor line: of the rows of the
    /// left pane that change when the cursor steps down and back up, the
    /// upper half of the lowest group.
    static int CursorRow(ZQE2ESession& s)
    {
        const auto pane = [&] {
            const ZQE2EImage shot = s.Shot();
            return shot.Crop(0, 0, shot.width / 2, shot.height - 60);
        };
        // Each picture is taken once the window holds still, so that no
        // key pressed before, and no part of a step's drawing, is taken
        // for the step itself.
        const std::string title = s.Title();
        EXPECT_TRUE(s.WaitUntilStill(title));
        const ZQE2EImage start = pane();
        s.Key("Down");
        EXPECT_TRUE(s.WaitFor([&] { return pane() != start; }, "the cursor moved"));
        EXPECT_TRUE(s.WaitUntilStill(title));
        const ZQE2EImage below = pane();
        s.Key("Up");
        EXPECT_TRUE(s.WaitFor([&] { return pane() != below; }, "the cursor back"));
        EXPECT_TRUE(s.WaitUntilStill(title));
        const ZQE2EImage back = pane();
        // The changed rows fall in two groups: the information view's (it
        // shows the cursor item) and, lowest, the two lines the cursor
        // stood on, whose upper half is the cursor line.
        int first = -1;
        int last = -1;
        for (int y = 0; y < back.height; ++y) {
            if (back.Crop(0, y, back.width, 1) == below.Crop(0, y, below.width, 1))
                continue;
            if (first < 0 || y - last > kLineGap)
                first = y;
            last = y;
        }
        return first < 0 ? -1 : first + (last - first) / 4;
    }

    /// Presses `key` and waits until the screen shows what it did.
    static bool KeyChangesScreen(ZQE2ESession& s, const std::string& key)
    {
        const ZQE2EImage before = s.Root();
        s.Key(key);
        return s.WaitFor([&] { return s.Root() != before; }, "the screen after " + key);
    }
};

TEST_F(ZqyShellTest, MarkedFilesCopiedToTheClipboardArePastedIntoTheOtherFolder)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to read the clipboard with";
    ZQE2ESession s({"left/a b.txt", "left/c.txt", "left/d.txt", "right/"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(ActivatePaneOf(s, "W:\\left"));

    // "..", then the files: mark the first two and copy them.
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "marks shown"));
    s.Key("ctrl+c");
    // Other programs read the copied files from the clipboard.
    std::optional<std::string> offered;
    ASSERT_TRUE(s.WaitFor(
        [&] {
            offered = s.Output({"xclip", "-o", "-selection", "clipboard", "-t", "text/uri-list"});
            return offered && offered->find(Uri(s, "left/c.txt")) != std::string::npos;
        },
        "the clipboard's file list"));
    EXPECT_NE(offered->find(Uri(s, "left/a b.txt")), std::string::npos);
    EXPECT_EQ(offered->find(Uri(s, "left/d.txt")), std::string::npos);

    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("ctrl+v");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("right/a b.txt") && s.Exists("right/c.txt"); }, "the pasted files"));
    EXPECT_FALSE(s.Exists("right/d.txt"));
    EXPECT_TRUE(s.Exists("left/a b.txt")) << "copied, not moved";
}

TEST_F(ZqyShellTest, AFileListFromAnotherProgramIsPastedAndACutMoves)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to put a list on the clipboard with";
    ZQE2ESession s({"left/a b.txt", "left/c.txt", "right/"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(ActivatePaneOf(s, "W:\\right"));

    ASSERT_TRUE(OfferOnClipboard(s, "text/uri-list", Uri(s, "left/a b.txt") + "\r\n"));
    s.Key("ctrl+v");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("right/a b.txt"); }, "the file of the URI list"));
    EXPECT_TRUE(s.Exists("left/a b.txt")) << "a list that says nothing copies";

    ASSERT_TRUE(OfferOnClipboard(s, "x-special/gnome-copied-files", "cut\n" + Uri(s, "left/c.txt")));
    s.Key("ctrl+v");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("right/c.txt") && !s.Exists("left/c.txt"); }, "the cut file moved"));
}

TEST_F(ZqyShellTest, TheContextMenuOpensAFileWithAnApplicationAndTheMenuKeyOpensItToo)
{
    ZQE2ESession s({"left/a b.txt", "left/c.txt", "right/"});
    // An application for text files, which notes what it was given.
    const std::string recorder = s.Home() + "/recorder.sh";
    const std::string opened = s.Home() + "/opened.txt";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened << ".part'\nmv '" << opened
                            << ".part' '" << opened << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    fs::create_directories(s.Home() + "/.local/share/applications");
    std::ofstream(s.Home() + "/.local/share/applications/recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nName[ja]=記録係\nExec=" << recorder
        << " %f\nMimeType=text/plain;\n";
    std::ofstream(s.Home() + "/.config/mimeapps.list") << "[Default Applications]\ntext/plain=recorder.desktop\n";
    // The home has a drive of its own, as every folder has on a desktop.
    s.SetEnvironment("ZQY_DRIVES", "W=" + s.Host() + ";H=" + s.Home());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(ActivatePaneOf(s, "W:\\left"));

    // The right button on "a b.txt": its menu's first item is the desktop's
    // submenu, whose first item opens the file with its application.
    ASSERT_TRUE(KeyChangesScreen(s, "Down"));
    const int row = CursorRow(s);
    ASSERT_GT(row, 0);
    s.Click(150, row, 3);
    ASSERT_TRUE(s.WaitForPopup());
    ASSERT_TRUE(KeyChangesScreen(s, "Down"));
    ASSERT_TRUE(KeyChangesScreen(s, "Right"));
    s.Save(s.Root(), "open-with");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return fs::exists(opened); }, "the application started"));
    EXPECT_EQ(s.ReadFile(opened), s.Host("left/a b.txt") + "\n");
    ASSERT_TRUE(s.WaitForNoPopup());

    // The menu key opens the menu of the cursor item; Escape closes it.
    s.Key("Menu");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoPopup());
}

TEST_F(ZqyShellTest, AShortcutToAFolderIsMadeAndLeadsIntoIt)
{
    ZQE2ESession s({"left/sub/", "left/sub/inner.txt", "left/a.txt", "right/"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(ActivatePaneOf(s, "W:\\left"));

    // "..", "sub", "a.txt": the shortcut goes beside the folder.
    s.Key("Down");
    s.Key("l");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("left/sub.lnk"); }, "the shortcut"));
    const ZQE2EImage before = s.Shot();
    s.Key("F5");
    s.Key("End");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the shortcut listed"));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle("W:\\left\\sub - zq/y"));
}

}  // namespace
