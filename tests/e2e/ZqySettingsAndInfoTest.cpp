// The information view, the sort settings, the screen settings and the
// sort write-back in a real window: marking files shows their count and
// size in the pane's information view, a sort setting chosen in its dialog
// reorders the pane, a background colour and a font chosen in the screen
// settings repaint the panes, and writing the sort order rewrites a FAT-declared
// drive's directory in the shown order.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

/// COLORREF 0x800000 as the screen shows it: the panes' background.
constexpr std::uint32_t kNavy = 0x000080;
/// COLORREF 0x00FFFF as the screen shows it: the names of plain files.
constexpr std::uint32_t kYellow = 0xFFFF00;

class ZqySettingsAndInfoTest : public ZQE2ETest {
protected:
    /// In the open sort dialog: by name, descending, OK. A button pressed
    /// by its mnemonic acts a moment later, so each is given its time.
    static void ChooseDescendingByName(ZQE2ESession& s)
    {
        const std::string title = "ファイルの一時的なソート";
        for (const char* key : {"alt+f", "alt+d"}) {
            s.Key(key);
            ASSERT_TRUE(s.WaitUntilStill(title));
        }
        s.Key("Return");
    }

    /// The first band of rows in the panes' background colour from the top
    /// of the window: the information views, which sit above the file views
    /// in the side-by-side layout.
    static ZQE2EImage InfoBand(const ZQE2EImage& window)
    {
        // Left of the middle: the first information view, clear of the tool bar.
        const int x = window.width / 4;
        int top = 0;
        while (top < window.height && window.pixels[static_cast<std::size_t>(top * window.width + x)] != kNavy)
            ++top;
        int bottom = top;
        while (bottom < window.height && window.pixels[static_cast<std::size_t>(bottom * window.width + x)] == kNavy)
            ++bottom;
        return window.Crop(0, top, window.width, bottom - top);
    }

    /// In the open screen settings: the first pane's file-list page (its
    /// tab, the fourth, clicked), its font button (top right, clicked), and
    /// `size` typed into the font dialog.
    static void ChooseFileViewFont(ZQE2ESession& s, const std::string& size)
    {
        const std::string sheet = "画面表示設定";
        const ZQE2EImage common = s.ShotOf(sheet);
        ASSERT_TRUE(s.Click(sheet, common.width * 52 / 100, 22));
        ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(sheet) != common; }, "the file-list page"));
        ASSERT_TRUE(s.WaitUntilStill(sheet));
        s.Save(s.ShotOf(sheet), "file-list-page");
        ASSERT_TRUE(s.Click(sheet, common.width * 82 / 100, 56));
        ASSERT_TRUE(s.WaitForWindow("フォントの選択"));
        s.Key("alt+s");
        s.Key("ctrl+a");
        s.Type(size);
        ASSERT_TRUE(s.WaitUntilStill("フォントの選択"));
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("フォントの選択"));
        ASSERT_TRUE(s.WaitForWindow(sheet));
    }
};

TEST_F(ZqySettingsAndInfoTest, MarkingShowsTheCountAndSizeInTheInformationView)
{
    ZQE2ESession s({"left/a.txt", "left/b.txt", "left/c.txt"});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.OpenInFirstPane(s.Host("left"), "W:\\left - zq/y"));
    const ZQE2EImage before = InfoBand(s.Shot());
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_FALSE(before.IsUniform()) << "the information view shows nothing";

    s.Key("Down");
    s.Key("space");
    s.Key("space");

    ASSERT_TRUE(s.WaitFor([&] { return InfoBand(s.Shot()) != before; }, "the marks in the information view"));
    ASSERT_TRUE(s.WaitUntilStill("W:\\left - zq/y"));
    s.Save(InfoBand(s.Shot()), "information-view-two-marks");
    s.Save(s.Shot(), "window-two-marks");
}

TEST_F(ZqySettingsAndInfoTest, ASortChosenInItsDialogReordersThePane)
{
    ZQE2ESession s({"left/a.txt", "left/b.txt", "left/c.txt"});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.OpenInFirstPane(s.Host("left"), "W:\\left - zq/y"));

    // S: the temporary sort; descending by name.
    s.Key("s");
    ASSERT_TRUE(s.WaitForWindow("ファイルの一時的なソート"));
    ChooseDescendingByName(s);
    ASSERT_TRUE(s.WaitForNoWindow("ファイルの一時的なソート"));
    ASSERT_TRUE(s.WaitUntilStill("W:\\left - zq/y"));

    // The first file under the cursor is now c.txt: deleting it shows which.
    s.Key("Home");
    s.Key("Down");
    s.Key("shift+Delete");
    ASSERT_TRUE(s.WaitForWindow("削除確認"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Exists("left/c.txt"); }, "c.txt deleted"));
    EXPECT_TRUE(s.Exists("left/a.txt"));
    EXPECT_TRUE(s.Exists("left/b.txt"));
}

