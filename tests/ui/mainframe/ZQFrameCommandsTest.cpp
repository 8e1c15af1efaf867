// Every command of the table, sent to the main window as a menu item or a
// key sends it, reaches someone who handles it: the active view, the
// window or the application. Commands whose work belongs to a piece not
// built yet, or that cannot be done here, say so in the status bar.

#include "tests/ui/mainframe/CMainFrameFixture.h"

#include "operations/ZQCommandThread.h"
#include "tests/support/ZQFakeProgram.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQCommandTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Answers every modal dialog and message box with Cancel while it lives.
class DismissModals {
public:
    DismissModals()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

// The commands that no window handles, as the table says: a key bound to
// one of them does nothing, and the context menus' placeholders are
// replaced before they show.
const std::set<int> kNoHandler = {kCmdNothing,       kCmdMarkedRefresh, kCmdCommandThreadEnded, kCmdDriveList,
                                  kCmdNewSubmenu,    kCmdSendToSubmenu, kCmdShellContextSubmenu};

class ZQFrameCommandsTest : public CMainFrameTest {
protected:
    ZQFrameCommandsTest()
    {
        // The drive commands open every drive's root: C: is a folder of
        // the test's own, so nothing reaches the host's root.
        if (const char* old = std::getenv("TERMINAL"))
            m_oldTerminal = old;
        ::setenv("TERMINAL", "zqy-fake-terminal", 1);
    }
    ~ZQFrameCommandsTest() override
    {
        if (m_oldTerminal.empty())
            ::unsetenv("TERMINAL");
        else
            ::setenv("TERMINAL", m_oldTerminal.c_str(), 1);
    }

    std::string Status() const { return frame->statusBar()->currentMessage().toStdString(); }

    ZQTempTree rootDrive{{"x/"}};
    ZQScopedDrives rootAndT{{{'C', rootDrive.Root()}, {'T', tree.Root()}}};
    ZQFakeProgram opener{"xdg-open"};
    ZQFakeProgram terminal{"zqy-fake-terminal"};

private:
    std::string m_oldTerminal;
};

TEST_F(ZQFrameCommandsTest, EveryCommandReachesAHandlerOrSaysWhyNot)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    ASSERT_TRUE(ShowFolder(1, "T:\\書類"));
    DismissModals dismiss;

    std::vector<int> ids;
    for (const ZQCommandInfo& info : ZQCommandTable::All())
        ids.push_back(info.id);
    for (int id : {kCmdNewFileFirst, kCmdNewFileLast, kCmdSendToFirst, kCmdSendToLast})
        ids.push_back(id);
    for (int id : ids) {
        SCOPED_TRACE(id);
        frame->statusBar()->clearMessage();
        EXPECT_EQ(frame->OnCommand(id), kNoHandler.count(id) == 0);
        if (kNoHandler.count(id)) {
            EXPECT_EQ(Status(), "");
        }
        Pump();
    }
    // What the started commands ask is answered, and they come to an end.
    EXPECT_TRUE(PumpUntil([] { return !ZQCommandThread::AnyCommandBusy(); }));
    ZQCommandThread::DestroyAll();
}

TEST_F(ZQFrameCommandsTest, CommandsWhosePieceIsNotInstalledSayWhatIsMissing)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    DismissModals dismiss;
    const std::map<int, std::string> rows = {
        {kCmdDirectoryHistory, "ディレクトリヒストリは未実装です"},
        {kCmdJumpDirectory, "ジャンプ ディレクトリは未実装です"},
        {kCmdJumpDirectory1 + 3, "ジャンプ ディレクトリは未実装です"},
        {kCmdRegisteredApp0 + 2, "登録アプリ2番は登録されていません"},
        {kCmdExecHistory, "実行ヒストリは未実装です"},
        {kCmdFileSearch, "ファイル検索(vexfind)は未実装です"},
        {kCmdPrint, "印刷はできません"},
        {kCmdConnectNetworkDrive,
         "ネットワークドライブの割り当てはここではできません。共有をデスクトップでマウントすると、ドライブが割り当てられます"},
        {kCmdDisconnectNetworkDrive, "ネットワークドライブの切断はここではできません。共有のマウントはデスクトップで解除してください"},
    };
    for (const auto& [id, text] : rows) {
        SCOPED_TRACE(id);
        frame->statusBar()->clearMessage();
        EXPECT_TRUE(frame->OnCommand(id));
        EXPECT_EQ(Status(), text);
    }
}

