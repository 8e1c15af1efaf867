/*
 * Checks the single line input dialog. It shows its caption, prompt and starting text, and fills
 * the combo box from an optional history. It returns the typed text on OK and leaves the text
 * untouched on Cancel.
 */
#include "ui/dialogs/CInputDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQStringList.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace {

// Control identifiers of the prompt label and the editable combo box.
constexpr int kPrompt = 1083;
constexpr int kCombo = 1479;

// A string list filled directly, as its owner would have loaded it.
class FilledList : public ZQStringList {
public:
    // Sets the protected list contents directly, so no file has to be loaded.
    explicit FilledList(std::vector<std::string> entries) { m_strings = std::move(entries); }
};

class CInputDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQScriptedUiService ui;
};

TEST_F(CInputDlgTest, OffersTheHistoryAndReturnsTheTextTyped)
{
    // The empty entry is not offered, so the combo holds two items.
    const FilledList history({"*.txt", "", "*.c"});
    CInputDlg dialog;
    dialog.caption = "ワイルドカードによるマーク";
    dialog.prompt = "マークするファイル名";
    dialog.text = "*.h";
    dialog.history = &history;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "ワイルドカードによるマーク");
        EXPECT_EQ(dialog.GetDlgItemText(kPrompt), "マークするファイル名");
        EXPECT_EQ(dialog.GetDlgItemText(kCombo), "*.h");
        auto* combo = Control<QComboBox>(dialog, kCombo);
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0).toStdString(), "*.txt");
        EXPECT_EQ(combo->itemText(1).toStdString(), "*.c");
        // Selecting all first makes the typed text replace *.h instead of adding to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "*.md");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.text, "*.md");
}

TEST_F(CInputDlgTest, WithoutAHistoryTheListIsEmptyAndCancelKeepsTheText)
{
    CInputDlg dialog;
    dialog.text = "keep";
    WhenShown(dialog, [&] {
        EXPECT_EQ(Control<QComboBox>(dialog, kCombo)->count(), 0);
        QTest::keyClicks(Control<QComboBox>(dialog, kCombo)->lineEdit(), "x");
        Click(dialog, IDCANCEL);
    });
    // The typed x is dropped: Cancel keeps the text set before opening.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.text, "keep");
}

}  // namespace
