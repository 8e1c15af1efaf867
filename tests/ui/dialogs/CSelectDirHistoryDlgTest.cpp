/*
 * Tests the typed-path dialog, which shows the start directory and an edit whose text is taken on
 * OK. The fixture mounts a temporary tree as T: and its work/b as U:. It installs a scripted UI
 * service and a ZQFakeSelectDirServices, and saves and restores both the BtnSelCloseInput option
 * and ZQCurrentDir's remembered directories. Tests type through Enter, answer message boxes from
 * queues, and check DoModal's code and the result path.
 */
#include "ui/dialogs/CSelectDirHistoryDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "options/ZQOptions.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQFakeSelectDirServices.h"
#include "tests/ui/dialogs/ZQNestedDialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>

namespace {

using D = CSelectDirHistoryDlg;

class CSelectDirHistoryDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override
    {
        // Clears remembered drive directories so one test's SetDriveDir calls do not reach the
        // next.
        ZQCurrentDir::Init();
        m_keptOption = ZQOptions::BtnSelCloseInput;
        // Global option forced off so each test starts from the same state; TearDown restores it.
        ZQOptions::BtnSelCloseInput = false;
    }
    void TearDown() override
    {
        ZQCurrentDir::Init();
        ZQOptions::BtnSelCloseInput = m_keptOption;
    }

    /// Types `text` over the edit and presses OK.
    static void Enter(const D& dialog, const std::string& text)
    {
        dialog.GetDlgItem(D::kPathEdit)->setFocus();
        // Replaces the whole text in one call rather than sending key presses.
        Control<QLineEdit>(dialog, D::kPathEdit)->setText(QString::fromStdString(text));
        Click(dialog, IDOK);
    }

    ZQTempTree tree{{"work/a/", "work/b/", "work/f.txt"}};
    ZQScopedDrives drives{{{'T', tree.Root()}, {'U', tree.Host("work/b")}}};
    ZQScriptedUiService ui;
    ZQFakeSelectDirServices services;
    bool m_keptOption = false;
};

TEST_F(CSelectDirHistoryDlgTest, TypedPaths)
{
    // Indexes 19 and 20 are T: and U:, counting A as 0.
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\work"));
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(20, "U:\\"));
    struct Row {
        const char* label;
        std::vector<std::string> typed;
        /// The box answers, in order.
        std::vector<int> answers;
        /// The edit's text when the dialog stayed open, else "".
        const char* shown;
        const char* result;
    };
    // Each typed string is entered and OK pressed in turn, and shown is the edit's text if the
    // dialog stayed open. For example, t shows T:\work, 3 stands for C: whose remembered directory
    // is its root, and "t:a" resolves against T:\work to T:\work\a.
    const Row rows[] = {
        {"a drive letter shows its remembered directory", {"t"}, {}, "T:\\work", ""},
        {"then OK takes it", {"t", "T:\\work"}, {}, "", "T:\\work"},
        {"a digit stands for drive A to I", {"3"}, {}, "C:\\", ""},
        {"drive-relative", {"t:a"}, {}, "T:\\work\\a", ""},
        {"relative to the start", {"..\\b"}, {}, "", "T:\\work\\b"},
        {"letter case as on disk", {"t:\\work\\A"}, {}, "", "T:\\work\\a"},
        {"a host path", {tree.Host("work/a")}, {}, "", "T:\\work\\a"},
        {"an existing file", {"T:\\work\\f.txt"}, {}, "", "T:\\work\\f.txt"},
        {"missing, No", {"T:\\work\\new"}, {IDNO}, "T:\\work\\new", ""},
        {"missing, Yes", {"T:\\work\\new\\deeper"}, {IDYES}, "", "T:\\work\\new\\deeper"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Local service holding this row's queued answers.
        ZQScriptedUiService boxes;
        for (int answer : row.answers)
            boxes.QueueAnswer(answer);
        D dialog;
        dialog.caption = "コピー先選択";
        dialog.initialPath = ZQPath("T:\\work\\a");
        std::string shown;
        WhenShown(dialog, [&] {
            EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentText), "T:\\work\\a");
            EXPECT_EQ(dialog.GetDlgItemText(D::kPathEdit), "T:\\work\\a");
            for (const std::string& typed : row.typed)
                Enter(dialog, typed);
            // OK may have ended the dialog, in which case the edit is not read.
            if (!dialog.GetWindow()->isVisible())
                return;
            shown = dialog.GetDlgItemText(D::kPathEdit);
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(result, std::string(row.result).empty() ? IDCANCEL : IDOK);
        // The result stays empty when the dialog was cancelled.
        EXPECT_EQ(dialog.result.GetText(), row.result);
        EXPECT_EQ(boxes.Boxes().size(), row.answers.size());
    }
    EXPECT_FALSE(std::filesystem::exists(tree.Host("work/new/x")));
    // Answering Yes made both missing levels at once.
    EXPECT_TRUE(std::filesystem::is_directory(tree.Host("work/new/deeper")));
}

