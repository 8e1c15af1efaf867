// A script steers the running zqy over its session bus while a user works
// in the window: gdbus changes a pane's folder and reads the items the user
// marked, Japanese names intact, and gdbus monitor hears the folder changes
// made with the keys, the progress of a copy and the program's exit. The
// program runs on a private bus of its own.

#include "tests/e2e/ZQE2ETest.h"
#include "tests/e2e/ZQPrivateBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>

namespace {

constexpr char kService[] = "vmr.zqy.Quillzap";

class ZqyAutomationTest : public ZQE2ETest {
protected:
    /// What `method` of `object`'s interface answers, as gdbus prints it;
    /// nullopt when the call failed.
    static std::optional<std::string> Call(ZQE2ESession& s, const std::string& object, const std::string& method,
                                           const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> argv = {"gdbus",         "call",    "--session",
                                         "--dest",        kService,  "--object-path",
                                         "/" + object,    "--method", std::string(kService) + ".I" + object + "." + method};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return s.Output(argv);
    }

    /// A string argument as gdbus reads it.
    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
    /// A path in the program's form as gdbus reads it: its backslashes
    /// escaped.
    static std::string QuotedPath(const std::string& path)
    {
        std::string escaped;
        for (const char c : path)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return Quoted(escaped);
    }

    /// What gdbus says to a call that waits at most `timeout` seconds,
    /// answer or error alike ("Error: GDBus.Error:<name>: <message>").
    static std::string Answer(ZQE2ESession& s, int timeout, const std::string& object, const std::string& method,
                              const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {"sh",
                                         "-c",
                                         "\"$@\" 2>&1; exit 0",
                                         "sh",
                                         "gdbus",
                                         "call",
                                         "--session",
                                         "--timeout",
                                         std::to_string(timeout),
                                         "--dest",
                                         kService,
                                         "--object-path",
                                         "/" + object,
                                         "--method",
                                         std::string(kService) + ".I" + object + "." + method};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return s.Output(argv).value_or("no answer");
    }

    /// The first number of what gdbus printed; -1 when there is none.
    static int FirstNumber(const std::optional<std::string>& printed)
    {
        int number = -1;
        return printed && std::sscanf(printed->c_str(), "(%d", &number) == 1 ? number : -1;
    }

