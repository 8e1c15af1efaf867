// Holding and ending a running command, and following links, in a real
// window: while the command list ("命令のキャンセル") is open a large copy
// stops writing, and "終了させる" ends it without leaving a partial file;
// "O" shows in the other pane the folder of what a chain of links finally
// names.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ZqyCommandControlTest : public ZQE2ETest {};

TEST_F(ZqyCommandControlTest, TheCommandListHoldsALargeCopyAndEndingItLeavesNothing)
{
    ZQE2ESession s({"left/", "right/"});
    // Far more than is written while the test looks.
    constexpr long long kSize = 16LL << 30;
    ASSERT_TRUE(StartLargeCopy(s, kSize));
    const std::string target = s.Host("right");

    // The command bar's "中止" (at its left end, just above the status
    // bar) opens the command list, which holds the running commands while
    // it is open.
    const ZQE2EImage window = s.Shot();
    s.Click(40, window.height - 35, 1);
    ASSERT_TRUE(s.WaitForWindow("命令のキャンセル"));
    long long last = s.UnnamedFileSize(target);
    ASSERT_TRUE(s.WaitFor(
        [&] {
            std::this_thread::sleep_for(700ms);
            const long long now = s.UnnamedFileSize(target);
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
        EXPECT_EQ(s.UnnamedFileSize(target), held) << "look " << look;
    }

    // The running copy's line is chosen; "終了させる" ends it.
    s.Key("alt+e");
    ASSERT_TRUE(s.WaitForNoWindow("命令のキャンセル"));
    ASSERT_TRUE(s.WaitFor([&] { return s.UnnamedFileSize(target) < 0; }, "the copy to end"));
    EXPECT_TRUE(fs::is_empty(target)) << "nothing under the copy's name, no part file";
    EXPECT_EQ(fs::file_size(s.Host("left/big.bin")), static_cast<std::uintmax_t>(kSize));
    ASSERT_TRUE(s.Quit());
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ZqyCommandControlTest, OShowsWhereAChainOfLinksLeadsInTheOtherPane)
{
    ZQE2ESession s({"left/", "right/", "far/away/", "far/away/target.txt"});
    // first -> second -> far/away/target.txt
    fs::create_symlink(s.Host("far/away/target.txt"), s.Host("left/second"));
    fs::create_symlink(s.Host("left/second"), s.Host("left/first"));
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", then first.
    s.Key("Down");
    s.Key("o");
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\far\\away - zq/y")) << s.Title();
    ASSERT_TRUE(s.Quit());
}

}  // namespace
