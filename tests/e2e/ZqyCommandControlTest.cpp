// Holding and ending a running command, and following links, in a real
// window: while the command list ("命令のキャンセル") is open a large copy
// stops writing, and "終了させる" ends it without leaving a partial file;
// "O" shows in the other pane the folder of what a chain of links finally
// names.

#include "tests/e2e/ZQE2ESession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ZqyCommandControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZQE2ESession::CanRun())
            GTEST_SKIP() << "no Xvfb to run zqy in";
    }

    /// Quits, answering the question; a command still winding down shows
    /// the command list instead, which is closed and quitting tried again.
    static bool Quit(ZQE2ESession& s)
    {
        const std::string question = "終了の確認";
        const std::string commands = "命令のキャンセル";
        for (int attempt = 0; attempt < 5; ++attempt) {
            s.Key("ctrl+q");
            if (!s.WaitFor([&] { return s.TitleStartingWith(question) == question ||
                                        s.TitleStartingWith(commands) == commands; },
                           "the question or the command list"))
                return false;
            if (s.TitleStartingWith(question) == question) {
                if (!s.WaitForWindow(question))
                    return false;
                s.Key("alt+y");
                return s.WaitForExit() == 0;
            }
            if (!s.WaitForWindow(commands))
                return false;
            s.Key("Escape");
            if (!s.WaitForNoWindow(commands))
                return false;
        }
        return false;
    }

    /// The size of the file the program is writing into `folder` without
    /// a name yet (what /proc shows of its open files); -1 when there is
    /// none.
    static long long UnnamedFileSize(int pid, const std::string& folder)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (!target.starts_with(folder + "/#"))
                continue;
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0)
                return st.st_size;
        }
        return -1;
    }
};

TEST_F(ZqyCommandControlTest, TheCommandListHoldsALargeCopyAndEndingItLeavesNothing)
{
    ZQE2ESession s({"left/", "right/"});
    // Far more than is written while the test looks; sparse, so that the
    // source costs no disk.
    constexpr long long kSize = 16LL << 30;
    std::ofstream(s.Host("left/big.bin")).close();
    fs::resize_file(s.Host("left/big.bin"), kSize);
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));

    // "..", then big.bin: mark it and copy it to the other pane.
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the mark"));
    s.Key("c");
    const int pid = s.ProgramId();
    const std::string target = s.Host("right");
    ASSERT_TRUE(s.WaitFor([&] { return UnnamedFileSize(pid, target) > 0; }, "the copy being written"));

    // The command bar's "中止" (at its left end, just above the status
    // bar) opens the command list, which holds the running commands while
    // it is open.
    const ZQE2EImage window = s.Shot();
    s.Click(40, window.height - 35, 1);
    ASSERT_TRUE(s.WaitForWindow("命令のキャンセル"));
    long long last = UnnamedFileSize(pid, target);
    ASSERT_TRUE(s.WaitFor(
        [&] {
            std::this_thread::sleep_for(700ms);
            const long long now = UnnamedFileSize(pid, target);
            const bool still = now == last;
            last = now;
            return still;
        },
        "the copy to stop growing"));
    const long long held = last;
    ASSERT_GT(held, 0);
    ASSERT_LT(held, kSize);
    // Held over several of the copy's pause polls, not just between two looks.
    for (int look = 0; look < 4; ++look) {
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(UnnamedFileSize(pid, target), held) << "look " << look;
    }

    // The running copy's line is chosen; "終了させる" ends it.
    s.Key("alt+e");
    ASSERT_TRUE(s.WaitForNoWindow("命令のキャンセル"));
    ASSERT_TRUE(s.WaitFor([&] { return UnnamedFileSize(pid, target) < 0; }, "the copy to end"));
    EXPECT_TRUE(fs::is_empty(target)) << "nothing under the copy's name, no part file";
    EXPECT_EQ(fs::file_size(s.Host("left/big.bin")), static_cast<std::uintmax_t>(kSize));
    ASSERT_TRUE(Quit(s));
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ZqyCommandControlTest, OShowsWhereAChainOfLinksLeadsInTheOtherPane)
{
    ZQE2ESession s({"left/", "right/", "far/away/", "far/away/target.txt"});
    // first -> second -> far/away/target.txt
    fs::create_symlink(s.Host("far/away/target.txt"), s.Host("left/second"));
    fs::create_symlink(s.Host("left/second"), s.Host("left/first"));
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));

    // "..", then first.
    s.Key("Down");
    s.Key("o");
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\far\\away - zq/y")) << s.Title();
    ASSERT_TRUE(Quit(s));
}

}  // namespace