    /// Starts dbus-monitor on the session's private bus, also while no
    /// program runs, for the signals of `interface`, writing what it hears
    /// to `file` and its process id to `pidFile`. True once it listens.
    static bool Monitor(const ZQE2ESession& s, const std::string& interface, const std::string& file,
                        const std::string& pidFile)
    {
        const std::string rule = "type='signal',interface='" + interface + "'";
        const std::string command = "timeout 600 dbus-monitor --address 'unix:path=" + s.Home() + "/bus' \"" + rule +
                                    "\" > '" + file + "' 2>&1 & echo $! > '" + pidFile + "'";
        if (std::system(command.c_str()) != 0)
            return false;
        // A monitor first hears itself get its name and give it up.
        const auto deadline = std::chrono::steady_clock::now() + ZQE2ESession::kDeadline;
        while (ZQE2ESession::ReadFile(file).find("NameLost") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    /// The folder changes a monitor hears, written to a file of the
    /// session's home, from Listen on.
    class FolderChangesHeard {
    public:
        explicit FolderChangesHeard(const ZQE2ESession& s)
            : m_session(s), m_file(s.Home() + "/heard.txt"), m_pid(s.Home() + "/monitor.pid")
        {
        }
        bool Listen() { return Monitor(m_session, std::string(kService) + "._IZQListModelEvents", m_file, m_pid); }
        std::string Text() const { return ZQE2ESession::ReadFile(m_file); }
        bool Stop() const { return std::system(("kill $(cat '" + m_pid + "')").c_str()) == 0; }

    private:
        const ZQE2ESession& m_session;
        std::string m_file;
        std::string m_pid;
    };

    /// How often `text` occurs in `heard`.
    static int Count(const std::string& heard, const std::string& text)
    {
        int count = 0;
        for (std::size_t at = heard.find(text); at != std::string::npos; at = heard.find(text, at + text.size()))
            ++count;
        return count;
    }
};

TEST_F(ZqyAutomationTest, AScriptSteersThePanesReadsMarksAndHearsTheProgramsEvents)
{
    ZQE2ESession s({"日本語/", "日本語/sub/", "日本語/ファイル一.txt", "日本語/ファイル二.txt", "right/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    ASSERT_TRUE(s.Start({"/D2=" + s.Host("right")}));
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));

    // The monitor listens from here on; it says so once it follows the
    // program's name.
    const std::string monitorFile = s.Home() + "/monitor.txt";
    const std::string monitorPid = s.Home() + "/monitor.pid";
    ASSERT_TRUE(s.Run({"sh", "-c",
                       "timeout 600 gdbus monitor --session --dest " + std::string(kService) + " > '" + monitorFile +
                           "' 2>&1 & echo $! > '" + monitorPid + "'"}));
    const auto heard = [&](const std::string& text) { return s.ReadFile(monitorFile).find(text) != std::string::npos; };
    ASSERT_TRUE(s.WaitFor([&] { return heard("is owned by"); }, "the monitor following zqy"));

    // The second pane is the active one. A script sends the first pane to
    // a folder given as a host path and makes it the active one; the pane
    // shows it, and reading it back gives the program's own path.
    ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentDirOf", {"0", Quoted(s.Host("日本語"))}));
    ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentPane", {"0"}));
    ASSERT_TRUE(s.WaitForTitle("W:\\日本語 - zq/y"));
    EXPECT_EQ(Call(s, "ZQListModel", "get_CurrentDirOf", {"0"}), "('W:\\\\日本語',)\n");

    // Into "sub" and out again with the keys: the monitor hears both.
    s.Key("Down");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle("W:\\日本語\\sub - zq/y"));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle("W:\\日本語 - zq/y"));
    EXPECT_TRUE(s.WaitFor([&] { return heard("OnDirectoryChanged ('W:\\\\日本語\\\\sub', 0)"); }, "the change heard"));

    // The user marks both files; the script reads them back.
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    const std::string marked = "(['W:\\\\日本語\\\\ファイル一.txt', 'W:\\\\日本語\\\\ファイル二.txt'],)\n";
    EXPECT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "GetSelectedItems") == marked; }, "the marks read"));

    // Copied to the other pane: the command's progress is heard.
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("right/ファイル一.txt") && s.Exists("right/ファイル二.txt"); },
                          "the copies"));
    EXPECT_TRUE(s.WaitFor([&] { return heard("._IZQCommandEvents.GotEvent ("); }, "the copy's progress heard"));

    // The user quits; the monitor hears the exit.
    ASSERT_TRUE(s.Quit());
    EXPECT_TRUE(s.WaitFor([&] { return heard("._IZQControlEvents.OnZQExit ()"); }, "the exit heard"));
    s.Run({"sh", "-c", "kill $(cat '" + monitorPid + "')"});
}

