// The folder, drive and tab commands of the file view.

#include "tests/ui/views/CFilerViewFixture.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "tests/ui/ZQModalDriver.h"
#include "common/commands/ZQCommandIds.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records each (pane, tab) pair passed to OnCaption in arrival order, so a test can compare the
// whole sequence of caption changes in one check; deriving from has_slots lets the sigslot signal
// connect to it.
class CaptionLog : public sigslot::has_slots {
public:
    void OnCaption(int pane, int tab) { changes.emplace_back(pane, tab); }
    std::vector<std::pair<int, int>> changes;
};

/// A key on the control `id` of an active dialog window.
void KeyOnControl(QWidget& window, int id, Qt::Key key)
{
    // The window is activated and awaited first so that keyClick lands in a window that can take
    // keyboard input; a failed wait is reported but the key is still sent.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // ASSERT_NE leaves only this helper, not the calling test, when no control has this id.
    QWidget* control = ControlOf<QWidget>(window, id);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    QTest::keyClick(control, key);
}

// Adds two helpers to the file-view fixture: the tab set of pane 0, and a check that a pane has
// settled on a given folder.
class ZQPaneCommandsFolderTest : public CFilerViewFixture {
protected:
    // Dereferences pane 0 without a check, so it is only used after MakeView or InstallFiles has
    // set the panes up.
    ZQPane& Tabs() const { return *factory->GetPane(0); }
    bool Shows(int pane, const char* path)
    {
        // The check handed to Serve holds only when the pane's current list exists, has been read,
        // is no longer busy and names the folder; each folder command below is followed by an
        // assertion on it.
        return Serve([&] {
            const ZQFileOperator* list = factory->GetCurrentList(pane);
            return list && list->IsRead() && !list->IsBusy() && list->GetPath().IsSameDirText(path);
        });
    }
};

TEST_F(ZQPaneCommandsFolderTest, ALockedTabIsNotClosedAndSaysSo)
{
    InstallFiles(2);
    MakeView();
    CaptionLog captions;
    // The log is connected before the new tab is made, so the later exact comparison also proves
    // that creating the tab logged no caption change, and locking logged exactly one.
    factory->TabCaptionChanged.Connect(&captions, &CaptionLog::OnCaption);
    EXPECT_TRUE(RunCommand(kCmdNewTab));
    ASSERT_EQ(Tabs().GetTabCount(), 2);
    // The index is kept so that the one logged change can be matched to the tab that was locked.
    const int current = Tabs().GetCurrentIndex();

    EXPECT_TRUE(RunCommand(kCmdToggleTabLock));
    EXPECT_TRUE(Tabs().GetCurrentTab()->IsLocked());
    EXPECT_EQ(captions.changes, (std::vector<std::pair<int, int>>{{0, current}}));
    // The command still reports it ran, yet the count stays at two and the status log holds
    // exactly this one message.
    EXPECT_TRUE(RunCommand(kCmdCloseTab));
    EXPECT_EQ(Tabs().GetTabCount(), 2);
    EXPECT_EQ(log.status, std::vector<std::string>{"ロックされたタブは閉じることができません"});

    RunCommand(kCmdToggleTabLock);
    EXPECT_FALSE(Tabs().GetCurrentTab()->IsLocked());
    RunCommand(kCmdCloseTab);
    EXPECT_EQ(Tabs().GetTabCount(), 1);
    // The last tab stays.
    RunCommand(kCmdCloseTab);
    EXPECT_EQ(Tabs().GetTabCount(), 1);
}

TEST_F(ZQPaneCommandsFolderTest, DriveRootParentAndAlignCommandsChangeTheRightPane)
{
    // m_other's x/y/ is what the test reaches below as U:\x\y.
    m_other.Add("x/y/");
    ShowFiles({});
    MakeView();
    // A drive's remembered folder, here its root.
    EXPECT_TRUE(RunCommand(kCmdDriveA + ('U' - 'A')));
    ASSERT_TRUE(Shows(0, "U:\\"));
    // Pane 1 takes pane 0's folder.
    EXPECT_TRUE(RunCommand(kCmdAlignToFirstPane));
    ASSERT_TRUE(Shows(1, "U:\\"));
    // Into x\y by the cursor item's folder, then up and to the root.
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("U:\\x\\y"), "", true));
    ASSERT_TRUE(Shows(0, "U:\\x\\y"));
    EXPECT_TRUE(RunCommand(kCmdParentDirectory));
    ASSERT_TRUE(Shows(0, "U:\\x"));
    // Going up leaves the cursor on the folder just left.
    EXPECT_EQ(List().GetCursorName().GetText(), "y");
    // Opens in pane 1 the folder holding the cursor item, with the cursor on that item, so pane 1
    // shows U:\x with y under the cursor.
    EXPECT_TRUE(RunCommand(kCmdCursorFolderInOther));
    ASSERT_TRUE(Shows(1, "U:\\x"));
    EXPECT_EQ(factory->GetCurrentList(1)->GetCursorName().GetText(), "y");
    EXPECT_TRUE(RunCommand(kCmdRootDirectory));
    ASSERT_TRUE(Shows(0, "U:\\"));
    // Pane 0 takes pane 1's folder.
    EXPECT_TRUE(RunCommand(kCmdAlignToSecondPane));
    // Pane 1 is still on U:\x from the cursor-folder command, so that is where pane 0 goes.
    ASSERT_TRUE(Shows(0, "U:\\x"));
}

