/*
 * Drives the folder history dialog and the execution history dialogs through their keys, tabs and
 * buttons, then checks what they return and what they save. The fixture maps drive T onto a
 * temporary tree, points the settings folder at it, and fills pane 0 with two lines, pane 1 with
 * one, plus one destination entry. Each test queues its actions with WhenShown before calling
 * DoModal, so they run on the open dialog. Those actions must end the dialog, or DoModal would not
 * return. The destructor puts back the settings folder and the split option that tests change.
 */
#include "ui/dialogs/CHistoryDirDlg2.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQHistoryExec.h"
#include "options/ZQOptions.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQNestedDialog.h"
#include "ui/dialogs/CExecHistoryDlg.h"
#include "ui/dialogs/CExecPromptDlg.h"
#include "ui/dialogs/CRegistAppDlg.h"
#include "ui/framework/CRevListCtrl.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <string>
#include <vector>

namespace {

using H = CHistoryDirDlg2;

// The directory and execution history dialogs over stores in a settings
// folder of their own.
class HistoryDialogsTest : public ::testing::Test {
protected:
    // Dialog widgets cannot be built before an application object exists, so it is made once for
    // the whole suite.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Members start in declaration order, so tree exists before drives maps T onto its root;
    // T:\settings then lies inside the temporary tree.
    HistoryDialogsTest() : tree({"settings/"}), drives({{'T', tree.Root()}})
    {
        // The old values are kept so the destructor can restore them and one test's settings do
        // not leak into the next.
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        m_oldSplit = ZQOptions::SplitHorizon;
        // A position counts from the newest entry: with a, b, c at position 1 the current entry is
        // b, so its tab reads 0.T:\b; p, q at position 0 shows q.
        history.AppendLine(0, Line({"T:\\a", "T:\\b", "T:\\c"}, 1));
        history.AppendLine(0, Line({"T:\\x"}, 0));
        history.AppendLine(1, Line({"T:\\p", "T:\\q"}, 0));
        // The destination list becomes the last tab, after every pane line.
        history.GetStream().AddFront(ZQPath("T:\\dest"), "d.txt");
        dialog.history = &history;
        // Pane 1, tab 0 opens on the first tab of pane 1, which is tab index 2 after pane 0's two
        // lines.
        dialog.activePane = 1;
        dialog.activeTab = 0;
    }
    ~HistoryDialogsTest() override
    {
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
        ZQOptions::SplitHorizon = m_oldSplit;
    }

    /// A line of the folders (oldest first) standing at `position`.
    static ZQHistoryDir::LinePtr Line(std::initializer_list<const char*> folders, int position)
    {
        ZQHistoryDir::LinePtr line(new ZQHistoryLine);
        // The cursor name drops the three-character drive prefix and adds .txt, so T:\b gives
        // b.txt.
        for (const char* folder : folders)
            line->Add(ZQPath(folder), std::string(folder).substr(3) + ".txt");
        line->SetPosition(position);
        return line;
    }

    QTabBar* Tabs() { return Control<QTabBar>(dialog, H::kTabs); }
    CRevListCtrl* List() { return static_cast<CRevListCtrl*>(dialog.GetDlgItem(H::kList)); }

    // Reads one column top to bottom; the list is looked up again for each row, so it reflects
    // whichever tab is showing.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            cells.push_back(List()->GetItemText(row, column));
        return cells;
    }

    ZQScriptedUiService ui;
    ZQTempTree tree;
    ZQScopedDrives drives;
    ZQHistoryDir history;
    CHistoryDirDlg2 dialog;

private:
    ZQPath m_oldConfigDir;
    bool m_oldSplit = false;
};