// Starting the program tells scripts of no folder change: a monitor that
// listens from before the start hears nothing until the window holds
// still, with a fresh home and with folders restored from the last run.
// The first change it hears is the one a script then asks for.
TEST_F(ZqyAutomationTest, AStartTellsScriptsOfNoFolderChange)
{
    ZQE2ESession s({"work/", "work/sub/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    FolderChangesHeard changes(s);
    const auto heard = [&] { return changes.Text(); };
    for (const char* start : {"fresh", "restored"}) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(changes.Listen());
        ASSERT_TRUE(s.Start());
        ASSERT_TRUE(s.WaitUntilStill(s.Title()));
        ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));
        const std::string pane = std::to_string(FirstNumber(Call(s, "ZQListModel", "get_CurrentPane")));
        // A folder the pane does not show: the last run may have left it
        // in "sub".
        const bool inSub = Call(s, "ZQListModel", "get_CurrentDirOf", {pane}) == "('W:\\\\work\\\\sub',)\n";
        const std::string folder = inSub ? "work" : "work/sub";
        ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentDirOf", {pane, Quoted(s.Host(folder))}));
        // The program tells its changes in order: what it told at start
        // would come before this one.
        const std::string told = inSub ? "string \"W:\\work\"" : "string \"W:\\work\\sub\"";
        ASSERT_TRUE(s.WaitFor([&] { return heard().find(told) != std::string::npos; }, "the script's change heard"));
        EXPECT_EQ(Count(heard(), "member=OnDirectoryChanged"), 1) << heard();
        ASSERT_TRUE(s.Quit());
        EXPECT_TRUE(changes.Stop());
    }
}

// A drive named without its root goes to the root, and the pane's title
// and the script's answer name it with the root's backslash.
TEST_F(ZqyAutomationTest, ADriveGivenWithoutItsRootIsNamedAsItsRoot)
{
    ZQE2ESession s({"left/", "right/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    ASSERT_TRUE(StartOnLeftAndRight(s));
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));
    ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentDirOf", {"0", Quoted("W:")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\ - zq/y"));
    EXPECT_EQ(Call(s, "ZQListModel", "get_CurrentDirOf", {"0"}), "('W:\\\\',)\n");
    ASSERT_TRUE(s.Quit());
}

// A script's folder is the one its path names: ".." climbs and "." stays,
// in the program's form as in the host's. A folder that is not there, and
// a path longer than the system takes, fail the call and the pane stays.
// A long path of climbs is answered at once.
TEST_F(ZqyAutomationTest, AScriptsFolderIsTheOneItsPathNamesOrTheCallFails)
{
    ZQE2ESession s({"stress/a/", "stress/b/", "stress/note.txt", "right/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("stress"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));
    const auto shows = [&](const std::string& folder) {
        const std::string printed = "(" + QuotedPath(folder) + ",)\n";
        return s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentDirOf", {"0"}) == printed; },
                         "pane 0 in " + folder);
    };
    std::string climbs = "W:\\stress\\a";
    for (int i = 0; i < 30000; ++i)
        climbs += "\\..";
    const std::pair<std::string, std::string> taken[] = {
        {QuotedPath("W:\\stress\\a\\..\\b"), "W:\\stress\\b"},
        {QuotedPath("W:\\stress\\b\\..\\a\\."), "W:\\stress\\a"},
        {QuotedPath("w:\\stress\\.."), "W:\\"},
        {Quoted(s.Host("stress/a/../b/.")), "W:\\stress\\b"},
        {QuotedPath(climbs), "W:\\"},
    };
    for (const auto& [argument, folder] : taken) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Answer(s, 20, "ZQListModel", "put_CurrentDirOf", {"0", argument}), "()\n");
        ASSERT_TRUE(shows(folder));
    }
    const std::pair<std::string, std::string> refused[] = {
        {QuotedPath("W:\\stress\\gone"),
         "org.freedesktop.DBus.Error.FileNotFound: 指定されたディレクトリは存在しません"},
        {QuotedPath("W:\\stress\\a\\gone\\"), "org.freedesktop.DBus.Error.FileNotFound"},
        {QuotedPath("W:\\stress\\note.txt"), "org.freedesktop.DBus.Error.FileNotFound"},
        {QuotedPath("W:\\stress\\" + std::string(300, 'x')),
         "org.freedesktop.DBus.Error.InvalidArgs: パスが長すぎます"},
    };
    for (const auto& [argument, error] : refused) {
        SCOPED_TRACE(argument.substr(0, 40));
        const std::string answer = Answer(s, 20, "ZQListModel", "put_CurrentDirOf", {"0", argument});
        EXPECT_NE(answer.find(error), std::string::npos) << answer;
        ASSERT_TRUE(s.WaitUntilStill(s.Title()));
        EXPECT_TRUE(shows("W:\\"));
    }
    ASSERT_TRUE(s.Quit());
}