TEST_F(ZqySettingsAndInfoTest, ABackgroundAndAFontChosenInTheScreenSettingsRepaintThePanes)
{
    ZQE2ESession s({"left/a.txt", "left/b.txt", "left/c.txt"});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.OpenInFirstPane(s.Host("left"), "W:\\left - zq/y"));
    ASSERT_GT(s.Shot().Count(kNavy), 0);
    const int textBefore = s.Shot().Count(kYellow);
    ASSERT_GT(textBefore, 0);

    s.Key("alt+g");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("s");
    ASSERT_TRUE(s.WaitForWindow("画面表示設定"));
    // The common page's background button opens the colour dialog; its
    // HTML field takes the colour as text.
    s.Key("alt+b");
    ASSERT_TRUE(s.WaitForWindow("色を選択"));
    s.Key("alt+h");
    s.Key("ctrl+a");
    s.Type("#008000");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("色を選択"));
    ASSERT_TRUE(s.WaitForWindow("画面表示設定"));
    ChooseFileViewFont(s, "40");
    if (HasFatalFailure())
        return;
    // OK, bottom left, clicked: the focus is where the last click left it.
    const ZQE2EImage sheet = s.ShotOf("画面表示設定");
    s.Save(sheet, "sheet-before-ok");
    ASSERT_TRUE(s.Click("画面表示設定", sheet.width / 4, sheet.height - 23));
    ASSERT_TRUE(s.WaitForNoWindow("画面表示設定"));

    ASSERT_TRUE(s.WaitFor([&] { return s.Shot().Count(0x008000) > 10000; }, "the green panes"));
    // The file names are drawn far larger: many more pixels in their colour.
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot().Count(kYellow) > 2 * textBefore; }, "the larger font"));
    s.Save(s.Shot(), "green-background-large-font");
}

TEST_F(ZqySettingsAndInfoTest, SortWriteBackRewritesAFatDrivesDirectoryInTheShownOrder)
{
    // No FAT volume can be mounted here: a tmpfs folder is declared FAT32.
    // tmpfs lists a directory newest first (or oldest first), so the order
    // the entries were made in can be read back.
    std::string pattern = (fs::path("/dev/shm") / "zqy-fat-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path fat = pattern;
    for (const char* name : {"b.txt", "a.txt", "c.txt"})
        std::ofstream(fat / name) << name;
    auto order = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fat))
            names.push_back(entry.path().filename().string());
        return names;
    };
    const std::vector<std::string> made = order();
    const bool newestFirst = made == std::vector<std::string>{"c.txt", "a.txt", "b.txt"};
    if (!newestFirst && made != std::vector<std::string>{"b.txt", "a.txt", "c.txt"}) {
        fs::remove_all(fat);
        GTEST_SKIP() << "tmpfs here lists entries in no order of their making";
    }
    std::vector<std::string> shown = {"c.txt", "b.txt", "a.txt"};
    if (newestFirst)
        std::reverse(shown.begin(), shown.end());

    ZQE2ESession s({});
    s.AddDrive('F', fat.string() + ":FAT32");
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.OpenInFirstPane(fat.string(), "F:\\ - zq/y"));
    s.Key("s");
    ASSERT_TRUE(s.WaitForWindow("ファイルの一時的なソート"));
    ChooseDescendingByName(s);
    ASSERT_TRUE(s.WaitForNoWindow("ファイルの一時的なソート"));

    s.Key("alt+e");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("w");
    ASSERT_TRUE(s.WaitForWindow("ソート書き込み"));
    s.Key("alt+y");

    ASSERT_TRUE(s.WaitFor([&] { return order() == shown; }, "the directory in the shown order"));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        std::ifstream file(fat / name);
        std::string text;
        std::getline(file, text);
        EXPECT_EQ(text, name);
    }
    fs::remove_all(fat);
}

}  // namespace
