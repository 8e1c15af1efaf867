// What the program remembers from one start to the next, tried as a user
// does in a real window: the tabs of a pane and where each stood in its
// history, a jump directory registered in its dialog and reached by its
// key, and a command line run from the execution history.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZqySettingsTest : public ZQE2ETest {
protected:
    /// Opens the work folder's `relative` in the first pane by typing its
    /// host path into the pane's path box.
    static bool OpenTyped(ZQE2ESession& s, const std::string& relative)
    {
        return s.OpenInFirstPane(s.Host(relative), s.PaneTitle(relative));
    }

    /// A file of the settings folder (the documents folder's "zqy").
    static std::string Settings(const ZQE2ESession& s, const std::string& name)
    {
        return s.Home() + "/Documents/zqy/" + name;
    }

    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ZqySettingsTest, ThreeTabsAndTheirHistoriesComeBackAfterARestart)
{
    ZQE2ESession s({"one/", "two/", "three/", "three/inner/"});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(OpenTyped(s, "one"));
    for (const char* folder : {"two", "three"}) {
        const ZQE2EImage before = s.AboveBottom(s.Shot());
        s.Key("ctrl+t");
        ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != before; }, "the new tab"));
        ASSERT_TRUE(OpenTyped(s, folder));
    }

    // Into a folder, back, forward, and back again: the tab now has a
    // folder ahead of it.
    ASSERT_TRUE(OpenTyped(s, "three/inner"));
    s.Key("alt+Left");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three")));
    s.Key("alt+Right");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three/inner")));
    s.Key("alt+Left");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three")));
    ASSERT_TRUE(s.Quit());
    EXPECT_NE(s.ReadFile(Settings(s, "history_dir.xml")).find("three\\inner"), std::string::npos);
    EXPECT_TRUE(fs::exists(Settings(s, "tab_info.xml")));

    // Started again, the pane shows the tab that was active, where it
    // stood; forward still leads on, and the other tabs are there.
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three")));
    s.Key("alt+Right");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three/inner")));
    s.Key("alt+Left");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("three")));
    s.Key("ctrl+Prior");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("two")));
    s.Key("ctrl+Prior");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("one")));
    s.Save(s.Shot(), "tabs-after-restart");
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqySettingsTest, AJumpDirectoryIsRegisteredAndReachedByItsKey)
{
    ZQE2ESession s({"home/", "elsewhere/"});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(OpenTyped(s, "home"));

    // The jump dialog's edit button proposes the pane's folder for the
    // first key (C1); OK registers it, and closing saves it.
    s.Key("j");
    ASSERT_TRUE(s.WaitForWindow("ジャンプディレクトリ"));
    s.Key("alt+r");
    ASSERT_TRUE(s.WaitForWindow("ディレクトリ登録"));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("ディレクトリ登録"));
    // The jump dialog has the keyboard again.
    ASSERT_TRUE(s.WaitForWindow("ジャンプディレクトリ"));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("ジャンプディレクトリ"));
    const std::string saved = s.ReadFile(Settings(s, "jump_dir.xml"));
    EXPECT_NE(saved.find("key=\"C1\" title=\"home\" dest=\"W:\\home\""), std::string::npos) << saved;

    // Ctrl+1 is the key of C1; the dialog's own key 1 leads there too.
    ASSERT_TRUE(OpenTyped(s, "elsewhere"));
    s.Key("ctrl+1");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("home")));
    ASSERT_TRUE(OpenTyped(s, "elsewhere"));
    s.Key("j");
    ASSERT_TRUE(s.WaitForWindow("ジャンプディレクトリ"));
    s.Key("1");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("home")));
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqySettingsTest, ACommandLineRunFromTheHistoryIsRememberedAcrossARestart)
{
    ZQE2ESession s({"project/"});
    // A line remembered from an earlier session.
    fs::create_directories(Settings(s, ""));
    std::ofstream(Settings(s, "history_exec.xml"))
        << "<history><page no=\"1\"><item cmd=\"true --remembered\" dir=\"W:\\project\"/></page></history>";

    // Run it again from the execution history: it goes first in the list.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(s.Start());
        s.Key("alt+x");
        ASSERT_TRUE(s.WaitForPopup());
        s.Key("e");
        ASSERT_TRUE(s.WaitForWindow("実行ヒストリ"));
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("実行ヒストリ"));
        ASSERT_TRUE(s.Quit());
        // Each start read what the one before saved.
        const std::string saved = s.ReadFile(Settings(s, "history_exec.xml"));
        EXPECT_EQ(Count(saved, "cmd=\"true --remembered\""), run + 1) << saved;
    }
}

}  // namespace
