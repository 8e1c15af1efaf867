/*
 * Tests the drive-change dialog against two scoped drives, C and T, each mapped to a folder of a
 * temporary tree. The first test checks the entry text and the row preselected from the incoming
 * `result` path, then a choice by row. The second checks that a single key ends the dialog with
 * that drive's root, even for a letter that is not mapped. Each test scripts the dialog from a
 * callback that runs once it is shown and then calls DoModal.
 */
#include "ui/dialogs/CChangeDriveDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

using D = CChangeDriveDlg;

class CChangeDriveDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQTempTree tree{std::initializer_list<std::string>{"c/", "t/"}};
    // Only C and T are mapped, which is why the entry list below holds exactly two entries, C
    // first.
    ZQScopedDrives drives{{{'C', tree.Host("c")}, {'T', tree.Host("t")}}};
    ZQScriptedUiService ui;
};

TEST_F(CChangeDriveDlgTest, ListsTheDrivesAndPreselectsTheGivenOne)
{
    const std::vector<std::string> entries = D::DriveEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind("[-C-]  ", 0), 0u);
    EXPECT_EQ(entries[1].rfind("[-T-]  ", 0), 0u);
    D dialog;
    // The path set before DoModal picks the preselected row: T:\somewhere selects row 1, the T
    // entry.
    dialog.result = ZQPath("T:\\somewhere");
    WhenShown(dialog, [&] {
        auto* list = Control<QListWidget>(dialog, D::kList);
        EXPECT_EQ(list->item(0)->text().toStdString(), entries[0]);
        EXPECT_EQ(list->currentRow(), 1);
        list->setCurrentRow(0);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.result.GetText(), "C:\\");
}

TEST_F(CChangeDriveDlgTest, AKeyChoosesItsDriveAtOnceWhetherOrNotItExists)
{
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* root;
    };
    // A digit picks the letter at that position counted from A, so 3 gives C and keypad 1 gives A;
    // Q is not mapped and still ends the dialog.
    const Row rows[] = {
        {Qt::Key_3, Qt::NoModifier, "C:\\"},
        {Qt::Key_1, Qt::KeypadModifier, "A:\\"},
        {Qt::Key_Q, Qt::NoModifier, "Q:\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.root);
        D dialog;
        WhenShown(dialog, [&] { KeyOn(dialog, D::kList, row.key, row.modifiers); });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.result.GetText(), row.root);
    }
}

}  // namespace
