/*
 * Checks the new folder dialog: the name it proposes from a date, the earlier names it offers, and
 * how the typed name is cleaned and recorded. History is read and written through a section named
 * by the dialog, so SavedHistory reloads it at the dialog's size to see what OK stored. Drive T
 * maps to a temporary tree that serves as the parent folder.
 */
#include "ui/dialogs/CMakeDirDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryList.h"
#include "platform/TimeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace {

using D = CMakeDirDlg;

class CMakeDirDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    static ZQHistoryList SavedHistory()
    {
        ZQHistoryList saved;
        // The list is sized as the dialog sizes it before loading, so the same number of entries
        // is read.
        saved.Resize(D::kHistorySize);
        saved.Load(D::kHistorySection);
        return saved;
    }

    ZQPrivateHome home;
    ZQTempTree tree;
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQScriptedUiService ui;
};

TEST_F(CMakeDirDlgTest, TheDateIsProposedAndATakenOneGetsTheNextNumber)
{
    // A fixed day makes the proposal predictable: year, month and day as eight digits, here
    // 20240305.
    plat::SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 3;
    day.wDay = 5;
    struct Row {
        std::vector<std::string> present;
        const char* proposed;
    };
    const Row rows[] = {
        {{}, "20240305"},
        {{"20240305/"}, "20240305(2)"},
        // A file of the name counts as taken as well.
        {{"20240305/", "20240305(2)"}, "20240305(3)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proposed);
        // Each row gets its own empty tree as drive P, so entries from earlier rows do not count.
        ZQTempTree parent;
        ZQScopedDrives mapped{{{'P', parent.Root()}}};
        for (const std::string& entry : row.present)
            parent.Add(entry);
        // The first free name wins: the date alone, else the date followed by (2), (3) and so on.
        EXPECT_EQ(D::ProposedName(ZQPath("P:\\"), day), row.proposed);
    }
}

TEST_F(CMakeDirDlgTest, OffersTheProposalThenTheHistoryAndOkRecordsTheNameWithBackslashes)
{
    ZQHistoryList stored;
    stored.Resize(D::kHistorySize);
    // Entries added later come first and the empty one is not offered, so the combo shows the
    // proposal, then old1, then old2.
    stored.Add("old2");
    stored.Add("");
    stored.Add("old1");
    ASSERT_TRUE(stored.Save(D::kHistorySection));
    plat::SYSTEMTIME today;
    plat::GetLocalTime(&today);
    // The proposal is worked out from today's date against the same parent, so it can be compared
    // with the dialog's first item.
    const std::string proposal = D::ProposedName(ZQPath("T:\\"), today);

    D dialog;
    dialog.parentDirectory = ZQPath("T:\\");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kParentEdit), "T:\\");
        auto* combo = Control<QComboBox>(dialog, D::kNameCombo);
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0).toStdString(), proposal);
        EXPECT_EQ(combo->itemText(1).toStdString(), "old1");
        EXPECT_EQ(combo->itemText(2).toStdString(), "old2");
        EXPECT_EQ(dialog.GetDlgItemText(D::kNameCombo), proposal);
        // The name box has the focus with the proposal selected: typing replaces it.
        const QWidget* focused = dialog.GetWindow()->focusWidget();
        EXPECT_TRUE(focused == combo || focused == combo->lineEdit());
        EXPECT_EQ(combo->lineEdit()->selectedText().toStdString(), proposal);
        // Leading and trailing spaces are dropped and slashes become backslashes, so this comes
        // back as work\2024\a and goes to the front of the history.
        QTest::keyClicks(combo->lineEdit(), "  work/2024/a  ");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.newName, "work\\2024\\a");
    const ZQHistoryList saved = SavedHistory();
    EXPECT_EQ(saved.GetAt(0), "work\\2024\\a");
    EXPECT_EQ(saved.GetAt(1), "old1");
}

TEST_F(CMakeDirDlgTest, AnEmptyNameComesBackAsItIsAndIsNotRecorded)
{
    D dialog;
    dialog.parentDirectory = ZQPath("T:\\");
    WhenShown(dialog, [&] {
        // Spaces alone trim to nothing; OK still closes and returns the empty name, and the
        // history gets no entry.
        Control<QComboBox>(dialog, D::kNameCombo)->lineEdit()->setText("   ");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.newName, "");
    EXPECT_EQ(SavedHistory().GetAt(0), "");
}

}  // namespace
