/*
 * Tests the default-sort dialog, which lists drives with their sort settings and edits one or
 * several of them through a nested sort-setting dialog. The fixture maps T, U and V to fresh
 * temporary trees for its lifetime. Helpers find a row by its drive column and script the nested
 * dialog to choose the size key. The tests cover the column text built from a ZQSortOption, one
 * edit applied to every selected drive, and a letter key that opens the editor only for a drive
 * that has a row.
 */
#include "ui/dialogs/CDefaultSortDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/framework/CRevListCtrl.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>

namespace {

// Control id of the size radio button in the nested sort-setting dialog, used by AnswerWithSize.
constexpr int kSizeRadio = 1087;

class CDefaultSortDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // dynamic_cast yields null if the control with kListId is not a CRevListCtrl.
    CRevListCtrl* List(CDefaultSortDlg& dialog) { return dynamic_cast<CRevListCtrl*>(dialog.GetDlgItem(CDefaultSortDlg::kListId)); }
    /// The row whose drive column reads `drive`; -1 when none.
    int RowOf(CDefaultSortDlg& dialog, const std::string& drive)
    {
        // Linear scan over the rows, comparing column 0 with the drive text such as "U:".
        for (int row = 0; row < List(dialog)->GetItemCount(); ++row)
            if (List(dialog)->GetItemText(row, 0) == drive)
                return row;
        return -1;
    }
    /// Chooses the size key in the next sort-setting dialog, checking its caption.
    void AnswerWithSize(const std::string& caption)
    {
        // The callback must be registered before the click that opens the nested dialog, as each
        // test here does, since that click returns only once the nested dialog has ended.
        WhenModalShows([caption](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), caption);
            ControlOf<QRadioButton>(window, kSizeRadio)->click();
            ControlOf<QAbstractButton>(window, IDOK)->click();
        });
    }

    ZQPrivateHome home;
    ZQTempTree t;
    ZQTempTree u;
    ZQTempTree v;
    ZQScopedDrives drives{{{'T', t.Root()}, {'U', u.Root()}, {'V', v.Root()}}};
};

TEST_F(CDefaultSortDlgTest, ColumnsShowKeyDirectionGroupsAndExtensions)
{
    ZQSortOption option;
    option.SetKey(ZQSortOption::kByWriteTime);
    option.SetAttributeGroups(ZQSortOption::kGroupDirectories | ZQSortOption::kGroupReadOnly);
    option.SetPriorityExtensions("lzh;zip");
    // The four columns are key name, direction, attribute-group letters and priority extensions;
    // two groups give "DR" padded with spaces to five places.
    EXPECT_EQ(CDefaultSortDlg::SortColumns(option), (std::vector<std::string>{"修正時刻", "昇▲", "DR   ", "lzh;zip"}));
    // Key 8 is shown with the fallback name, reverse switches the direction text, and 0x3F turns
    // on all five group letters DRHSA.
    option.SetKey(8);
    option.SetReverse(true);
    option.SetAttributeGroups(0x3F);
    EXPECT_EQ(CDefaultSortDlg::SortColumns(option), (std::vector<std::string>{"不明", "降▼", "DRHSA", "lzh;zip"}));
}

TEST_F(CDefaultSortDlgTest, OneEditStoresTheSettingForEverySelectedDrive)
{
    CDefaultSortDlg dialog;
    dialog.currentDirectory = ZQPath("U:\\x");
    WhenShown(dialog, [&] {
        CRevListCtrl* list = List(dialog);
        // The focused row follows the drive of currentDirectory, here U: from U:\x.
        EXPECT_EQ(list->GetFocusedItem(), RowOf(dialog, "U:"));
        // The last row is the UNC entry with its network label, after the drive rows.
        EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 0), "\\\\UNC");
        EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 1), "ネットワーク");
        for (const char* drive : {"T:", "U:", "V:"})
            list->topLevelItem(RowOf(dialog, drive))->setSelected(true);
        AnswerWithSize("自動ソート条件");
        // A single edit through the nested dialog writes the size key to all three selected rows,
        // as the V: row's text shows.
        Click(dialog, CDefaultSortDlg::kEditButton);
        EXPECT_EQ(list->GetItemText(RowOf(dialog, "V:"), 2), "サイズ");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // After OK each edited root reads back the size key, while C, never edited, keeps the name
    // key.
    for (const char* root : {"T:\\", "U:\\", "V:\\"})
        EXPECT_EQ(ZQSortOption::ForPath(ZQPath(root)).GetKey(), ZQSortOption::kBySize) << root;
    EXPECT_EQ(ZQSortOption::ForPath(ZQPath("C:\\")).GetKey(), ZQSortOption::kByName);
}

TEST_F(CDefaultSortDlgTest, ALetterEditsItsDriveAndOnlyWhenItHasARow)
{
    CDefaultSortDlg dialog;
    dialog.currentDirectory = ZQPath("T:\\");
    WhenShown(dialog, [&] {
        // No D: here: nothing opens, nothing changes.
        KeyOn(dialog, CDefaultSortDlg::kListId, Qt::Key_D);
        EXPECT_EQ(List(dialog)->GetItemText(RowOf(dialog, "T:"), 2), "ファイル");
        // A letter key edits one drive, so the nested caption carries that drive in parentheses.
        AnswerWithSize("自動ソート条件(V:)");
        KeyOn(dialog, CDefaultSortDlg::kListId, Qt::Key_V);
        EXPECT_EQ(List(dialog)->GetFocusedItem(), RowOf(dialog, "V:"));
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQSortOption::ForPath(ZQPath("V:\\")).GetKey(), ZQSortOption::kBySize);
    // T was the current drive but was never edited, so it still sorts by name.
    EXPECT_EQ(ZQSortOption::ForPath(ZQPath("T:\\")).GetKey(), ZQSortOption::kByName);
}

}  // namespace
