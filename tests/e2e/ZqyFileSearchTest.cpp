// The search command, tried as a user does: Ctrl+F in a folder starts the
// search program there, a pattern typed and Enter fill a file tray, and
// zqy's current pane shows the tray with the matches while the other pane
// is re-read. zqy runs on a private session bus of its own, where the
// search program finds it.

#include "tests/e2e/ZQE2ETest.h"
#include "tests/e2e/ZQPrivateBus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kDialog[] = "ファイル検索(COMアドイン対応版)";

/// The one tray (".FTR") under `folder`, as a host path; "" when none.
std::string FindTray(const std::string& folder)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.path().extension() == ".FTR" || entry.path().extension() == ".ftr")
            return entry.path().string();
    return std::string();
}

class ZqyFileSearchTest : public ZQE2ETest {};

TEST_F(ZqyFileSearchTest, CtrlFStartsTheSearchInThePanesFolderAndThePaneShowsTheTrayItFills)
{
    ZQE2ESession s({"start/alpha.txt", "start/beta.log", "start/sub/gamma.txt", "other/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("start"), "/D2=" + s.Host("other")}));
    if (s.Title() != s.PaneTitle("start"))
        s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("start")));

    s.Key("ctrl+f");
    ASSERT_TRUE(s.WaitForWindow(kDialog));
    s.Type("*.txt");
    s.Key("Return");

    // The tray goes to zqy's settings folder, as zqy told the search program.
    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty(); }, "the tray"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Title().find(".FTR - zq/y") != std::string::npos; }, "the tray in the pane"));
    ASSERT_TRUE(s.WaitFor(
        [&] {
            const std::string lines = s.ReadFile(tray);
            return lines.find("\\start\\alpha.txt\r\n") != std::string::npos &&
                   lines.find("\\start\\sub\\gamma.txt\r\n") != std::string::npos;
        },
        "both matches in the tray"));
    EXPECT_EQ(s.ReadFile(tray).find("beta.log"), std::string::npos);
    ASSERT_TRUE(s.WaitUntilStill(s.Title()));
    s.Save(s.Root(), "tray-after-search");

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow(kDialog));
}

}  // namespace
