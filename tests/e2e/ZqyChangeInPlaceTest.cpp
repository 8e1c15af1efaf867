// Changing files where they are, in a real window with the shipped key
// file: a marked file made read-only through the attribute dialog, a
// marked file given an older last-write time through the time-stamp
// dialog, and a copy whose destination the user types as a host path.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ZqyChangeInPlaceTest : public ZQE2ETest {
protected:
    /// Destinations are asked for with the direct-input dialog instead of
    /// the tree: the option as the user's settings file keeps it.
    static void AskDestinationsByTyping(const ZQE2ESession& s)
    {
        s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options]\n"
                        "\"SelectDir\"=dword:00000001\n");
    }

    static bool ReadOnly(const std::string& host)
    {
        return (fs::status(host).permissions() & fs::perms::owner_write) == fs::perms::none;
    }

    /// The year, in UTC, of the file's last write.
    static int YearWritten(const std::string& host)
    {
        const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(host));
        return static_cast<int>(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(written)).year());
    }
};

TEST_F(ZqyChangeInPlaceTest, AttributesATimeStampAndACopyToATypedPath)
{
    ZQE2ESession s({"work/a.txt", "work/b.txt", "elsewhere/"});
    AskDestinationsByTyping(s);
    ASSERT_TRUE(s.Start({"/D2=" + s.Host("elsewhere")}));
    // The first pane's path box takes the folder's host path.
    ASSERT_TRUE(s.OpenInFirstPane(s.Host("work"), "W:\\work - zq/y"));
    ASSERT_FALSE(ReadOnly(s.Host("work/a.txt")));

    // "..", a.txt, b.txt: mark a.txt (the cursor goes on to b.txt) and make
    // it read-only.
    s.Key("Down");
    s.Key("space");
    s.Key("a");
    const std::string attributes = "ファイル属性の変更";
    ASSERT_TRUE(s.WaitForWindow(attributes));
    ZQE2EImage before = s.ShotOf(attributes);
    s.Key("alt+r");
    ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(attributes) != before; }, "read-only checked"));
    ASSERT_TRUE(s.WaitUntilStill(attributes));
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return ReadOnly(s.Host("work/a.txt")); }, "a.txt read-only"));
    EXPECT_FALSE(ReadOnly(s.Host("work/b.txt")));

    // Mark b.txt and give it a last write in 2001: the access group is
    // switched off, so Tab goes from its box to the last-write box and on
    // to that group's year.
    // The pane is read again once the change has ended: keys wait for it,
    // as a user waits for the list to settle.
    ASSERT_TRUE(s.WaitForNoWindow(attributes));
    ASSERT_TRUE(s.WaitUntilStill("W:\\work - zq/y"));
    s.Key("space");
    s.Key("t");
    const std::string times = "タイムスタンプ変更";
    ASSERT_TRUE(s.WaitForWindow(times));
    before = s.ShotOf(times);
    s.Key("alt+a");
    ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(times) != before; }, "last access switched off"));
    ASSERT_TRUE(s.WaitUntilStill(times));
    s.Key("Tab");
    s.Key("Tab");
    s.Type("2001");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return YearWritten(s.Host("work/b.txt")) == 2001; }, "b.txt written in 2001"));
    EXPECT_NE(YearWritten(s.Host("work/a.txt")), 2001);

    // Shift+C on b.txt asks where to: the typed host path is taken.
    ASSERT_TRUE(s.WaitForNoWindow(times));
    ASSERT_TRUE(s.WaitUntilStill("W:\\work - zq/y"));
    s.Key("End");
    s.Key("shift+c");
    const std::string destination = "コピー先選択";
    ASSERT_TRUE(s.WaitForWindow(destination));
    s.Key("ctrl+a");
    s.Type(s.Host("elsewhere"));
    s.Key("Return");
    // The copy is listed under its name while it is written; its times
    // come last.
    const auto copied = [&] {
        return s.Exists("elsewhere/b.txt") && YearWritten(s.Host("elsewhere/b.txt")) == 2001;
    };
    ASSERT_TRUE(s.WaitFor(copied, "b.txt copied with its time"));
    EXPECT_FALSE(s.Exists("elsewhere/a.txt"));
}

}  // namespace
