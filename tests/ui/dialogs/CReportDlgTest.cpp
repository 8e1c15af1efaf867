#include "ui/dialogs/CReportDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace {

constexpr int kReportEdit = 1271;

class CReportDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQScriptedUiService ui;
};

TEST_F(CReportDlgTest, ShowsTheBuiltTextReadOnlyUnderItsTitle)
{
    CReportDlg dialog;
    EXPECT_EQ(dialog.title, "結果報告");
    dialog.title = "コピー／実行結果";
    dialog.AppendText("T:\\a.txt");
    dialog.AppendNewLine();
    dialog.AppendText("上書き: T:\\b.txt");
    EXPECT_EQ(dialog.text, "T:\\a.txt\r\n上書き: T:\\b.txt");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "コピー／実行結果");
        auto* edit = Control<QPlainTextEdit>(dialog, kReportEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->textCursor().hasSelection());
        EXPECT_EQ(dialog.GetDlgItemText(kReportEdit), "T:\\a.txt\r\n上書き: T:\\b.txt");
        EXPECT_EQ(dialog.GetDlgItemText(IDOK), "閉じる(&C)");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.text, "T:\\a.txt\r\n上書き: T:\\b.txt");
}

TEST_F(CReportDlgTest, EscapeClosesIt)
{
    CReportDlg dialog;
    dialog.AppendText("x");
    WhenShown(dialog, [&] { QTest::keyClick(dialog.GetWindow(), Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