TEST_F(ZQFrameCommandsTest, TheDriveReportShowsThePanesDrive)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    std::string caption;
    std::string report;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle().toStdString();
        if (auto* edit = dialog->findChild<QPlainTextEdit*>())
            report = edit->toPlainText().toStdString();
        dialog->reject();
    });
    reader.start(5);
    EXPECT_TRUE(frame->OnCommand(kCmdDriveInformation));
    EXPECT_EQ(caption, "ドライブ情報");
    EXPECT_TRUE(report.starts_with("★ドライブ情報★")) << report;
    EXPECT_NE(report.find("T:\\"), std::string::npos) << report;
    EXPECT_NE(report.find("全体の容量"), std::string::npos) << report;
}

TEST_F(ZQFrameCommandsTest, BackAndForwardFollowTheTabsFoldersAndAMissingHelpPageIsNamed)
{
    MakeFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    ASSERT_TRUE(ShowFolder(0, "T:\\書類"));
    QAction* back = frame->GetAction(kCmdHistoryBack);
    QAction* forward = frame->GetAction(kCmdHistoryForward);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    back->trigger();
    ASSERT_TRUE(PumpUntil([] {
        const ZQFileOperator* list = ZQFolderFactory::GetExistingInstance()->GetCurrentList(0);
        return list && !list->IsBusy() && list->GetPath().IsSameDirText("T:\\");
    }));
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_TRUE(PumpUntil([] {
        const ZQFileOperator* list = ZQFolderFactory::GetExistingInstance()->GetCurrentList(0);
        return list && !list->IsBusy() && list->GetPath().IsSameDirText("T:\\書類");
    }));

    for (const int help : {kCmdHelpIndex, kCmdHelp, kCmdContextHelp}) {
        frame->statusBar()->clearMessage();
        frame->OnCommand(help);
        EXPECT_TRUE(Status().starts_with("ヘルプのページがありません: ")) << help << ": " << Status();
        EXPECT_TRUE(Status().ends_with("\\HLP\\index.htm")) << help << ": " << Status();
    }
}

TEST_F(ZQFrameCommandsTest, TheSplitBarMovesByKeyboardAndEscapePutsItBack)
{
    MakeFrame();
    const int start = frame->GetSettings().viewPercent;
    auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(frame->GetFilerView(0), &event);
    };
    // The information views stand over the lists and move with them.
    const int infoStart = frame->GetSettings().infoPercent;
    const int infoWidth = frame->GetInfoView(0)->width();
    frame->OnCommand(kCmdSplitBarMove);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(frame->GetSettings().viewPercent, start + 100);
    EXPECT_EQ(frame->GetSettings().infoPercent, infoStart + 100);
    EXPECT_GT(frame->GetInfoView(0)->width(), infoWidth);
    press(Qt::Key_Escape);
    EXPECT_EQ(frame->GetSettings().viewPercent, start);
    EXPECT_EQ(frame->GetSettings().infoPercent, infoStart);
    EXPECT_EQ(frame->GetInfoView(0)->width(), infoWidth);
    frame->OnCommand(kCmdSplitBarMove);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    EXPECT_EQ(frame->GetSettings().viewPercent, start - 100);
    // The arrows move the cursor again.
    press(Qt::Key_Left);
    EXPECT_EQ(frame->GetSettings().viewPercent, start - 100);
}

}  // namespace
