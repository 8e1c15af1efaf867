#include "ui/dialogs/CAboutDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace {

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

}  // namespace
