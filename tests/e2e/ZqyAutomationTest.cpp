// A script steers the running zqy over its session bus while a user works
// in the window: gdbus changes a pane's folder and reads the items the user
// marked, Japanese names intact, and gdbus monitor hears the folder changes
// made with the keys, the progress of a copy and the program's exit. The
// program runs on a private bus of its own.

#include "tests/e2e/ZQE2ETest.h"
#include "tests/e2e/ZQPrivateBus.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
