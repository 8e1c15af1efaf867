// What copies keep and what failed commands say, in a real window: a
// folder pasted into its own subfolder, copied or cut, is refused as C and
// M refuse it, nothing is made or moved and the command's report ends as
// failed; folders copied with C and moved with M to another volume keep
// their permission bits and modification times; a read-only file copies
// as it is; a link moved onto the file it leads to leaves that file whole.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ZqyCopyKeepsTest : public ZQE2ETest {
protected:
    static bool HaveXclip() { return fs::exists("/usr/bin/xclip"); }

    /// Opens the report of the first command slot from the 表示 menu once
    /// its command has ended (a running command shows none, so the menu is
    /// asked again until it does) and answers its text, copied as a user
    /// copies it; the report is closed. `meanwhile` (when given) runs at
    /// every look and answers true when it acted (a question answered).
    static std::string EndedReport(ZQE2ESession& s, const std::string& title,
                                   const std::function<bool()>& meanwhile = {})
    {
        int polls = 0;
        const bool shown = s.WaitFor(
            [&] {
                if (meanwhile && meanwhile())
                    return false;
                if (!s.TitleStartingWith(title).empty())
                    return true;
                if (polls++ % 25 == 0) {
                    s.Key("alt+v");
                    s.Key("1");
                }
                return false;
            },
            "the report " + title);
        if (!shown || !s.WaitForWindow(title))
            return {};
        // The clipboard holds the files copied or cut until the report is copied.
        const std::string text = CopiedReport(s, title, "終了しました");
        s.Key("Escape");
        EXPECT_TRUE(s.WaitForNoWindow(title));
        return text;
    }

    static mode_t ModeOf(const std::string& hostPath)
    {
        struct stat st {};
        return ::stat(hostPath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    static std::time_t WrittenOf(const std::string& hostPath)
    {
        struct stat st {};
        return ::stat(hostPath.c_str(), &st) == 0 ? st.st_mtim.tv_sec : 0;
    }
};

// Cursor on "parent", Ctrl+C or Ctrl+X, Ctrl+V in "parent/child" (the
// other pane): refused before any question, nothing made there, and the
// report says why and ends as failed.
TEST_F(ZqyCopyKeepsTest, AFolderPastedIntoItsOwnSubfolderIsRefusedAndTheCommandFails)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to read the report with";
    struct Row {
        const char* key;
        const char* line;
    };
    const Row rows[] = {
        {"ctrl+c", "W:\\work\\parent...コピー先がコピー元の中にあるためコピーできません"},
        {"ctrl+x", "W:\\work\\parent...移動先が移動元の中にあるため移動できません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ZQE2ESession s({"work/parent/child/", "work/parent/p.txt"});
        ASSERT_TRUE(s.Start({"/D1=" + s.Host("work"), "/D2=" + s.Host("work/parent/child")}));
        ASSERT_TRUE(s.WaitForTitle("W:\\work\\parent\\child - zq/y"));
        s.Key("Tab");
        ASSERT_TRUE(s.WaitForTitle("W:\\work - zq/y"));
        // "..", then "parent".
        const ZQE2EImage before = s.Shot();
        s.Key("Down");
        ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the cursor on parent"));
        s.Key(row.key);
        s.Key("Tab");
        ASSERT_TRUE(s.WaitForTitle("W:\\work\\parent\\child - zq/y"));
        s.Key("ctrl+v");

        const std::string report = EndedReport(s, "貼り付け／実行結果");
        EXPECT_NE(report.find(row.line), std::string::npos) << report;
        EXPECT_NE(report.find("異常終了しました"), std::string::npos) << report;
        EXPECT_EQ(report.find("正常終了しました"), std::string::npos) << report;
        EXPECT_FALSE(s.Exists("work/parent/child/parent"));
        EXPECT_TRUE(s.Exists("work/parent/p.txt"));
        EXPECT_TRUE(s.Quit());
    }
}

// C copies a 0700 folder holding a 0750 one to the other pane; M moves
// them to a pane on another volume (/dev/shm): both keep their bits and
// their modification times.
TEST_F(ZqyCopyKeepsTest, FoldersCopiedWithCAndMovedWithMToAnotherVolumeKeepTheirModesAndTimes)
{
    ZQE2ESession s({"left/private/shared/f.txt", "right/"});
    const fs::path shm = fs::path("/dev/shm") / ("zqy-e2e-keeps-" + std::to_string(::getpid()));
    fs::create_directories(shm);
    s.AddDrive('S', shm.string());
    const std::time_t shared = 1400000000;
    const std::time_t owned = 1410000000;
    ASSERT_EQ(::chmod(s.Host("left/private/shared").c_str(), 0750), 0);
    ASSERT_EQ(::chmod(s.Host("left/private").c_str(), 0700), 0);
    const struct timespec sharedTimes[2] = {{shared, 0}, {shared, 0}};
    const struct timespec ownedTimes[2] = {{owned, 0}, {owned, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, s.Host("left/private/shared").c_str(), sharedTimes, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, s.Host("left/private").c_str(), ownedTimes, 0), 0);
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", then "private": C to "right".
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the cursor on private"));
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return WrittenOf(s.Host("right/private")) == owned; }, "the copy finished"));
    EXPECT_EQ(ModeOf(s.Host("right/private")), 0700u);
    EXPECT_EQ(ModeOf(s.Host("right/private/shared")), 0750u);
    EXPECT_EQ(WrittenOf(s.Host("right/private/shared")), shared);

    // The other pane on S:, then M.
    s.Key("alt+2");
    s.Type(shm.string());
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle("S:\\ - zq/y"));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));
    s.Key("m");
    const fs::path moved = shm / "private";
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("left/private") && WrittenOf(moved.string()) == owned; },
                          "the move finished"));
    EXPECT_EQ(ModeOf(moved.string()), 0700u);
    EXPECT_EQ(ModeOf((moved / "shared").string()), 0750u);
    EXPECT_EQ(WrittenOf((moved / "shared").string()), shared);
    EXPECT_TRUE(fs::exists(moved / "shared" / "f.txt"));
    EXPECT_TRUE(s.Quit());
    fs::remove_all(shm);
}