// A wallpaper is read only when it is a bitmap file: a pipe stored as the
// wallpaper is passed over at start with a line on standard error, and a
// pipe, a folder or a text file a script names is refused at once, the bus
// answering on. Nothing refused is stored, and the next start comes up.
TEST_F(ZqyAutomationTest, AWallpaperThatIsNoBitmapFileIsRefusedAndHangsNothing)
{
    ZQE2ESession s({"walls/", "walls/folder/", "walls/note.bmp"});
    ASSERT_EQ(::mkfifo(s.Host("walls/pipe.bmp").c_str(), 0600), 0);
    s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options\\Screen\\View0]\n"
                    "\"WallPaper\"=\"W:\\\\walls\\\\pipe.bmp\"\n"
                    "\"WPFlags\"=dword:00000000\n");
    const std::string errors = s.Home() + "/errors.txt";
    s.KeepErrors(errors);
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    ASSERT_TRUE(s.Start());
    EXPECT_NE(s.ReadFile(errors).find("zqy: 壁紙 \"W:\\walls\\pipe.bmp\""), std::string::npos)
        << s.ReadFile(errors);
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));

    for (const char* file : {"walls/pipe.bmp", "walls/folder", "walls/note.bmp"}) {
        SCOPED_TRACE(file);
        const std::string answer = Answer(s, 10, "ZQListView", "SetWallPaper", {"0", Quoted(s.Host(file)), "0"});
        EXPECT_NE(answer.find("org.freedesktop.DBus.Error.InvalidArgs: 壁紙にできるビットマップファイルではありません"),
                  std::string::npos)
            << answer;
        EXPECT_TRUE(Call(s, "ZQListModel", "get_CurrentPane").has_value()) << "the bus answers on";
    }
    ASSERT_TRUE(s.Quit());
    const std::string stored = s.ReadFile(s.SettingsStore());
    EXPECT_EQ(stored.find("folder"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("note.bmp"), std::string::npos) << stored;
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.Quit());
}

// A new tab tells scripts nothing until it shows a folder: after Ctrl+T
// the first change a monitor hears is the one a script then asks for.
TEST_F(ZqyAutomationTest, ANewTabTellsScriptsNothingUntilItShowsAFolder)
{
    ZQE2ESession s({"work/", "work/sub/"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    FolderChangesHeard changes(s);
    const auto heard = [&] { return changes.Text(); };
    ASSERT_TRUE(changes.Listen());
    ASSERT_TRUE(s.StartInBothPanes("work"));
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));
    const std::string pane = std::to_string(FirstNumber(Call(s, "ZQListModel", "get_CurrentPane")));

    // What the start told is over once a script's change is heard.
    ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentDirOf", {pane, Quoted(s.Host("work/sub"))}));
    ASSERT_TRUE(s.WaitFor([&] { return heard().find("string \"W:\\work\\sub\"") != std::string::npos; },
                          "the first change heard"));
    const std::size_t before = heard().size();
    const auto since = [&] { return heard().substr(before); };

    s.Key("ctrl+t");
    ASSERT_TRUE(s.WaitForTitle("不明 - zq/y"));
    ASSERT_TRUE(Call(s, "ZQListModel", "put_CurrentDirOf", {pane, Quoted(s.Host("work"))}));
    // The program tells its changes in order: the new tab's would come first.
    ASSERT_TRUE(s.WaitFor([&] { return since().find("string \"W:\\work\"") != std::string::npos; },
                          "the new tab's folder heard"));
    EXPECT_EQ(Count(since(), "member=OnDirectoryChanged"), 1) << since();
    EXPECT_EQ(since().find("string \"\""), std::string::npos) << since();
    ASSERT_TRUE(s.Quit());
    EXPECT_TRUE(changes.Stop());
}

