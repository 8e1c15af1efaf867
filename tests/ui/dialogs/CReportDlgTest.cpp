/*
 * Tests the report dialog through Qt. Each test sets the dialog's public title, text and
 * fixedPitch fields, then registers a WhenShown callback that inspects the shown controls and ends
 * the dialog with a click or a key. It then calls DoModal and checks the returned id. The callback
 * runs while DoModal holds the dialog up, so it must end the dialog for DoModal to return.
 * AppendText and AppendNewLine build the text field before the dialog is shown.
 */
#include "ui/dialogs/CReportDlg.h"

#include "common/ZQDriveReport.h"
#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQFixedPitchChecks.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

// Control id by which the tests reach the report's text edit; every lookup below goes through it.
constexpr int kReportEdit = 1271;

class CReportDlgTest : public ::testing::Test {
protected:
    // A Qt application must exist before any widget is made, so it is ensured once for the whole
    // suite.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Held as a member so it lives across the whole test, from building the dialog until DoModal
    // returns.
    ZQScriptedUiService ui;
};

TEST_F(CReportDlgTest, ShowsTheBuiltTextReadOnlyUnderItsTitle)
{
    CReportDlg dialog;
    // A new dialog carries a default title, which the next line replaces before the dialog is
    // shown.
    EXPECT_EQ(dialog.title, "結果報告");
    dialog.title = "コピー／実行結果";
    dialog.AppendText("T:\\a.txt");
    dialog.AppendNewLine();
    dialog.AppendText("上書き: T:\\b.txt");
    // AppendNewLine adds CRLF, not a bare LF, so the two appended pieces are joined by "\r\n".
    EXPECT_EQ(dialog.text, "T:\\a.txt\r\n上書き: T:\\b.txt");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "コピー／実行結果");
        auto* edit = Control<QPlainTextEdit>(dialog, kReportEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->textCursor().hasSelection());
        // The edit shows the text unchanged, CRLF included, when read back by its id.
        EXPECT_EQ(dialog.GetDlgItemText(kReportEdit), "T:\\a.txt\r\n上書き: T:\\b.txt");
        EXPECT_EQ(dialog.GetDlgItemText(IDOK), "閉じる(&C)");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Showing and closing the dialog leaves the text field as it was built.
    EXPECT_EQ(dialog.text, "T:\\a.txt\r\n上書き: T:\\b.txt");
}

// The drive report pads its captions for a fixed-pitch font: shown in one,
// the colons of the number lines stand in one column and no line wraps or
// is cut at the dialog's edge.
TEST_F(CReportDlgTest, AReportPaddedForAFixedPitchFontShowsItsColumns)
{
    // The counts differ in digits: the clusters have 9, the free bytes 12 and the total bytes 13.
    // Only the caption padding can therefore line up the colons.
    ZQDriveReport report;
    report.root = "C:\\";
    report.typeText = "Hard Disk";
    report.sectorsPerCluster = 8;
    report.bytesPerSector = 512;
    report.freeClusters = 123456789;
    report.totalClusters = 987654321;
    report.freeBytes = 505678901234;
    report.totalBytes = 4045678901234;
    report.fileSystemName = "ext4";
    CReportDlg dialog;
    dialog.title = ZQDriveReport::kTitle;
    dialog.text = report.Format();
    // Asks for the fixed-pitch font the padded captions were laid out for.
    dialog.fixedPitch = true;
    WhenShown(dialog, [&] {
        auto* edit = Control<QPlainTextEdit>(dialog, kReportEdit);
        ASSERT_NE(edit, nullptr);
        ExpectFixedPitchCells(*edit);
        // Lines 3 to 11: label, kind, serial and the six numbers.
        const int colon = DrawnColumn(*edit, 3, QStringLiteral("："));
        for (int line = 4; line <= 11; ++line) {
            // Puts the failing line's own text into any failure message.
            SCOPED_TRACE(edit->document()->findBlockByNumber(line).text().toStdString());
            EXPECT_EQ(DrawnColumn(*edit, line, QStringLiteral("：")), colon);
        }
        // Blocks 8 and 9 both contain this word, and it must be drawn at the same column in each.
        EXPECT_EQ(DrawnColumn(*edit, 8, QStringLiteral("クラスタ")), DrawnColumn(*edit, 9, QStringLiteral("クラスタ")));
        // The widest line fits beside the document's margin.
        int widest = 0;
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            widest = std::max(widest, edit->fontMetrics().horizontalAdvance(block.text()));
        // The margin counts once on each side. For example, a 600-pixel line with a 4-pixel margin
        // needs a viewport at least 608 wide.
        EXPECT_GE(edit->viewport()->width(), widest + 2 * edit->document()->documentMargin());
        EXPECT_FALSE(edit->horizontalScrollBar()->isVisible());
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(CReportDlgTest, EscapeClosesIt)
{
    CReportDlg dialog;
    dialog.AppendText("x");
    // Escape ends the dialog through its cancel path, so DoModal returns IDCANCEL rather than
    // IDOK.
    WhenShown(dialog, [&] { QTest::keyClick(dialog.GetWindow(), Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
