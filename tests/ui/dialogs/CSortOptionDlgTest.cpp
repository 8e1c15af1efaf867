/*
 * Tests the sort-option dialog in two ways: the static mapping between sort keys and radio
 * positions, and a round trip through the dialog. In the round trip, a ZQSortOption is copied into
 * sortOption, shown in the controls, changed by scripted clicks and read back after DoModal
 * returns IDOK. DoModal blocks until the dialog closes, so each test first schedules its checks
 * and clicks with WhenShown, and they then run from inside the modal loop.
 */
#include "ui/dialogs/CSortOptionDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

constexpr int kWriteRadio = 1086;
constexpr int kSizeRadio = 1087;
constexpr int kDescendingRadio = 1090;
constexpr int kDirectoryCheck = 1634;
constexpr int kReadOnlyCheck = 1390;
constexpr int kArchiveCheck = 1393;
constexpr int kNewFirstCheck = 1650;
constexpr int kExtensions = 1633;

class CSortOptionDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(CSortOptionDlgTest, KeysAndRadiosMapBothWays)
{
    // key: 0 name, 1 extension, 2 last write, 3 size, 4 creation, 5 access, 6 none.
    const int radioOfKey[] = {0, 1, 5, 2, 3, 4, 6};
    // Both directions are checked for each key. For example, key 2 maps to radio 5 and radio 5
    // maps back to key 2. Key 7, key -1 and radio 7 lie outside the table and all give -1.
    for (int key = 0; key < 7; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CSortOptionDlg::RadioOfKey(key), radioOfKey[key]);
        EXPECT_EQ(CSortOptionDlg::KeyOfRadio(radioOfKey[key]), key);
    }
    EXPECT_EQ(CSortOptionDlg::RadioOfKey(7), -1);
    EXPECT_EQ(CSortOptionDlg::RadioOfKey(-1), -1);
    EXPECT_EQ(CSortOptionDlg::KeyOfRadio(7), -1);
}

TEST_F(CSortOptionDlgTest, ShowsTheSettingAndStoresWhatIsChosen)
{
    CSortOptionDlg dialog;
    ZQSortOption option;
    option.SetKey(ZQSortOption::kByWriteTime);
    // Bit 0x8 is no group a box shows: it goes on OK.
    option.SetAttributeGroups(ZQSortOption::kGroupDirectories | ZQSortOption::kGroupReadOnly | 0x8);
    // Group flags start at 0x6, and the new-first box shows unchecked. Clicking that box leads the
    // test to expect 0x7, so the box sets bit 0x1 and leaves the other bits as they were.
    option.SetGroupFlags(0x6);
    option.SetPriorityExtensions("lzh;zip");
    dialog.sortOption = option;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "ソート条件");
        EXPECT_EQ(dialog.IsDlgButtonChecked(kWriteRadio), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kDirectoryCheck), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kReadOnlyCheck), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kNewFirstCheck), 0);
        EXPECT_EQ(dialog.GetDlgItemText(kExtensions), "lzh;zip");
        Click(dialog, kSizeRadio);
        Click(dialog, kDescendingRadio);
        Click(dialog, kReadOnlyCheck);
        Click(dialog, kArchiveCheck);
        Click(dialog, kNewFirstCheck);
        dialog.SetDlgItemText(kExtensions, "txt");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.sortOption.GetKey(), ZQSortOption::kBySize);
    EXPECT_TRUE(dialog.sortOption.IsReverse());
    // Directories stays on, read-only is clicked off and archive is clicked on.
    EXPECT_EQ(dialog.sortOption.GetAttributeGroups(), ZQSortOption::kGroupDirectories | ZQSortOption::kGroupArchive);
    EXPECT_EQ(dialog.sortOption.GetGroupFlags(), 0x7u);
    EXPECT_EQ(dialog.sortOption.GetPriorityExtensions(), "txt");
}

TEST_F(CSortOptionDlgTest, AKeyNoRadioShowsIsKeptOnOk)
{
    CSortOptionDlg dialog;
    dialog.caption = "ファイルの一時的なソート";
    // RadioOfKey gives -1 for any key past 6, so key 9 has no radio. None of the seven radios may
    // start checked, and OK must leave the key at 9 instead of replacing it.
    dialog.sortOption.SetKey(9);
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "ファイルの一時的なソート");
        for (int id : {1084, 1085, 1087, 1274, 1275, 1086, 1276})
            EXPECT_EQ(dialog.IsDlgButtonChecked(id), 0) << id;
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.sortOption.GetKey(), 9);
}

}  // namespace
