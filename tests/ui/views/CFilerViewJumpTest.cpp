// The file view's way to the jump directories and the histories: the keys
// C1-C9, the jump-directory and directory-history dialogs, and what the
// main window's menu and tool tips show of them.

#include "tests/ui/mainframe/CMainFrameFixture.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQHistoryExec.h"
#include "filelist/ZQJumpDir.h"
#include "options/ZQOptions.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQMainMenu.h"
#include "ui/views/ZQViewServices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// The services' lists, kept in the test's settings folder.
class ZQFakeViewServices final : public ZQViewServicesStandIn {
public:
    ZQJumpDir jumpDir;
    ZQHistoryExec historyExec;

    explicit ZQFakeViewServices(ZQHistoryDir& history) : m_history(history) {}
    ZQJumpDir* GetJumpDir() override { return &jumpDir; }
    ZQHistoryDir* GetHistoryDir() override { return &m_history; }
    ZQHistoryExec* GetHistoryExec() override { return &historyExec; }

private:
    ZQHistoryDir& m_history;
};

class CFilerViewJumpTest : public CMainFrameTest {
protected:
    CFilerViewJumpTest()
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        tree.Add("settings/jump_dir.xml",
                 "<jump><page no=\"1\"><item key=\"C1\" title=\"書類\" dest=\"T:\\書類\"/>"
                 "<item key=\"C2\" title=\"\" dest=\"T:日本語フォルダ\"/></page>"
                 "<page no=\"2\"><item key=\"C3\" title=\"二頁\" dest=\"T:\\\"/></page></jump>");
        services.jumpDir.Load();
        m_previous = ViewServicesHook().Install(&services);
    }
    ~CFilerViewJumpTest() override
    {
        ViewServicesHook().Install(m_previous);
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
    }

    std::string Status() const { return frame->statusBar()->currentMessage().toStdString(); }
    std::string Folder(int pane) const
    {
        return ZQFolderFactory::GetExistingInstance()->GetCurrentList(pane)->GetPath().GetText();
    }
    bool WaitForFolder(int pane, const std::string& path)
    {
        return PumpUntil([&] { return Folder(pane) == path; });
    }

    /// Once the dialog `name` ("dialog156") is up, presses `key` in it.
    static void PressInDialog(const QString& name, Qt::Key key)
    {
        QTimer::singleShot(0, [name, key] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name || !modal->isVisible()) {
                PressInDialog(name, key);
                return;
            }
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
        });
    }

    ZQFakeViewServices services{factoryServices.history};

private:
    ZQPath m_oldConfigDir;
    ZQViewServices* m_previous = nullptr;
};

TEST_F(CFilerViewJumpTest, JumpKeysGoToTheFirstPagesFolders)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    // The second page is active; the keys still take the first.
    services.jumpDir.SetActivePage(2);

    frame->OnCommand(kCmdJumpDirectory1);
    EXPECT_TRUE(WaitForFolder(0, "T:\\書類"));

    // A drive-relative folder is taken from the drive's remembered one.
    ZQCurrentDir::SetDriveDir('T' - 'A', "T:\\");
    frame->OnCommand(kCmdJumpDirectory1 + 1);
    EXPECT_TRUE(WaitForFolder(0, "T:\\日本語フォルダ"));

    frame->statusBar()->clearMessage();
    frame->OnCommand(kCmdJumpDirectory1 + 4);
    EXPECT_EQ(Status(), "ディレクトリ未登録");
    EXPECT_EQ(Folder(0), "T:\\日本語フォルダ");

    // The menu and the tool tips show the first page's entries.
    frame->PreparePopup(frame->menuBar()->findChild<QMenu*>(QString::fromUtf8(ZQMainMenu::kDirectoryPopup)));
    EXPECT_EQ(frame->GetAction(kCmdJumpDirectory1)->text().toStdString(), "&1. 書類");
    EXPECT_EQ(frame->GetAction(kCmdJumpDirectory1 + 1)->text().toStdString(), "&2. T:日本語フォルダ");
    EXPECT_EQ(frame->GetAction(kCmdJumpDirectory1 + 2)->text().toStdString(), "&3. ");
    EXPECT_EQ(frame->ToolTipText(kCmdJumpDirectory1), "書類 T:\\書類");
    EXPECT_EQ(frame->ToolTipText(kCmdJumpDirectory1 + 1), "ディレクトリ未登録") << "no title";
}

TEST_F(CFilerViewJumpTest, TheDialogsChangeThePanesFolder)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));

    PressInDialog("dialog156", Qt::Key_1);
    frame->OnCommand(kCmdJumpDirectory);
    EXPECT_TRUE(WaitForFolder(0, "T:\\書類"));
    EXPECT_TRUE(tree.Exists("settings/jump_dir.xml")) << "the dialog saved its store";

    // The history's second row is the folder before: T:\.
    PressInDialog("dialog238", Qt::Key_2);
    frame->OnCommand(kCmdDirectoryHistory);
    EXPECT_TRUE(WaitForFolder(0, "T:\\"));
    const ZQHistoryDir::LinePtr line = factoryServices.history.GetLine(0, 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetPosition(), 1) << "moved along the line, not added to it";
}

}  // namespace
