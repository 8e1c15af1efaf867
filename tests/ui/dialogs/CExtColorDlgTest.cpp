/*
 * Tests the extension colour dialog, which edits the ZQExtColorTable that `colors` points at and
 * leaves it unchanged on Cancel. The fixture seeds txt and zip before each test. Add asks for an
 * extension through a nested input prompt, the colour button opens a QColorDialog, and Remove asks
 * for confirmation through a message box answered by the scripted UI service, which also records
 * each box shown.
 */
#include "ui/dialogs/CExtColorDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/framework/CColStrListBox.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Control id of the editable combo in the input prompt.
constexpr int kInputCombo = 1479;

class CExtColorDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CExtColorDlgTest()
    {
        table.SetExtColor("txt", 0x0000FF);
        table.SetExtColor("zip", 0x00FF00);
    }

    CColStrListBox* List(CExtColorDlg& dialog) { return dynamic_cast<CColStrListBox*>(dialog.GetDlgItem(CExtColorDlg::kListId)); }
    /// Types `text` into the next input prompt and answers OK (or Cancel).
    static void AnswerInput(const std::string& text, bool ok = true)
    {
        // Must be queued before the click on the add button, since that click returns only after
        // the prompt closes.
        WhenModalShows([text, ok](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), "拡張子別色設定");
            ControlOf<QComboBox>(window, kInputCombo)->setEditText(QString::fromStdString(text));
            ControlOf<QPushButton>(window, ok ? IDOK : IDCANCEL)->click();
        });
    }

    ZQScriptedUiService ui;
    ZQExtColorTable table;
};

TEST_F(CExtColorDlgTest, AddRefusesAKnownExtensionIgnoringCaseAndCancelAddsNothing)
{
    CExtColorDlg dialog;
    dialog.colors = &table;
    WhenShown(dialog, [&] {
        EXPECT_EQ(List(dialog)->count(), 2);
        EXPECT_EQ(List(dialog)->currentRow(), 0);
        EXPECT_EQ(List(dialog)->GetColor(0), 0x0000FFu);
        // "TXT" is refused although the table holds "txt", so the match ignores case and a message
        // box reports it; the cancelled "md" then adds nothing.
        AnswerInput("TXT");
        Click(dialog, CExtColorDlg::kAddButton);
        AnswerInput("md", false);
        Click(dialog, CExtColorDlg::kAddButton);
        EXPECT_EQ(List(dialog)->count(), 2);
        AnswerInput("c");
        Click(dialog, CExtColorDlg::kAddButton);
        EXPECT_EQ(List(dialog)->count(), 3);
        // The new extension lands on row 0 with white, 0xFFFFFF.
        EXPECT_EQ(List(dialog)->GetText(0), "c");
        EXPECT_EQ(List(dialog)->GetColor(0), 0xFFFFFFu);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Only the refused duplicate raised a box; the two other adds did not.
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "\"TXT\"は、既に登録されています");
    EXPECT_EQ(table.GetColors().size(), 3u);
}

TEST_F(CExtColorDlgTest, ColourAndRemovalChangeTheCopyAndCancelKeepsTheCallersTable)
{
    const ZQExtColorTable before = table;
    CExtColorDlg dialog;
    dialog.colors = &table;
    WhenShown(dialog, [&] {
        List(dialog)->setCurrentRow(1);
        WhenModalShows([](QWidget& window) {
            auto* chooser = qobject_cast<QColorDialog*>(&window);
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
            chooser->accept();
        });
        Click(dialog, CExtColorDlg::kColorButton);
        EXPECT_EQ(List(dialog)->currentRow(), 1);
        // The colour is kept as 0xBBGGRR: red 0x12, green 0x34 and blue 0x56 give 0x563412.
        EXPECT_EQ(List(dialog)->GetColor(1), 0x563412u);
        // The first remove is answered No and keeps the row; the second is answered Yes and
        // removes zip, so two boxes are recorded.
        ui.QueueAnswer(IDNO);
        Click(dialog, CExtColorDlg::kRemoveButton);
        EXPECT_EQ(List(dialog)->count(), 2);
        ui.QueueAnswer(IDYES);
        Click(dialog, CExtColorDlg::kRemoveButton);
        EXPECT_EQ(List(dialog)->count(), 1);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel leaves the caller's table equal to the copy taken before the dialog.
    EXPECT_EQ(table.GetColors(), before.GetColors());
    ASSERT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(ui.Boxes()[0].text, "拡張子\"zip\"の色設定を削除してもよろしいですか？");
    EXPECT_EQ(ui.Boxes()[0].caption, "拡張子の削除");
}

}  // namespace
