/*
 * Checks CAboutDlg by opening it modally: WhenShown runs the checks while it is open and then
 * clicks OK, so DoModal returns IDOK. The first test checks the caption, both texts, a read-only
 * report with the keyboard focus, and that Report() still gives back the text unchanged after
 * closing. The second checks that the report uses fixed-pitch cells, that text after a tab lines
 * up across the archiver lines, and that the longest line fits without wrapping.
 */
#include "ui/dialogs/CAboutDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQFixedPitchChecks.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Control ids of the title text and the report box.
constexpr int kTitleText = 1631;
constexpr int kReportEdit = 1369;

class CAboutDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(CAboutDlgTest, ShowsTheTitleAndTheReportReadOnlyWithTheKeyboardOnTheReport)
{
    const std::string title = "マルチスレッドタブファイラ zq/y   ver. 2.80 開発版(2021/08/11)";
    const std::string report = "★アーカイバDLLのバージョン\r\nUNLHA32.DLL\t- 未使用 -\r\n";
    CAboutDlg dialog(title, report);
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "バージョン情報");
        EXPECT_EQ(dialog.GetDlgItemText(kTitleText), title);
        EXPECT_EQ(dialog.GetDlgItemText(kReportEdit), report);
        auto* edit = Control<QPlainTextEdit>(dialog, kReportEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(dialog.GetWindow()->focusWidget(), edit);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Closing reads nothing back: the report keeps its line ends.
    EXPECT_EQ(dialog.Report(), report);
}

// The report's archiver lines put each version after a tab: shown in a
// fixed-pitch font with tab stops every eight characters, the versions
// stand in one column whatever the library's name, and no line wraps.
TEST_F(CAboutDlgTest, TheReportShowsInAFixedPitchFontWithItsColumns)
{
    // The names before the tabs have 11, 9 and 12 characters; with stops every eight characters
    // all three tabs end at column 16, so their versions start together. The 70 x's are the
    // longest line.
    const std::string report = "★アーカイバDLLのバージョン\r\n"
                               "UNLHA32.DLL\tVer.  2.67\r\n"
                               "ISH32.DLL\t- 未使用 -\r\n"
                               "UNARJ32J.DLL\tVer.  1.10\r\n"
                               "\r\n★zq/yのパス\r\n" +
                               std::string(70, 'x') + "\r\n";
    CAboutDlg dialog("title", report);
    WhenShown(dialog, [&] {
        auto* edit = Control<QPlainTextEdit>(dialog, kReportEdit);
        ASSERT_NE(edit, nullptr);
        ExpectFixedPitchCells(*edit);
        auto afterTab = [&](int line) {
            const QTextBlock block = edit->document()->findBlockByNumber(line);
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + block.text().indexOf(QLatin1Char('\t')) + 1);
            return edit->cursorRect(cursor).x();
        };
        EXPECT_EQ(afterTab(2), afterTab(1));
        EXPECT_EQ(afterTab(3), afterTab(1));
        const int longest = edit->fontMetrics().horizontalAdvance(QString(70, QLatin1Char('x')));
        // The viewport must fit the 70 x's plus the document margin on both sides, or that line
        // would wrap.
        EXPECT_GE(edit->viewport()->width(), longest + 2 * edit->document()->documentMargin());
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