TEST_F(ZQPaneCommandsFolderTest, TheCursorFolderCommandsFollowLinksToWhatTheyFinallyName)
{
    namespace fs = std::filesystem;
    m_other.Add("deep/target.txt");
    // first -> second -> U:\deep\target.txt; folder -> U:\deep; gone -> nothing.
    fs::create_symlink(m_other.Host("deep/target.txt"), m_tree.Host("second"));
    fs::create_symlink(m_tree.Host("second"), m_tree.Host("first"));
    fs::create_symlink(m_other.Host("deep"), m_tree.Host("folder"));
    // "nowhere" is never created, so "gone" is a dangling link.
    fs::create_symlink(m_tree.Host("nowhere"), m_tree.Host("gone"));
    ShowFiles({});
    MakeView();
    // One case: the link under the cursor, the command, and the pane, folder and cursor name
    // expected afterwards.
    struct Row {
        const char* cursor;
        int command;
        int pane;
        const char* folder;
        const char* name;
    };
    const Row rows[] = {
        {"first", kCmdCursorFolderInOther, 1, "U:\\deep", "target.txt"},
        {"second", kCmdCursorFolderInOther, 1, "U:\\deep", "target.txt"},
        {"gone", kCmdCursorFolderInOther, 1, "T:\\", "gone"},
        {"folder", kCmdCursorFolderHere, 0, "U:\\", "deep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursor);
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(1, ZQPath("U:\\"), "", true));
        ASSERT_TRUE(Shows(1, "U:\\"));
        List().SetCursor(List().IndexOfName(row.cursor));
        // Makes sure the cursor really sits on the row's link before the command runs.
        ASSERT_EQ(List().GetCursorName().GetText(), row.cursor);
        EXPECT_TRUE(RunCommand(row.command));
        ASSERT_TRUE(Shows(row.pane, row.folder));
        EXPECT_EQ(factory->GetCurrentList(row.pane)->GetCursorName().GetText(), row.name);
    }
}

TEST_F(ZQPaneCommandsFolderTest, TheTreeTheSystemFoldersAndTheDrivesLeadThePaneWhereChosen)
{
    ShowFiles({});
    MakeView();
    // The tree, at the pane's folder: settings chosen.
    std::string title;
    // The handler records the title, selects the "settings" item in the tree control and clicks
    // the control with id 1.
    WhenModalShows([&](QWidget& window) {
        title = window.windowTitle().toStdString();
        auto* tree = ControlOf<QTreeWidget>(window, 1146);
        // The iterator walks nested items too; if several items were named "settings", the last
        // one found would stay selected.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("settings"))
                tree->setCurrentItem(*it);
        QTest::mouseClick(ControlOf<QWidget>(window, 1), Qt::LeftButton);
    });
    EXPECT_TRUE(RunCommand(kCmdTreeSelect));
    EXPECT_EQ(title, "カレント・ディレクトリ選択");
    ASSERT_TRUE(Shows(0, "T:\\settings"));
    // The drives: U, whose remembered folder is x.
    ZQCurrentDir::Init();
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir('U' - 'A', "U:\\x"));
    WhenModalShows([](QWidget& window) { KeyOnControl(window, 1008, Qt::Key_U); });
    EXPECT_TRUE(RunCommand(kCmdChangeDrive));
    ASSERT_TRUE(Shows(0, "U:\\x"));
    // Init runs again right after the drive command, so the U:\x entry is set only for that
    // command.
    ZQCurrentDir::Init();
    // The system folders: D, the settings folder.
    WhenModalShows([](QWidget& window) { KeyOnControl(window, 1295, Qt::Key_D); });
    EXPECT_TRUE(RunCommand(kCmdSystemFolder));
    ASSERT_TRUE(Shows(0, "T:\\settings"));
}

TEST_F(ZQPaneCommandsFolderTest, DirectInputAsksTheFrameForThisPanesPathBox)
{
    InstallFiles(1);
    MakeView();
    EXPECT_TRUE(RunCommand(kCmdDirectInput));
    // The command itself moves no focus: the only thing logged is a request to the frame for the
    // path box of pane 0.
    EXPECT_EQ(log.commands, std::vector<int>{kCmdFocusDriveBar0});
}

}  // namespace
