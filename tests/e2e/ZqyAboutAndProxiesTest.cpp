// What describes a user's setup and what reaches a running zqy, in a real
// window: the About box from the help menu lists the archiver libraries
// with their versions and the environment; the drive report shows the
// volume of the pane's folder; a wallpaper bitmap set in the screen settings shows behind
// the file list and stays after a restart; a second start with a folder
// ends and leaves the running zqy as it was.

#include "tests/e2e/ZQE2ETest.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

/// The wallpaper's colour, one the program paints nowhere else.
constexpr std::uint32_t kWallpaperColor = 0x3399CC;

class ZqyAboutAndProxiesTest : public ZQE2ETest {
protected:
    static bool HaveXclip() { return fs::exists("/usr/bin/xclip"); }
};

TEST_F(ZqyAboutAndProxiesTest, TheAboutBoxListsTheLibrariesAndTheEnvironment)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to read the report with";
    ZQE2ESession s({"docs/a.txt"});
    s.SetEnvironment("ZQ_E2E_SEEN", "in the report");
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("docs")}));
    s.Key("alt+h");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("a");
    ASSERT_TRUE(s.WaitForWindow("バージョン情報"));
    s.Save(s.ShotOf("バージョン情報"), "about-box");

    const std::string report = CopiedReport(s, "バージョン情報");
    EXPECT_NE(report.find("★アーカイバDLLのバージョン"), std::string::npos) << report;
    // The libraries built with the program are loaded and tell their versions.
    EXPECT_NE(report.find("UNZIP32.DLL\tVer."), std::string::npos) << report;
    EXPECT_NE(report.find("TAR32.DLL\tVer."), std::string::npos) << report;
    EXPECT_NE(report.find("★OSとバージョン"), std::string::npos) << report;
    EXPECT_NE(report.find("Linux"), std::string::npos) << report;
    EXPECT_NE(report.find("ZQ_E2E_SEEN=in the report"), std::string::npos) << report;

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("バージョン情報"));
    EXPECT_TRUE(s.Quit());
}

// The drive report names the volume that holds the pane's folder: the
// work drive, and for a folder on a tmpfs under /dev/shm (a file system
// with no drive of its own, seen through C:) that tmpfs, not the root's.
TEST_F(ZqyAboutAndProxiesTest, TheDriveReportShowsTheVolumeOfThePanesFolder)
{
    if (!HaveXclip())
        GTEST_SKIP() << "no xclip to read the report with";
    std::string pattern = (fs::path("/dev/shm") / "zqy-vol-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    struct Cleanup {
        std::string folder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{pattern};
    ZQE2ESession s({"docs/a.txt"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("docs"), "/D2=" + s.Host("docs")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
    const auto showReport = [&](const std::string& shot) {
        s.Key("alt+v");
        EXPECT_TRUE(s.WaitForPopup());
        s.Key("v");
        EXPECT_TRUE(s.WaitForWindow("ドライブ情報"));
        s.Save(s.ShotOf("ドライブ情報"), shot);
        const std::string report = CopiedReport(s, "ドライブ情報");
        s.Key("Escape");
        EXPECT_TRUE(s.WaitForNoWindow("ドライブ情報"));
        return report;
    };

    std::string report = showReport("drive-report");
    EXPECT_EQ(report.rfind("★ドライブ情報★", 0), 0u) << report;
    EXPECT_NE(report.find("W:\\"), std::string::npos) << report;
    EXPECT_NE(report.find("全体の容量"), std::string::npos) << report;
    EXPECT_NE(report.find("ファイルシステム名称： "), std::string::npos) << report;

    const std::string name = fs::path(pattern).filename().string();
    ASSERT_TRUE(s.OpenInFirstPane(pattern, "C:\\dev\\shm\\" + name + " - zq/y"));
    report = showReport("drive-report-tmpfs");
    EXPECT_NE(report.find("\nC:\\dev\\shm\\\n"), std::string::npos) << report;
    EXPECT_NE(report.find("ファイルシステム名称： tmpfs"), std::string::npos) << report;
    EXPECT_NE(report.find("RAM-DISK"), std::string::npos) << report;
    EXPECT_TRUE(s.Quit());
}

TEST_F(ZqyAboutAndProxiesTest, AWallpaperShowsBehindTheFileListAndStaysAfterARestart)
{
    ZQE2ESession s({"docs/a.txt", "docs/b.txt"});
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kWallpaperColor));
    ASSERT_TRUE(picture.save(QString::fromStdString(s.Host("wall.bmp")), "BMP"));
    s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options\\Screen\\View0]\n"
                    "\"WallPaper\"=\"W:\\\\wall.bmp\"\n"
                    "\"WPFlags\"=dword:00000000\n");

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "after a restart");
        ASSERT_TRUE(s.Start({"/D1=" + s.Host("docs")}));
        ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
        // Most of the picture shows; the file names are drawn over it.
        ASSERT_TRUE(s.WaitFor([&] { return s.Shot().Count(kWallpaperColor) > 120 * 90 / 2; },
                              "the wallpaper behind the file list"));
        s.Save(s.Shot(), start == 0 ? "wallpaper" : "wallpaper-after-restart");
        ASSERT_TRUE(s.Quit());
        EXPECT_NE(s.ReadFile(s.SettingsStore()).find("\"WallPaper\"=\"W:\\\\wall.bmp\""), std::string::npos);
    }
}

// A second start brings the running zqy forward and ends; the folder on
// its command line is not handed over, the running one keeps its panes.
TEST_F(ZqyAboutAndProxiesTest, ASecondStartEndsAndHandsNothingOver)
{
    ZQE2ESession s({"docs/a.txt", "other/b.txt"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("docs"), "/D2=" + s.Host("docs")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));

    EXPECT_TRUE(s.Run({ZQY_PROGRAM, "/D=" + s.Host("other"), "/NT2=" + s.Host("other")}));
    ASSERT_TRUE(s.WaitUntilStill("W:\\docs - zq/y"));
    EXPECT_EQ(s.Title(), "W:\\docs - zq/y");
    s.Key("Tab");
    ASSERT_TRUE(s.WaitUntilStill("W:\\docs - zq/y"));
    EXPECT_EQ(s.Title(), "W:\\docs - zq/y");
    s.Save(s.Shot(), "nothing-handed-over");
    EXPECT_TRUE(s.Quit());
}

}  // namespace
