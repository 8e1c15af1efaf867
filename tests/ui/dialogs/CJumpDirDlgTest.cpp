/*
 * Checks the jump folder dialog, which shows one tab per page and a fixed row per key. It jumps to
 * the folder of a pressed key and lets pages and entries be edited while it is open. The fixture
 * writes a jump_dir.xml with three pages into a settings folder on drive T and loads it. The
 * dialog changes that store and saves it, so tests read the file or reload it to see what was
 * kept. InNestedDialog reaches dialogs opened from the jump dialog by waiting for them on the
 * event loop.
 */
#include "ui/dialogs/CJumpDirDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQJumpDir.h"
#include "options/ZQOptions.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/dialogs/CRegistDirDlg.h"
#include "ui/framework/CRevListCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using K = CJumpDirDlg;

class CJumpDirDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CJumpDirDlgTest() : tree({"settings/"}), drives({{'T', tree.Root()}})
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        // Page 1 holds keys C1, C3, B and C4, with C4 lacking a folder; page 3 has no entries, and
        // page 1 is active.
        tree.Add("settings/jump_dir.xml",
                 "<jump active=\"1\">"
                 "<page no=\"1\" title=\"仕事\"><item key=\"C1\" title=\"一\" dest=\"T:\\one\"/>"
                 "<item key=\"C3\" title=\"三\" dest=\"T:\\three\"/><item key=\"B\" title=\"b\" dest=\"T:\\b\"/>"
                 "<item key=\"C4\" title=\"空\" dest=\"\"/></page>"
                 "<page no=\"2\" title=\"A&amp;B\"><item key=\"C1\" title=\"二の一\" dest=\"T:\\2-1\"/></page>"
                 "<page no=\"3\" title=\"三頁\"/>"
                 "</jump>");
        jump.Load();
        dialog.jumpDir = &jump;
    }
    ~CJumpDirDlgTest() override { ZQOptions::ConfigDir.Set(m_oldConfigDir); }

    QTabBar* Tabs() { return Control<QTabBar>(dialog, K::kTabs); }
    CRevListCtrl* List() { return static_cast<CRevListCtrl*>(dialog.GetDlgItem(K::kList)); }

    std::vector<std::string> TabTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Tabs()->count(); ++i)
            texts.push_back(Tabs()->tabText(i).toStdString());
        return texts;
    }

    /// Runs `act` in the next modal dialog that opens over the jump dialog.
    static void InNestedDialog(std::function<void(QWidget*)> act)
    {
        // A zero-delay timer retries on each turn of the event loop until a visible modal other
        // than the one named dialog156 is active. So the action can be queued before the click
        // that opens the nested dialog, and it runs once that dialog is up.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() == "dialog156") {
                InNestedDialog(act);
                return;
            }
            act(modal);
        });
    }

    ZQScriptedUiService ui;
    ZQTempTree tree;
    ZQScopedDrives drives;
    ZQJumpDir jump;
    CJumpDirDlg dialog;

private:
    ZQPath m_oldConfigDir;
};

