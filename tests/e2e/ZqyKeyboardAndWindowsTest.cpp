// Where the keyboard goes and where windows open, in a real window. Under
// a bare X server (no window manager) the main window answers Alt+1 at
// start and again once a dialog has closed. The run prompt offers its
// command line with the caret at its end, so typing adds arguments; its
// file dialog is Qt's own, speaking Japanese (the folder it makes is named
// in Japanese). The wait dialog of an external viewer sees Shift held
// while the viewer has the keyboard, and ends it. Under a window manager
// the text viewer opens with its title bar on the screen.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

class ZqyKeyboardAndWindowsTest : public ZQE2ETest {
protected:
    /// An executable sh script at `path`.
    static void WriteScript(const std::string& path, const std::string& body)
    {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }

    /// Alt+1, the first pane's path box, then `folder` typed and Enter: the
    /// title names the folder once the keys reached the main window.
    static bool GoTo(ZQE2ESession& s, const std::string& folder)
    {
        return s.OpenInFirstPane(s.Host(folder), "W:\\" + folder + " - zq/y");
    }

    /// The lines of `xwininfo -root -tree` that name a window whose title
    /// starts with `prefix`: the first such window's id, or "".
    static std::string WindowIdStartingWith(ZQE2ESession& s, const std::string& prefix)
    {
        const std::optional<std::string> tree = s.Output({"xwininfo", "-root", "-tree"});
        if (!tree)
            return {};
        std::istringstream lines(*tree);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t quote = line.find(" \"" + prefix);
            if (quote == std::string::npos)
                continue;
            std::istringstream words(line);
            std::string id;
            words >> id;
            return id;
        }
        return {};
    }

    /// The number after `label` in `text`; nullopt when it is not there.
    static std::optional<int> NumberAfter(const std::string& text, const std::string& label)
    {
        const std::size_t at = text.find(label);
        if (at == std::string::npos)
            return std::nullopt;
        return std::stoi(text.substr(at + label.size()));
    }
};

TEST_F(ZqyKeyboardAndWindowsTest, WithoutAWindowManagerTheMainWindowTakesTheKeyboard)
{
    ZQE2ESession s({"a/", "a/note.txt", "b/"});
    s.LeaveKeyboardToProgram();
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("a"), "/D2=" + s.Host("a")}));
    // No click: the first keys already reach the path box.
    ASSERT_TRUE(GoTo(s, "b"));

    // A dialog has the keyboard while it shows, and gives it back.
    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("ファイル名を指定して実行"));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("ファイル名を指定して実行"));
    ASSERT_TRUE(GoTo(s, "a"));
}

TEST_F(ZqyKeyboardAndWindowsTest, TheRunPromptKeepsItsCommandLineAndItsFileDialogSpeaksJapanese)
{
    ZQE2ESession s({"bin/"});
    const std::string log = s.Host("run.log");
    WriteScript(s.Host("bin/tool.sh"), "printf '%s\\n' \"$*\" > '" + log + "'\n");
    ASSERT_TRUE(s.StartInBothPanes("bin"));

    // The offered command line is the cursor's program and a blank, the
    // caret after it: what is typed becomes its arguments.
    s.Key("End");
    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("ファイル名を指定して実行"));
    s.Type("typed");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::ReadFile(log) == "typed\n"; }, "the program run with the typed argument"))
        << ZQE2ESession::ReadFile(log);

    // Its file dialog makes a new folder from its list's context menu: the
    // folder is named in Japanese, as Qt's translations say.
    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("ファイル名を指定して実行"));
    s.Key("alt+r");
    ASSERT_TRUE(s.WaitForWindow("実行するプログラムの指定"));
    s.Save(s.ShotOf("実行するプログラムの指定"), "file-dialog");
    s.Key("shift+Tab");
    s.Key("Menu");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("n");
    EXPECT_TRUE(s.WaitFor([&] { return s.Exists("bin/新しいフォルダ"); }, "the new folder"));
    EXPECT_FALSE(s.Exists("bin/New Folder"));
    // The new folder's name is open for editing once the folder is there:
    // its editor takes the first Escape, the dialog the second. The menu
    // holds the keyboard until it has gone.
    ASSERT_TRUE(s.WaitForNoPopup());
    ASSERT_TRUE(s.WaitUntilStill("実行するプログラムの指定"));
    s.Key("Escape");
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("実行するプログラムの指定"));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("ファイル名を指定して実行"));
}