// `echo x > ro.txt; chmod 444 ro.txt`, C to the other pane, as the user who
// runs the suite: the copy arrives whole and read-only, the source stays.
TEST_F(ZqyCopyKeepsTest, AReadOnlyFileIsCopiedAsItIs)
{
    ZQE2ESession s({"left/ro.txt", "right/"});
    {
        std::ofstream(s.Host("left/ro.txt")) << "x\n";
    }
    ASSERT_EQ(::chmod(s.Host("left/ro.txt").c_str(), 0444), 0);
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", then "ro.txt".
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the cursor on ro.txt"));
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::ReadFile(s.Host("right/ro.txt")) == "x\n"; }, "the copy"));
    EXPECT_EQ(ModeOf(s.Host("right/ro.txt")), 0444u);
    EXPECT_EQ(ZQE2ESession::ReadFile(s.Host("left/ro.txt")), "x\n");
    EXPECT_TRUE(s.Quit());
}

// `echo PRECIOUS > right/f.txt; ln -s ../right/f.txt left/f.txt`, M on
// f.txt (上書き移動 should the name clash be asked about): the move is
// refused, f.txt keeps its contents, the link stays, and the report says
// why and ends as failed.
TEST_F(ZqyCopyKeepsTest, ALinkMovedOntoTheFileItLeadsToLeavesTheFileWhole)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to read the report with";
    ZQE2ESession s({"left/", "right/f.txt"});
    {
        std::ofstream(s.Host("right/f.txt")) << "PRECIOUS\n";
    }
    fs::create_symlink("../right/f.txt", s.Host("left/f.txt"));
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", then "f.txt".
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the cursor on f.txt"));
    s.Key("m");
    const std::string question = "同名のファイルが存在します";
    bool answered = false;
    const std::string report = EndedReport(s, "移動／実行結果", [&] {
        if (answered || s.TitleStartingWith(question).empty())
            return false;
        // 上書き移動(&V), as the user who lost the file chose.
        answered = true;
        s.WaitUntilStill(question);
        const ZQE2EImage asked = s.ShotOf(question);
        s.Key("alt+v");
        s.WaitFor([&] { return s.ShotOf(question) != asked; }, "overwrite chosen");
        s.WaitUntilStill(question);
        s.Key("Return");
        return true;
    });

    EXPECT_EQ(ZQE2ESession::ReadFile(s.Host("right/f.txt")), "PRECIOUS\n");
    EXPECT_FALSE(fs::is_symlink(s.Host("right/f.txt")));
    std::error_code error;
    EXPECT_EQ(fs::read_symlink(s.Host("left/f.txt"), error), "../right/f.txt");
    EXPECT_NE(report.find("f.txt...移動元・先が同じ場所です"), std::string::npos) << report;
    EXPECT_NE(report.find("異常終了しました"), std::string::npos) << report;
    EXPECT_TRUE(s.Quit());
}

}  // namespace
