// The search command, tried as a user does: Ctrl+F in a folder starts the
// search program there, a pattern typed and Enter fill a file tray, and
// zqy's current pane shows the tray with the matches while the other pane
// is re-read. zqy runs on a private session bus of its own, where the
// search program finds it.

#include "tests/e2e/ZQE2ETest.h"
#include "tests/e2e/ZQPrivateBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

/// How many lines the tray at host path `tray` holds.
long Lines(const std::string& tray)
{
    const std::string text = ZQE2ESession::ReadFile(tray);
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

class ZqyFileSearchTest : public ZQE2ETest {
protected:
    /// Ctrl+F in the first pane, on the work folder's `folder`.
    static bool OpenSearch(ZQE2ESession& s, const std::string& folder)
    {
        if (!s.Start({"/D1=" + s.Host(folder), "/D2=" + s.Host(folder)}))
            return false;
        s.Key("ctrl+f");
        return s.WaitForWindow(kDialog);
    }

    /// Waits until the tray at host path `tray` holds one line for each of
    /// `names`, each the full program path: `folder` joined with the name.
    static bool HoldsFullPaths(ZQE2ESession& s, const std::string& tray, const std::string& folder,
                               const std::vector<std::string>& names)
    {
        if (!s.WaitFor([&] { return Lines(tray) == static_cast<long>(names.size()); }, "the matches in the tray"))
            return false;
        const std::string lines = s.ReadFile(tray);
        for (const std::string& name : names)
            EXPECT_NE(lines.find(folder + "\\" + name + "\r\n"), std::string::npos) << lines;
        return true;
    }

    /// Pictures the screen once the dialog holds still, as `shot`, and
    /// closes the dialog.
    static bool SaveAndClose(ZQE2ESession& s, const std::string& shot)
    {
        if (!s.WaitUntilStill(kDialog))
            return false;
        s.Save(s.Root(), shot);
        s.Key("Escape");
        return s.WaitForNoWindow(kDialog);
    }

    static constexpr int kFolders = 100;
    static constexpr int kFiles = 1000;

    /// Fills the work folder's "many" with kFolders folders of kFiles
    /// ".txt" files each: a search long enough to be stopped.
    static void MakeManyFiles(ZQE2ESession& s)
    {
        for (int folder = 0; folder < kFolders; ++folder) {
            const fs::path path = fs::path(s.Host("many")) / ("d" + std::to_string(folder));
            fs::create_directory(path);
            for (int file = 0; file < kFiles; ++file)
                std::ofstream(path / ("f" + std::to_string(file) + ".txt"));
        }
    }

    /// Opens the search from the work folder's "start" on a private bus and
    /// searches `pattern` in `hostFolder`, typed as a host path.
    static bool SearchHostFolder(ZQE2ESession& s, ZQPrivateBus& bus, const std::string& pattern,
                                 const std::string& hostFolder)
    {
        if (!bus.WaitUntilListening() || !OpenSearch(s, "start"))
            return false;
        s.Type(pattern);
        s.Key("Tab");
        s.Key("ctrl+a");
        s.Type(hostFolder);
        s.Key("Return");
        return true;
    }
};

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

// A folder typed as a host path: the tray holds the program's paths, which
// zqy's pane shows as the files they are.
TEST_F(ZqyFileSearchTest, AFolderTypedAsAHostPathFillsATrayThePaneShows)
{
    ZQE2ESession s({"start/", "with space/a b.txt", "with space/c.txt", "with space/sub/d.txt", "with space/e.log"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(SearchHostFolder(s, bus, "*.txt", s.Host("with space")));

    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty(); }, "the tray"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Title().find(".FTR - zq/y") != std::string::npos; }, "the tray in the pane"));
    ASSERT_TRUE(HoldsFullPaths(s, tray, "W:\\with space", {"a b.txt", "c.txt", "sub\\d.txt"}));
    EXPECT_EQ(s.ReadFile(tray).find('/'), std::string::npos) << s.ReadFile(tray);
    ASSERT_TRUE(SaveAndClose(s, "tray-of-a-host-folder"));
}

// Escape during a long search asks whether to stop; while the question is
// open the search finds nothing more, and はい ends it there.
TEST_F(ZqyFileSearchTest, WhileTheAbortQuestionIsOpenTheSearchStandsStill)
{
    ZQE2ESession s({"start/", "many/"});
    MakeManyFiles(s);
    ZQPrivateBus bus(s);
    ASSERT_TRUE(SearchHostFolder(s, bus, "*.txt", s.Host("many")));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForWindow("ファイル検索"));

    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty(); }, "the tray"));
    // Longer than the search takes between two writes of the tray.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long asked = Lines(tray);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(Lines(tray), asked) << "the search went on behind the question";

    s.Key("y");
    ASSERT_TRUE(s.WaitForNoWindow("ファイル検索"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LT(Lines(tray), kFolders * kFiles) << "はい ended the search";
    s.Save(s.Root(), "search-stopped");
}

// Ctrl+F in a folder, and the folder box given a name relative to it, or
// emptied: the search walks that folder, and every line of the tray is a
// full path, which zqy's pane can show.
TEST_F(ZqyFileSearchTest, ARelativeOrEmptyFolderBoxFillsTheTrayWithFullPaths)
{
    ZQE2ESession s({"f/b2.txt", "f/other.log", "f/sub/s1.txt", "f/sub/s2.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(OpenSearch(s, "f"));
    s.Type("*.txt");
    s.Key("Tab");
    s.Key("ctrl+a");
    s.Type("sub");
    s.Key("Return");

    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty(); }, "the tray"));
    ASSERT_TRUE(HoldsFullPaths(s, tray, "W:\\f", {"sub\\s1.txt", "sub\\s2.txt"}));
    ASSERT_TRUE(s.WaitUntilStill(kDialog));

    // The folder box emptied: the folder the search started in.
    s.Key("alt+d");
    s.Key("ctrl+a");
    s.Key("BackSpace");
    s.Key("alt+f");
    s.Key("Return");
    ASSERT_TRUE(HoldsFullPaths(s, tray, "W:\\f", {"b2.txt", "sub\\s1.txt", "sub\\s2.txt"}));
    ASSERT_TRUE(SaveAndClose(s, "tray-of-the-start-folder"));
}