TEST_F(ZqyKeyboardAndWindowsTest, ShiftHeldOverTheViewerEndsItThroughTheWaitDialog)
{
    if (!OnPath("xmessage"))
        GTEST_SKIP() << "no xmessage to stand for an external viewer";
    ZQE2ESession s({"docs/", "docs/note.txt"});
    // The extension's own viewer, held by the wait dialog.
    s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Extension\\txt]\n"
                     "\"SelectViewer\"=dword:00000002\n"
                     "\"Viewer\"=\"xmessage\"\n"
                     "\"ViewerOpt\"=\"\"\n"
                     "\"KillByShift\"=dword:00000001\n"
                     "\"SelectEditor\"=dword:00000001\n");
    ASSERT_TRUE(s.StartInBothPanes("docs"));
    s.Key("End");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForWindow("簡易ビューワ"));
    // The viewer has the keyboard when Shift goes down.
    ASSERT_TRUE(s.WaitForWindow("xmessage"));
    s.HoldKey("Shift_L", true);
    const bool ended = s.WaitForNoWindow("簡易ビューワ") && s.WaitForNoWindow("xmessage");
    s.HoldKey("Shift_L", false);
    EXPECT_TRUE(ended);
}

TEST_F(ZqyKeyboardAndWindowsTest, UnderAWindowManagerTheViewerShowsItsTitleBar)
{
    if (!OnPath("openbox"))
        GTEST_SKIP() << "no openbox to manage the windows";
    ZQE2ESession s({"docs/", "docs/note.txt"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("docs"), "/D2=" + s.Host("docs")}));
    // A fresh home: the viewer has no saved place yet.
    ASSERT_TRUE(s.Run({"sh", "-c", "openbox >/dev/null 2>&1 &"}));
    // Keys wait until openbox has framed the main window: while it takes
    // windows over, it moves the keyboard as it sees fit.
    ASSERT_TRUE(s.WaitFor(
        [&] {
            const std::string main = WindowIdStartingWith(s, "W:\\docs - zq/y");
            const std::optional<std::string> extents =
                main.empty() ? std::nullopt : s.Output({"xprop", "-id", main, "_NET_FRAME_EXTENTS"});
            return extents && extents->find("= ") != std::string::npos;
        },
        "openbox framing the main window"));
    // A click in the list gives the window the keyboard, as under any
    // window manager that focuses on a click.
    s.Click(300, 400, 1);
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
    s.Key("End");
    s.Key("v");

    // The viewer's window inside its frame, and the frame's top border.
    std::optional<int> top;
    std::optional<int> titleBar;
    ASSERT_TRUE(s.WaitFor(
        [&] {
            const std::string id = WindowIdStartingWith(s, "note.txt - ");
            if (id.empty())
                return false;
            const std::optional<std::string> info = s.Output({"xwininfo", "-id", id});
            const std::optional<std::string> extents = s.Output({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
            // openbox shows the window only once it has framed and placed
            // it; before, it may have named the frame's extents already.
            if (!info || !extents || info->find("Map State: IsViewable") == std::string::npos)
                return false;
            top = NumberAfter(*info, "Absolute upper-left Y:");
            const std::size_t equals = extents->find("= ");
            if (equals == std::string::npos)
                return false;
            // left, right, top, bottom
            std::istringstream values(extents->substr(equals + 2));
            std::string left, right, upper;
            std::getline(values, left, ',');
            std::getline(values, right, ',');
            std::getline(values, upper, ',');
            titleBar = std::stoi(upper);
            return top && *titleBar > 0;
        },
        "the framed viewer"));
    s.Save(s.Root(), "viewer-under-openbox");
    EXPECT_GE(*top - *titleBar, 0) << "the window at " << *top << " under a title bar of " << *titleBar;
}

}  // namespace