TEST_F(CJumpDirDlgTest, ShowsEveryPageAndAllKeysAndJumpsByKey)
{
    WhenShown(dialog, [&] {
        // A tab label doubles an ampersand, since a single one would mark a shortcut, so A&B shows
        // as A&&B.
        EXPECT_EQ(TabTexts(), (std::vector<std::string>{"1.仕事", "2.A&&B", "3.三頁"}));
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        // Every key has a row, set or not: C1 to C9, A to Z, then 1 to 9, giving 9 + 26 + 9 = 44;
        // row 9 is A and row 34 is Z.
        ASSERT_EQ(List()->GetItemCount(), 44);
        EXPECT_EQ(List()->GetItemText(0, 0), "C1");
        EXPECT_EQ(List()->GetItemText(8, 0), "C9");
        EXPECT_EQ(List()->GetItemText(9, 0), "A");
        EXPECT_EQ(List()->GetItemText(34, 0), "Z");
        EXPECT_EQ(List()->GetItemText(35, 0), "1");
        EXPECT_EQ(List()->GetItemText(43, 0), "9");
        EXPECT_EQ(List()->GetItemText(2, 1), "三");
        EXPECT_EQ(List()->GetItemText(2, 2), "T:\\three");
        // Row 1 is C2, which has no entry, so its folder cell is empty.
        EXPECT_EQ(List()->GetItemText(1, 2), "");
        EXPECT_EQ(List()->GetFocusedItem(), 0);
        EXPECT_TRUE(dialog.GetDlgItem(K::kDeletePageButton)->isEnabled());

        // Shift+Enter, an empty row and a row without a folder stay.
        KeyOn(dialog, K::kList, Qt::Key_Return, Qt::ShiftModifier);
        // A digit picks the C row of that number. 2 lands on the empty C2 and 4 on C4 with no
        // folder; both are ignored, and 3 jumps to T:\three.
        KeyOn(dialog, K::kList, Qt::Key_2);
        KeyOn(dialog, K::kList, Qt::Key_4);
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        KeyOn(dialog, K::kList, Qt::Key_3);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.result, "T:\\three");

    CJumpDirDlg letter;
    letter.jumpDir = &jump;
    WhenShown(letter, [&] { KeyOn(letter, K::kList, Qt::Key_B); });
    EXPECT_EQ(letter.DoModal(), IDOK);
    EXPECT_EQ(letter.result, "T:\\b");
}

TEST_F(CJumpDirDlgTest, AltDigitAndArrowsShowPagesWhichStayActive)
{
    WhenShown(dialog, [&] {
        // Alt with a digit shows that page and makes it active in the store at once, without
        // closing.
        KeyOn(dialog, K::kList, Qt::Key_3, Qt::AltModifier);
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        EXPECT_EQ(Tabs()->currentIndex(), 2);
        EXPECT_EQ(jump.GetActivePage(), 3);
        KeyOn(dialog, K::kList, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(Tabs()->currentIndex(), 1);
        EXPECT_EQ(List()->GetItemText(0, 2), "T:\\2-1");
        KeyOn(dialog, K::kList, Qt::Key_Left);
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        KeyOn(dialog, K::kList, Qt::Key_Left);
        EXPECT_EQ(Tabs()->currentIndex(), 0) << "no page before the first";
        KeyOn(dialog, K::kList, Qt::Key_Right);
        // Right moves to page 2 before Escape, so page 2 is the active page saved.
        KeyOn(dialog, K::kList, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(jump.GetActivePage(), 2);
    EXPECT_NE(tree.Read("settings/jump_dir.xml").find("<jump active=\"2\">"), std::string::npos)
        << "saved on close whatever the answer";

    // A click on a tab shows its page; a double click on a row jumps.
    CJumpDirDlg mouse;
    mouse.jumpDir = &jump;
    WhenShown(mouse, [&] {
        auto* tabs = Control<QTabBar>(mouse, K::kTabs);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        auto* list = static_cast<CRevListCtrl*>(mouse.GetDlgItem(K::kList));
        EXPECT_EQ(list->GetItemText(2, 2), "T:\\three");
        // The row is found from its on-screen rectangle, so the clicks hit the third row, C3.
        const QPoint row = list->visualItemRect(list->topLevelItem(2)).center();
        // As a real double click arrives: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
        // If the double click did not close the dialog, it is cancelled so DoModal still returns.
        if (mouse.GetWindow()->isVisible()) {
            ADD_FAILURE() << "the double click did not jump";
            Click(mouse, IDCANCEL);
        }
    });
    EXPECT_EQ(mouse.DoModal(), IDOK);
    EXPECT_EQ(mouse.result, "T:\\three");
}

TEST_F(CJumpDirDlgTest, PagesAreAddedRenamedAndDeleted)
{
    WhenShown(dialog, [&] {
        // A new page is appended after the last and becomes active, as page 4.
        Click(dialog, K::kAddPageButton);
        EXPECT_EQ(TabTexts().size(), 4u);
        EXPECT_EQ(Tabs()->currentIndex(), 3);
        EXPECT_EQ(jump.GetActivePage(), 4);

        // Page 2 of 4 goes; page 3 becomes 2 and shows.
        KeyOn(dialog, K::kList, Qt::Key_2, Qt::AltModifier);
        // Alt+2 has picked page 2, A&B, for deletion; its question shows the title with a single
        // ampersand.
        ui.QueueAnswer(IDNO);
        Click(dialog, K::kDeletePageButton);
        EXPECT_EQ(TabTexts().size(), 4u) << "No keeps the page";
        ui.QueueAnswer(IDYES);
        Click(dialog, K::kDeletePageButton);
        // After the delete the pages renumber: old page 3 becomes 2, and the added page, which has
        // no title, reads 3.
        EXPECT_EQ(TabTexts(), (std::vector<std::string>{"1.仕事", "2.三頁", "3."}));
        EXPECT_EQ(Tabs()->currentIndex(), 1);
        const auto box = ui.Boxes().back();
        EXPECT_EQ(box.caption, "ページ削除の確認");
        EXPECT_EQ(box.text, "2ページ目の、\"A&B\"を削除してもよろしいですか？");
        // The question offers Yes, No and Cancel, with No as the default.
        EXPECT_EQ(box.type, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);

        // The rename opens an input dialog whose combo, id1479, starts on the page title; its OK
        // button is id1.
        InNestedDialog([](QWidget* input) {
            auto* edit = input->findChild<QComboBox*>("id1479");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->currentText().toStdString(), "三頁");
            edit->setEditText("新しい名前");
            input->findChild<QPushButton*>("id1")->click();
        });
        Click(dialog, K::kRenamePageButton);
        EXPECT_EQ(TabTexts()[1], "2.新しい名前");
        EXPECT_EQ(Tabs()->currentIndex(), 1);

        // Down to one page, the delete button goes grey.
        for (int i = 0; i < 2; ++i) {
            // Deleting the two pages after page 1 leaves one, and with one page left the delete
            // button is disabled.
            ui.QueueAnswer(IDYES);
            Click(dialog, K::kDeletePageButton);
        }
        EXPECT_EQ(TabTexts(), std::vector<std::string>{"1.仕事"});
        EXPECT_FALSE(dialog.GetDlgItem(K::kDeletePageButton)->isEnabled());
        Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(CJumpDirDlgTest, EntriesAreEditedAndDeleted)
{
    WhenShown(dialog, [&] {
        // An entry's title left empty becomes its folder's name.
        List()->SelectItem(1);
        // Row 1 is C2, so the edit creates an entry for a key that had none.
        InNestedDialog([](QWidget* edit) {
            EXPECT_EQ(edit->objectName().toStdString(), "dialog214");
            edit->findChild<QLineEdit*>("id1526")->setText("");
            edit->findChild<QLineEdit*>("id1527")->setText("T:\\new <&> place");
            edit->findChild<QPushButton*>("id1")->click();
        });
        Click(dialog, K::kEditButton);
        EXPECT_EQ(List()->GetItemText(1, 1), "new <&> place");
        EXPECT_EQ(List()->GetItemText(1, 2), "T:\\new <&> place");
        // The store is written on each edit, with < and & escaped in the XML.
        EXPECT_NE(tree.Read("settings/jump_dir.xml").find("new &lt;&amp;"), std::string::npos)
            << "saved after the edit";

        // Deleting asks with the key named.
        List()->SelectItem(2);
        ui.QueueAnswer(IDCANCEL);
        Click(dialog, K::kDeleteButton);
        EXPECT_EQ(List()->GetItemText(2, 2), "T:\\three");
        // C3 is named as Ctrl+3; the queued Cancel keeps it and the queued OK removes it.
        EXPECT_EQ(ui.Boxes().back().text, "[Ctrl]+[3]キーの、\"T:\\three\"を削除しますか？");
        EXPECT_EQ(ui.Boxes().back().caption, "ジャンプ ディレクトリ削除");
        ui.QueueAnswer(IDOK);
        Click(dialog, K::kDeleteButton);
        EXPECT_EQ(List()->GetItemText(2, 2), "");
        // Row 10 is B, just after A at row 9.
        List()->SelectItem(10);
        ui.QueueAnswer(IDCANCEL);
        Click(dialog, K::kDeleteButton);
        EXPECT_EQ(ui.Boxes().back().text, "[B]キーの、\"T:\\b\"を削除しますか？");
        const std::size_t asked = ui.Boxes().size();
        // Row 20 is key L, which has no entry, so delete shows no question.
        List()->SelectItem(20);
        Click(dialog, K::kDeleteButton);
        EXPECT_EQ(ui.Boxes().size(), asked) << "an empty row asks nothing";
        Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
    std::string title;
    std::string dest;
    ZQJumpDir saved;
    saved.Load();
    // Reloaded from the file, row 2 (C3) is gone and row 1 (C2) holds the edited folder.
    EXPECT_FALSE(saved.ReadItem(1, 2, title, dest));
    ASSERT_TRUE(saved.ReadItem(1, 1, title, dest));
    EXPECT_EQ(dest, "T:\\new <&> place");
}

}  // namespace