// はい to the question ends the search at once, whatever zqy is doing: with
// zqy too busy to answer (here it is stopped) the dialog is done with the
// search, and Escape closes it. Where the walk stops is judged above: here
// it may well have found everything before the first matches were written.
TEST_F(ZqyFileSearchTest, AnAbortedSearchIsDoneWithoutWaitingForZqy)
{
    ZQE2ESession s({"start/", "many/"});
    MakeManyFiles(s);
    ZQPrivateBus bus(s);
    ASSERT_TRUE(SearchHostFolder(s, bus, "*.txt", s.Host("many")));
    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty() && Lines(tray) > 0; }, "the first matches"));

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForWindow("ファイル検索"));
    ASSERT_EQ(::kill(s.ProgramId(), SIGSTOP), 0);
    s.Key("y");
    const bool asked = s.WaitForNoWindow("ファイル検索");
    s.Key("Escape");
    const bool closed = asked && s.WaitForNoWindow(kDialog);
    ASSERT_EQ(::kill(s.ProgramId(), SIGCONT), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(closed) << "the dialog waited for zqy";
}

// A search with "*" finds what the folder holds, never its "." and "..":
// all found items marked and put in the trash take what was found, and the
// searched folder and the folder that holds it stay with their other files.
TEST_F(ZqyFileSearchTest, TrashingEverythingASearchFoundLeavesTheSearchedFolderAndItsParent)
{
    ZQE2ESession s({"start/", "w/beside.txt", "w/dtest/a.txt", "w/dtest/b.log"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(SearchHostFolder(s, bus, "*", s.Host("w/dtest")));
    std::string tray;
    ASSERT_TRUE(s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty(); }, "the tray"));
    ASSERT_TRUE(s.WaitFor(
        [&] {
            const std::string lines = s.ReadFile(tray);
            return lines.find("W:\\w\\dtest\\a.txt\r\n") != std::string::npos &&
                   lines.find("W:\\w\\dtest\\b.log\r\n") != std::string::npos;
        },
        "both files in the tray"));
    ASSERT_TRUE(SaveAndClose(s, "found-everything"));
    EXPECT_EQ(Lines(tray), 2) << s.ReadFile(tray);

    ASSERT_TRUE(s.WaitFor([&] { return s.Title().find(".FTR - zq/y") != std::string::npos; }, "the tray in the pane"));
    ASSERT_TRUE(s.WaitUntilStill(s.Title()));
    const ZQE2EImage unmarked = s.AboveBottom(s.Shot());
    s.Key("ctrl+a");
    ASSERT_TRUE(s.WaitFor([&] { return s.AboveBottom(s.Shot()) != unmarked; }, "everything found marked"));
    s.Key("Delete");
    ASSERT_TRUE(s.WaitForWindow("ごみ箱削除"));
    s.Key("alt+n");
    ASSERT_TRUE(s.WaitForWindow("ごみ箱削除確認"));
    s.Key("alt+y");
    // A folder among the marked items would be asked about: answered as
    // the user who trusts the search would.
    ASSERT_TRUE(s.WaitFor(
        [&] {
            if (s.TitleStartingWith("ディレクトリの削除") != "")
                s.Key("alt+y");
            return !s.Exists("w/dtest/a.txt") && !s.Exists("w/dtest/b.log");
        },
        "the found files in the trash"));
    EXPECT_EQ(s.TrashedCount("a.txt"), 1);
    EXPECT_TRUE(s.Exists("w/dtest"));
    EXPECT_TRUE(s.Exists("w/beside.txt"));
    EXPECT_EQ(s.TrashedCount("dtest"), 0);
    EXPECT_EQ(s.TrashedCount("w"), 0);
}

// zqy too busy to answer (here it is stopped) right after it started the
// search program: the search starts at once, fills the tray, and the
// dialog closes on Escape, without waiting for zqy.
TEST_F(ZqyFileSearchTest, ASearchNeverWaitsForZqy)
{
    ZQE2ESession s({"start/", "found/a.txt", "found/b.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(OpenSearch(s, "start"));
    ASSERT_EQ(::kill(s.ProgramId(), SIGSTOP), 0);
    const auto started = std::chrono::steady_clock::now();
    s.Type("*.txt");
    s.Key("Tab");
    s.Key("ctrl+a");
    s.Type(s.Host("found"));
    s.Key("Return");
    std::string tray;
    const bool filled =
        s.WaitFor([&] { return !(tray = FindTray(s.Home())).empty() && Lines(tray) == 2; }, "the tray filled");
    const bool still = filled && s.WaitUntilStill(kDialog);
    s.Key("Escape");
    const bool closed = still && s.WaitForNoWindow(kDialog);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(::kill(s.ProgramId(), SIGCONT), 0);
    EXPECT_TRUE(filled);
    EXPECT_TRUE(closed) << "the dialog waited for zqy";
    EXPECT_LT(took, std::chrono::seconds(15));
}

}  // namespace
