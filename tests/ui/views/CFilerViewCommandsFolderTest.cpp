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

#include <string>
#include <vector>

namespace {

// Records each (pane, tab) pair that TabCaptionChanged reports, in order.
class CaptionLog : public sigslot::has_slots {
public:
    void OnCaption(int pane, int tab) { changes.emplace_back(pane, tab); }
    std::vector<std::pair<int, int>> changes;
};

/// A key on the control `id` of an active dialog window.
void KeyOnControl(QWidget& window, int id, Qt::Key key)
{
    // The window is activated and waited for before the key click, so the key reaches a focused
    // control in the active dialog.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* control = ControlOf<QWidget>(window, id);
    // A failed ASSERT here returns only from this helper; the test goes on and fails on its own
    // checks.
    ASSERT_NE(control, nullptr);
    control->setFocus();
    QTest::keyClick(control, key);
}

class CFilerViewCommandsFolderTest : public CFilerViewFixture {
protected:
    // The tab strip of pane 0; the test assumes GetPane(0) is not null.
    ZQPane& Tabs() const { return *factory->GetPane(0); }
    // Serves events for up to 10 s until the pane's list is read, idle and showing `path`; on
    // timeout it returns false.
    bool Shows(int pane, const char* path)
    {
        return Serve([&] {
            const ZQFileOperator* list = factory->GetCurrentList(pane);
            return list && list->IsRead() && !list->IsBusy() && list->GetPath().IsSameDirText(path);
        });
    }
};

TEST_F(CFilerViewCommandsFolderTest, ALockedTabIsNotClosedAndSaysSo)
{
    InstallFiles(2);
    MakeView();
    CaptionLog captions;
    // Connected before the lock toggle, so that toggle's caption change is the only one recorded.
    factory->TabCaptionChanged.Connect(&captions, &CaptionLog::OnCaption);
    EXPECT_TRUE(view->OnCommand(kCmdNewTab));
    ASSERT_EQ(Tabs().GetTabCount(), 2);
    const int current = Tabs().GetCurrentIndex();

    EXPECT_TRUE(view->OnCommand(kCmdToggleTabLock));
    EXPECT_TRUE(Tabs().GetCurrentTab()->IsLocked());
    EXPECT_EQ(captions.changes, (std::vector<std::pair<int, int>>{{0, current}}));
    // The command returns true even though it refuses to close the tab.
    EXPECT_TRUE(view->OnCommand(kCmdCloseTab));
    EXPECT_EQ(Tabs().GetTabCount(), 2);
    EXPECT_EQ(log.status, std::vector<std::string>{"ロックされたタブは閉じることができません"});

    view->OnCommand(kCmdToggleTabLock);
    EXPECT_FALSE(Tabs().GetCurrentTab()->IsLocked());
    view->OnCommand(kCmdCloseTab);
    // Once unlocked, the tab closes: from 2 tabs to 1.
    EXPECT_EQ(Tabs().GetTabCount(), 1);
    // The last tab stays.
    view->OnCommand(kCmdCloseTab);
    EXPECT_EQ(Tabs().GetTabCount(), 1);
}

TEST_F(CFilerViewCommandsFolderTest, DriveRootParentAndAlignCommandsChangeTheRightPane)
{
    // The fixture already makes `x/`; adding `x/y/` gives U:\x\y for the parent and cursor-folder
    // steps.
    m_other.Add("x/y/");
    ShowFiles({});
    MakeView();
    // A drive's remembered folder, here its root.
    EXPECT_TRUE(view->OnCommand(kCmdDriveA + ('U' - 'A')));
    ASSERT_TRUE(Shows(0, "U:\\"));
    // Pane 1 takes pane 0's folder.
    EXPECT_TRUE(view->OnCommand(kCmdAlignToFirstPane));
    ASSERT_TRUE(Shows(1, "U:\\"));
    // Into x\y by the cursor item's folder, then up and to the root.
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("U:\\x\\y"), "", true));
    ASSERT_TRUE(Shows(0, "U:\\x\\y"));
    EXPECT_TRUE(view->OnCommand(kCmdParentDirectory));
    ASSERT_TRUE(Shows(0, "U:\\x"));
    // Going to the parent puts the cursor on the folder that was just left.
    EXPECT_EQ(List().GetCursorName().GetText(), "y");
    // Pane 1 goes to the folder holding the cursor item, with its cursor on that item.
    EXPECT_TRUE(view->OnCommand(kCmdCursorFolderInOther));
    ASSERT_TRUE(Shows(1, "U:\\x"));
    EXPECT_EQ(factory->GetCurrentList(1)->GetCursorName().GetText(), "y");
    EXPECT_TRUE(view->OnCommand(kCmdRootDirectory));
    ASSERT_TRUE(Shows(0, "U:\\"));
    // Pane 0 takes pane 1's folder.
    EXPECT_TRUE(view->OnCommand(kCmdAlignToSecondPane));
    ASSERT_TRUE(Shows(0, "U:\\x"));
}

TEST_F(CFilerViewCommandsFolderTest, TheTreeTheSystemFoldersAndTheDrivesLeadThePaneWhereChosen)
{
    ShowFiles({});
    MakeView();
    // The tree, at the pane's folder: settings chosen.
    std::string title;
    // The title is captured here and checked after OnCommand returns, because the handler runs
    // inside that call.
    WhenModalShows([&](QWidget& window) {
        title = window.windowTitle().toStdString();
        auto* tree = ControlOf<QTreeWidget>(window, 1146);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("settings"))
                tree->setCurrentItem(*it);
        QTest::mouseClick(ControlOf<QWidget>(window, 1), Qt::LeftButton);
    });
    EXPECT_TRUE(view->OnCommand(kCmdTreeSelect));
    EXPECT_EQ(title, "カレント・ディレクトリ選択");
    ASSERT_TRUE(Shows(0, "T:\\settings"));
    // The drives: U, whose remembered folder is x.
    ZQCurrentDir::Init();
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir('U' - 'A', "U:\\x"));
    WhenModalShows([](QWidget& window) { KeyOnControl(window, 1008, Qt::Key_U); });
    EXPECT_TRUE(view->OnCommand(kCmdChangeDrive));
    ASSERT_TRUE(Shows(0, "U:\\x"));
    ZQCurrentDir::Init();
    // The system folders: D, the settings folder.
    WhenModalShows([](QWidget& window) { KeyOnControl(window, 1295, Qt::Key_D); });
    EXPECT_TRUE(view->OnCommand(kCmdSystemFolder));
    // T:\settings is the ConfigDir that the fixture's SetUp sets.
    ASSERT_TRUE(Shows(0, "T:\\settings"));
}

TEST_F(CFilerViewCommandsFolderTest, DirectInputAsksTheFrameForThisPanesPathBox)
{
    InstallFiles(1);
    MakeView();
    EXPECT_TRUE(view->OnCommand(kCmdDirectInput));
    // The view opens no path box of its own; it sends kCmdFocusDriveBar0, pane 0's path box,
    // upward through CommandIssued.
    EXPECT_EQ(log.commands, std::vector<int>{kCmdFocusDriveBar0});
}

}  // namespace
