/*
 * Tests the properties dialog for a file on drive T:, which is mapped to a temporary tree; each
 * control is checked by its id. A path that does not exist makes DoModal return IDCANCEL.
 */
#include "ui/dialogs/CShellPropertiesDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CShellPropertiesDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQTempTree m_tree{{"d/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(CShellPropertiesDlgTest, ShowsNameFolderSizeAndAttributes)
{
    // 1234 bytes, so the size shows with a thousands separator as 1,234.
    m_tree.Add("d/日本 語.txt", std::string(1234, 'x'));
    // Setting read-only makes one attribute box checked while another stays clear.
    ASSERT_TRUE(plat::SetFileAttributes("T:\\d\\日本 語.txt", plat::FILE_ATTRIBUTE_READONLY));
    CShellPropertiesDlg dialog;
    dialog.path = "T:\\d\\日本 語.txt";
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "日本 語.txtのプロパティ");
        EXPECT_EQ(dialog.GetDlgItemText(1001), "日本 語.txt");
        EXPECT_EQ(dialog.GetDlgItemText(1003), "T:\\d");
        EXPECT_EQ(dialog.GetDlgItemText(1004), "1,234 バイト");
        // Only checked for being non-empty.
        EXPECT_FALSE(dialog.GetDlgItemText(1006).empty());
        EXPECT_EQ(dialog.IsDlgButtonChecked(1008), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(1010), 0);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    CShellPropertiesDlg gone;
    gone.path = "T:\\d\\gone.txt";
    // No callback is registered: the missing file ends DoModal with IDCANCEL without any click.
    EXPECT_EQ(gone.DoModal(), IDCANCEL);
}

}  // namespace