TEST_F(HistoryDialogsTest, OneTabPerLineThenTheDestinations)
{
    // Side by side panes prefix their tabs with < and >, stacked ones with ^ and v; tabs run
    // through pane 0's lines, then pane 1's, then the destinations.
    for (bool stacked : {false, true}) {
        SCOPED_TRACE(stacked);
        ZQOptions::SplitHorizon = stacked;
        CHistoryDirDlg2 shown;
        shown.history = &history;
        shown.activePane = 1;
        WhenShown(shown, [&] {
            auto* tabs = Control<QTabBar>(shown, H::kTabs);
            std::vector<std::string> texts;
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back(tabs->tabText(i).toStdString());
            const std::string left = stacked ? "^" : "<";
            const std::string right = stacked ? "v" : ">";
            EXPECT_EQ(texts, (std::vector<std::string>{left + "0.T:\\b", left + "1.T:\\x", right + "0.T:\\q", "命令の宛先"}));
            EXPECT_EQ(tabs->currentIndex(), 2) << "the active pane's tab";
            // Cancel ends the modal loop; without it the DoModal call below would not return.
            Click(shown, IDCANCEL);
        });
        shown.DoModal();
    }
}

TEST_F(HistoryDialogsTest, RowsMarkTheCurrentEntryAndDigitsChoose)
{
    // Pane 0, tab 0 lists c, b, a newest first, numbered from 1, with < after the current entry b.
    dialog.activePane = 0;
    WhenShown(dialog, [&] {
        EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2<", "3"}));
        EXPECT_EQ(Column(1), (std::vector<std::string>{"T:\\c", "T:\\b", "T:\\a"}));
        EXPECT_EQ(Column(2), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"}));
        EXPECT_EQ(List()->GetFocusedItem(), 1);
        // Shift+Enter and a digit past the last row both leave the dialog open; 3 then picks the
        // third row, a, and closes with OK.
        KeyOn(dialog, H::kList, Qt::Key_Return, Qt::ShiftModifier);
        KeyOn(dialog, H::kList, Qt::Key_9);
        EXPECT_TRUE(dialog.GetWindow()->isVisible()) << "no ninth row";
        KeyOn(dialog, H::kList, Qt::Key_3);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.resultDirectory, "T:\\a");
    EXPECT_EQ(dialog.resultCursor, "a.txt");
    EXPECT_FALSE(dialog.fromDestinationHistory);
    // Row 3 is a, which is position 2 counted from the newest.
    EXPECT_EQ(history.GetLinePosition(0, 0), 2) << "the chosen entry is the line's current one";
    EXPECT_NE(tree.Read("settings/history_dir.xml").find("index=\"2\""), std::string::npos) << "saved on close";
}

TEST_F(HistoryDialogsTest, TabKeysDestinationsAndCancel)
{
    WhenShown(dialog, [&] {
        // The dialog opens on tab 2. Ctrl+PageDown moves to the destinations tab and
        // Ctrl+Shift+Left moves back. Alt with a digit picks a tab by its 1-based number, so Alt+1
        // is tab 0 and Alt+4 the destinations.
        KeyOn(dialog, H::kList, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(Tabs()->currentIndex(), 3);
        EXPECT_EQ(Column(0), std::vector<std::string>{"1"});
        EXPECT_EQ(Column(1), std::vector<std::string>{"T:\\dest"});
        KeyOn(dialog, H::kList, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Tabs()->currentIndex(), 2);
        KeyOn(dialog, H::kList, Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        KeyOn(dialog, H::kList, Qt::Key_4, Qt::AltModifier);
        KeyOn(dialog, H::kList, Qt::Key_1);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.resultDirectory, "T:\\dest");
    EXPECT_EQ(dialog.resultCursor, "d.txt");
    EXPECT_TRUE(dialog.fromDestinationHistory);

    CHistoryDirDlg2 cancelled;
    cancelled.history = &history;
    // Digit 0 matches no row and ends the dialog as cancelled, which is why nothing else is
    // pressed here.
    WhenShown(cancelled, [&] { KeyOn(cancelled, H::kList, Qt::Key_0); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(HistoryDialogsTest, ExecutionHistoryChoosesAndClears)
{
    ZQHistoryExec commands;
    // Load reads from the settings folder set by the fixture; the two added commands then show
    // newest first, and the label gives the selected command's folder.
    commands.Load();
    commands.AddItem("make", "T:\\src");
    commands.AddItem("ls -l", "T:\\home");
    CExecHistoryDlg exec;
    exec.history = &commands;
    WhenShown(exec, [&] {
        auto* list = static_cast<CRevListCtrl*>(exec.GetDlgItem(CExecHistoryDlg::kList));
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(0, 0), "ls -l");
        EXPECT_EQ(exec.GetDlgItemText(CExecHistoryDlg::kDirectoryText), "実行ディレクトリ:T:\\home");
        list->SelectItem(1);
        EXPECT_EQ(exec.GetDlgItemText(CExecHistoryDlg::kDirectoryText), "実行ディレクトリ:T:\\src");
        Click(exec, IDOK);
    });
    EXPECT_EQ(exec.DoModal(), IDOK);
    EXPECT_EQ(exec.resultCommand, "make");
    EXPECT_EQ(exec.resultDirectory, "T:\\src");

    CExecHistoryDlg clear;
    clear.history = &commands;
    WhenShown(clear, [&] {
        // Each clear asks first; the queued No keeps both items and the queued Yes empties the
        // history.
        ui.QueueAnswer(IDNO);
        Click(clear, CExecHistoryDlg::kClearButton);
        EXPECT_EQ(commands.GetItemCount(), 2);
        ui.QueueAnswer(IDYES);
        Click(clear, CExecHistoryDlg::kClearButton);
        EXPECT_EQ(commands.GetItemCount(), 0);
        EXPECT_EQ(ui.Boxes().back().text, "ヒストリをクリアしてもよろしいですか？");
        EXPECT_EQ(ui.Boxes().back().caption, "実行ヒストリ");
        // With the list empty, OK has nothing to return and the dialog stays open, so Cancel ends
        // it.
        Click(clear, IDOK);
        EXPECT_TRUE(clear.GetWindow()->isVisible()) << "nothing to run";
        Click(clear, IDCANCEL);
    });
    EXPECT_EQ(clear.DoModal(), IDCANCEL);
}

TEST_F(HistoryDialogsTest, TheRunDialogsTakeTheLineChosenInTheExecutionHistory)
{
    ZQHistoryExec commands;
    commands.Load();
    commands.AddItem("make", "T:\\src");
    commands.AddItem("\"T:\\my tool.sh\" -x a", "T:\\home");
    // The newest line is selected when the history opens; OK takes it.
    const auto takeNewest = [] {
        // The handler clicks OK through a queued call, so the click lands after the nested history
        // dialog's own modal loop has started.
        WhenDialogShows(CExecHistoryDlg::kTemplateId, [](QWidget& history) {
            QMetaObject::invokeMethod(Child<QPushButton>(history, IDOK), "click", Qt::QueuedConnection);
        });
    };

    CExecPromptDlg prompt;
    prompt.history = &commands;
    WhenShown(prompt, [&] {
        takeNewest();
        Click(prompt, CExecPromptDlg::kHistoryButton);
        Click(prompt, IDOK);
    });
    EXPECT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(prompt.commandLine, "\"T:\\my tool.sh\" -x a");
    EXPECT_EQ(prompt.workDirectory, "T:\\home");

    // The registration splits the line into its program and its options.
    CRegistAppDlg regist;
    regist.title = "kept";
    regist.history = &commands;
    WhenShown(regist, [&] {
        takeNewest();
        Click(regist, CRegistAppDlg::kHistory);
        Click(regist, IDOK);
    });
    EXPECT_EQ(regist.DoModal(), IDOK);
    // The quoted program keeps its quotes and the rest of the line becomes the options; the title
    // set before opening is left alone.
    EXPECT_EQ(regist.program, "\"T:\\my tool.sh\"");
    EXPECT_EQ(regist.options, "-x a");
    EXPECT_EQ(regist.directory, "T:\\home");
    EXPECT_EQ(regist.title, "kept");
}

}  // namespace
