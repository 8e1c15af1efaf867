// Shift held while zqy starts keeps the start-up tray from running, as a
// user does to get past a start-up program that misbehaves. No input event
// has reached the program by then, so only the window system can tell.
#include "tests/e2e/ZQE2ETest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZqyStartupShiftTest : public ZQE2ETest {
protected:
    static void WriteFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(ZqyStartupShiftTest, ShiftHeldAtStartSkipsTheStartUpTray)
{
    ZQE2ESession s({"bin/"});
    // The start-up tray's program appends the word the test sets for each
    // start, so a late run of a skipped start would still show.
    const std::string script = s.Host("bin/started.sh");
    WriteFile(script, "#!/bin/sh\ncat \"" + s.Host("word") + "\" >> \"" + s.Host("started") + "\"\n");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    WriteFile(s.Home() + "/Documents/zqy/autoexec.ftr", "W:\\bin\\started.sh //runs at start\r\n");
    const std::vector<std::string> arguments = {"/D1=" + s.Host("bin"), "/D2=" + s.Host("bin")};

    WriteFile(s.Host("word"), "first\n");
    ASSERT_TRUE(s.Start(arguments));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("started")) == "first\n"; }, "the start-up tray's program"));
    ASSERT_TRUE(s.Quit());

    WriteFile(s.Host("word"), "second\n");
    s.HoldKey("Shift_L", true);
    const bool started = s.Start(arguments);
    s.HoldKey("Shift_L", false);
    ASSERT_TRUE(started);
    ASSERT_TRUE(s.Quit());

    WriteFile(s.Host("word"), "third\n");
    ASSERT_TRUE(s.Start(arguments));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(s.Host("started")).find("third") != std::string::npos; },
                          "the start-up tray's program again"));
    EXPECT_EQ(s.ReadFile(s.Host("started")), "first\nthird\n");
    ASSERT_TRUE(s.Quit());
}

}  // namespace