TEST_F(CSelectDirHistoryDlgTest, TheQuestionNamesTheMissingDirectory)
{
    // Queued on the fixture's service, which also records the question asked.
    ui.QueueAnswer(IDCANCEL);
    D dialog;
    dialog.caption = "移動先選択";
    dialog.initialPath = ZQPath("T:\\work");
    WhenShown(dialog, [&] {
        Enter(dialog, "gone");
        Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    // The relative name "gone" is shown resolved against the start directory.
    EXPECT_EQ(ui.Boxes()[0].text, "ディレクトリ \"T:\\work\\gone\" は、存在しません。作成しますか？");
    // The box carries the dialog's own caption.
    EXPECT_EQ(ui.Boxes()[0].caption, "移動先選択");
    EXPECT_EQ(ui.Boxes()[0].type, static_cast<unsigned>(MB_YESNOCANCEL | MB_ICONQUESTION));
}

TEST_F(CSelectDirHistoryDlgTest, AnEmptyTextOpensTheTreeWhoseChoiceIsTaken)
{
    // With the option on, the tree's choice is taken at once instead of filling the edit.
    ZQOptions::BtnSelCloseInput = true;
    D dialog;
    dialog.caption = "コピー先選択";
    dialog.initialPath = ZQPath("T:\\work\\a");
    WhenShown(dialog, [&] {
        // Handler for the nested tree dialog, registered before Enter opens it. It moves the
        // selection to the current item's parent and confirms.
        WhenDialogShows(163, [](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), "コピー先選択");
            auto* tree = Child<QTreeWidget>(window, 1146);
            if (tree->currentItem())
                tree->setCurrentItem(tree->currentItem()->parent());
            QTest::mouseClick(Child<QWidget>(window, IDOK), Qt::LeftButton);
        });
        // Blank text opens the tree instead of being resolved as a path.
        Enter(dialog, "  ");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The parent of the start directory T:\work\a.
    EXPECT_EQ(dialog.result.GetText(), "T:\\work");
}

TEST_F(CSelectDirHistoryDlgTest, ButtonsAndKeysFillTheEditOrTakeAtOnce)
{
    services.jumps[0] = {"one", "T:\\work\\b"};
    services.jumpAnswer = "T:\\work\\a";
    services.historyAnswer = "T:\\work";
    struct Row {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selectAndClose;
        const char* expected;
        bool closes;
    };
    const Row rows[] = {
        {"Ctrl+1 fills in", Qt::Key_1, Qt::ControlModifier, 0, "T:\\work\\b", false},
        {"Ctrl+1 takes", Qt::Key_1, Qt::ControlModifier, 1, "T:\\work\\b", true},
        {"Down: the jump directories", Qt::Key_Down, Qt::NoModifier, 0, "T:\\work\\a", false},
        {"Up: the history", Qt::Key_Up, Qt::NoModifier, 1, "T:\\work", true},
        {"Ctrl+2 without an entry", Qt::Key_2, Qt::ControlModifier, 1, "T:\\", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ZQOptions::BtnSelCloseInput = row.selectAndClose != 0;
        D dialog;
        dialog.initialPath = ZQPath("T:\\");
        bool closed = true;
        WhenShown(dialog, [&] {
            // The check box mirrors the option as 0 or 1.
            EXPECT_EQ(dialog.IsDlgButtonChecked(D::kSelectAndClose), row.selectAndClose);
            KeyOn(dialog, D::kPathEdit, row.key, row.modifiers);
            if (!dialog.GetWindow()->isVisible())
                return;
            closed = false;
            EXPECT_EQ(dialog.GetDlgItemText(D::kPathEdit), row.expected);
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(closed, row.closes);
        EXPECT_EQ(result, row.closes ? IDOK : IDCANCEL);
        // The result is empty when the dialog was cancelled.
        EXPECT_EQ(dialog.result.GetText(), row.closes ? row.expected : "");
    }
}

}  // namespace
