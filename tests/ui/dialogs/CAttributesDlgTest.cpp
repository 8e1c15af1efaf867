/*
 * Checks CAttributesDlg through its public fields: a test fills targetText and current, may call
 * UseCurrentAttributes, then edits the boxes while the dialog is shown and reads newState and
 * recurse after DoModal. With several targets the new boxes are three-state and start
 * undetermined, with the current attributes shown in disabled boxes; newState reads 1 for checked,
 * 0 for cleared and 2 for a box left undetermined. With UseCurrentAttributes the boxes are
 * two-state and start at the current values. Cancel leaves newState as it was.
 */
#include "ui/dialogs/CAttributesDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QCheckBox>

namespace {

using D = CAttributesDlg;

class CAttributesDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Finds an attribute check box by its control id.
    static QCheckBox* Box(const D& dialog, int id) { return Control<QCheckBox>(dialog, id); }

    ZQScriptedUiService ui;
};

TEST_F(CAttributesDlgTest, SeveralItemsStartUndeterminedAndAnUntouchedBoxKeepsItsAttribute)
{
    D dialog;
    dialog.targetText = "マークされた項目";
    // The current attributes, shown in the disabled boxes, and left unchanged by the edits.
    const int current[] = {1, 0, 1, 0};
    std::copy(std::begin(current), std::end(current), dialog.current);
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kTargetEdit), "マークされた項目");
        for (int i = 0; i < D::kCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Box(dialog, D::kNewBoxes[i])->isTristate());
            EXPECT_EQ(Box(dialog, D::kNewBoxes[i])->checkState(), Qt::PartiallyChecked);
            EXPECT_FALSE(Box(dialog, D::kCurrentBoxes[i])->isEnabled());
            EXPECT_EQ(Box(dialog, D::kCurrentBoxes[i])->isChecked(), current[i] == 1);
        }
        Box(dialog, D::kNewBoxes[D::kReadOnly])->setCheckState(Qt::Checked);
        Box(dialog, D::kNewBoxes[D::kHidden])->setCheckState(Qt::Unchecked);
        // Turning on the recurse box is what makes recurse read 1 afterwards.
        Toggle(dialog, D::kRecurseBox);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const int expected[] = {1, 0, 2, 2};
    for (int i = 0; i < D::kCount; ++i)
        EXPECT_EQ(dialog.newState[i], expected[i]) << i;
    EXPECT_EQ(dialog.recurse, 1);
}

TEST_F(CAttributesDlgTest, OneItemHasTwoStateBoxesThatStartAtItsAttributes)
{
    D dialog;
    dialog.targetText = "a.txt";
    const int current[] = {0, 1, 0, 1};
    std::copy(std::begin(current), std::end(current), dialog.current);
    // Switches the new boxes to two-state ones that start at current.
    dialog.UseCurrentAttributes();
    WhenShown(dialog, [&] {
        for (int i = 0; i < D::kCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(Box(dialog, D::kNewBoxes[i])->isTristate());
            EXPECT_EQ(Box(dialog, D::kNewBoxes[i])->isChecked(), current[i] == 1);
        }
        // Clicking twice comes back to where it started, never undetermined.
        Toggle(dialog, D::kNewBoxes[D::kSystem]);
        Toggle(dialog, D::kNewBoxes[D::kArchive]);
        Toggle(dialog, D::kNewBoxes[D::kArchive]);
        Toggle(dialog, D::kNewBoxes[D::kHidden]);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Hidden goes from 1 to 0, system from 0 to 1, archive from 1 to 0 and back to 1, and
    // read-only stays 0.
    const int expected[] = {0, 0, 1, 1};
    for (int i = 0; i < D::kCount; ++i)
        EXPECT_EQ(dialog.newState[i], expected[i]) << i;
    EXPECT_EQ(dialog.recurse, 0);
}

TEST_F(CAttributesDlgTest, CancelLeavesTheAnswerAsItWas)
{
    D dialog;
    WhenShown(dialog, [&] {
        Box(dialog, D::kNewBoxes[0])->setCheckState(Qt::Checked);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The box was checked, but cancel keeps the 2 that newState held before the dialog opened.
    EXPECT_EQ(dialog.newState[0], 2);
}

}  // namespace