// A script marks two files of the active pane and clears the marks again;
// the screen follows each time: the two rows show their marks at once, and
// look as before once the marks are gone. The script reads the same marks
// the screen shows.
TEST_F(ZqyAutomationTest, MarksAScriptSetsAndClearsShowOnTheScreen)
{
    ZQE2ESession s({"marks/", "marks/a.txt", "marks/b.txt", "marks/c.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening()) << "no private session bus";
    ASSERT_TRUE(s.StartInBothPanes("marks"));
    ASSERT_TRUE(s.WaitFor([&] { return Call(s, "ZQListModel", "get_CurrentPane").has_value(); }, "zqy on the bus"));
    const std::string title = s.Title();
    const std::string pane = std::to_string(FirstNumber(Call(s, "ZQListModel", "get_CurrentPane")));
    ASSERT_NE(pane, "-1");

    const auto moveTo = [&](const std::string& name) {
        EXPECT_TRUE(Call(s, "ZQListModel", "MoveCursorToName", {pane, Quoted(name)}));
        return s.WaitFor([&] { return Call(s, "ZQListModel", "GetCursorItemNameOf", {pane}) == "('" + name + "',)\n"; },
                         "the cursor on " + name);
    };
    struct Row {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The screen rectangle of a file's row, from the cursor's cell on it.
    const auto rowOf = [&](const std::string& name) {
        Row row;
        EXPECT_TRUE(moveTo(name));
        const std::optional<std::string> printed = Call(s, "ZQControl", "GetWindowRect", {pane == "0" ? "5" : "6"});
        EXPECT_TRUE(printed && std::sscanf(printed->c_str(), "(%d, %d, %d, %d)", &row.left, &row.top, &row.right,
                                           &row.bottom) == 4)
            << printed.value_or("no answer");
        return row;
    };
    const auto crop = [&](const ZQE2EImage& screen, const Row& row) {
        return screen.Crop(row.left, row.top, row.right - row.left, row.bottom - row.top);
    };
    const Row a = rowOf("a.txt");
    const Row b = rowOf("b.txt");
    ASSERT_GT(a.right - a.left, 0);
    ASSERT_NE(a.top, b.top);
    ASSERT_TRUE(moveTo("c.txt"));
    ASSERT_TRUE(s.WaitUntilStill(title));
    const ZQE2EImage unmarked = s.Root();

    const auto markBoth = [&](const char* mark) {
        for (const char* name : {"a.txt", "b.txt"}) {
            EXPECT_TRUE(moveTo(name));
            EXPECT_TRUE(Call(s, "ZQListModel", "SetCursorMarkOf", {pane, mark}));
        }
        EXPECT_TRUE(moveTo("c.txt"));
        EXPECT_TRUE(Call(s, "ZQListView", "RedrawAllViews"));
    };
    markBoth("1");
    const std::string both = "(['W:\\\\marks\\\\a.txt', 'W:\\\\marks\\\\b.txt'],)\n";
    EXPECT_EQ(Call(s, "ZQListModel", "GetSelectedItems"), both);
    EXPECT_TRUE(s.WaitFor(
        [&] {
            const ZQE2EImage now = s.Root();
            return crop(now, a) != crop(unmarked, a) && crop(now, b) != crop(unmarked, b);
        },
        "both marks on the screen"));

    markBoth("0");
    EXPECT_EQ(Call(s, "ZQListModel", "GetSelectedItems"), "(['W:\\\\marks\\\\c.txt'],)\n");
    EXPECT_TRUE(s.WaitFor(
        [&] {
            const ZQE2EImage now = s.Root();
            return crop(now, a) == crop(unmarked, a) && crop(now, b) == crop(unmarked, b);
        },
        "both marks gone from the screen"));
    ASSERT_TRUE(s.Quit());
}

}  // namespace
