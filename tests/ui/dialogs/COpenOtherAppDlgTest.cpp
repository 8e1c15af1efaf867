/*
 * Checks that the first row of the list in the dialog for opening a file with another program
 * names the viewer chosen for the extension. The "[Shift]で終了" note appears only for a program of
 * one's own whose Shift setting is on. Each case saves a "txt" record in a private home, opens a
 * dialog for that extension, reads the list's first item while the dialog is shown, and then
 * cancels it.
 */
#include "ui/dialogs/COpenOtherAppDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQRegistryExt.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

class COpenOtherAppDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQPrivateHome home;
    ZQScriptedUiService ui;
};

TEST_F(COpenOtherAppDlgTest, TheViewerRowSaysShiftEndsItOnlyWhereItCan)
{
    // The desktop's association is not waited for, so Shift ends nothing.
    const struct {
        int method;
        int killByShift;
        const char* row;
    } rows[] = {
        {ZQRegistryExt::kStandard, 1, "  [Enter]         標準テキストビューワ"},
        {ZQRegistryExt::kAssociation, 1, "  [Enter]         システムの関連付け"},
        {ZQRegistryExt::kOwnProgram, 1, "  [Enter]         less [Shift]で終了"},
        {ZQRegistryExt::kOwnProgram, 0, "  [Enter]         less"},
    };
    // A new record is built and saved on each pass, so each dialog reads only that case's method
    // and Shift flag.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        ZQRegistryExt record;
        record.selectViewer = row.method;
        record.viewer = "less";
        record.killByShift = row.killByShift;
        record.SaveAs("txt");
        COpenOtherAppDlg dialog;
        dialog.extension = "txt";
        QString shown;
        // The text is read inside the shown callback because the list exists only while DoModal
        // runs, and EndDialog then lets DoModal return.
        WhenShown(dialog, [&] {
            shown = Control<QListWidget>(dialog, COpenOtherAppDlg::kList)->item(0)->text();
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(shown.toStdString(), row.row);
    }
}

}  // namespace
