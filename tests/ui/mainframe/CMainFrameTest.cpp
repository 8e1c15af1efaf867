/*
 * Tests for the main window, each built through the fixture's MakeFrame after profile entries or
 * option scopes are set, then driven by commands, menu preparation, keys or posted messages and
 * checked against its widgets, its settings, the profile it writes and the counters of the
 * fixture's host. Tests that build several windows in one loop tear each down by detaching it from
 * the UI service, destroying it and allowing new ZQFolderFactory and DIBManager instances, so the
 * next MakeFrame can create fresh ones. Pump and PumpUntil serve queued events; several checks are
 * only valid after them.
 */
#include "tests/ui/mainframe/CMainFrameFixture.h"

#include "archiverwrap/ZQArchiverFactory.h"
#include "options/ZQOptions.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQPane.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/ZQOptionScope.h"
#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "ui/mainframe/CMainFrameVisitor.h"
#include "ui/mainframe/CProgressBar.h"
#include "ui/mainframe/CSplitBar.h"
#include "ui/mainframe/CTabSplitter.h"
#include "ui/mainframe/CThreadInfoDlgBar.h"
#include "ui/framework/ZQScreenPlacement.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQMainMenu.h"
#include "ui/commands/ZQViewServices.h"
#include "ui/dialogs/COptionDllDlg.h"
#include "workers/ZQThreadList.h"
#include "workers/ZQWorkThread.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QRegularExpression>
#include <QToolBar>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Looks a menu up by object name among the menu bar's descendants; findChild gives null when no
// such menu exists yet, which the lazy-menu test relies on.
QMenu* Popup(CMainFrame& frame, const char* name)
{
    return frame.menuBar()->findChild<QMenu*>(QString::fromUtf8(name));
}

TEST_F(CMainFrameTest, LayoutFollowsTheStackedChoice)
{
    struct Row {
        bool stacked;
        const char* captions[2];
        bool stripAtBottom0;
        Qt::Orientation panes;
    };
    // Stacked layout: captions use up/down arrows, the first tab strip sits at the top and both
    // splitters are vertical; side by side uses left/right arrows, bottom strips and horizontal
    // splitters. The second strip is at the bottom in both rows.
    const Row rows[] = {
        {true, {"↑&1", "↓&2"}, false, Qt::Vertical},
        {false, {"←&1", "→&2"}, true, Qt::Horizontal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stacked ? "stacked" : "side by side");
        ZQOptionScope<bool> stacked(ZQOptions::SplitHorizon, row.stacked);
        CMainFrame& window = MakeFrame();
        EXPECT_EQ(window.IsStacked(), row.stacked);
        EXPECT_EQ(window.GetDriveBar(0)->GetCaption(), row.captions[0]);
        EXPECT_EQ(window.GetDriveBar(1)->GetCaption(), row.captions[1]);
        EXPECT_EQ(window.GetTabSplitter(0)->IsStripAtBottom(), row.stripAtBottom0);
        EXPECT_TRUE(window.GetTabSplitter(1)->IsStripAtBottom());
        EXPECT_EQ(window.GetFileSplitter()->orientation(), row.panes);
        EXPECT_EQ(window.GetInfoSplitter()->orientation(), row.panes);
        // The information area has its stored size (80) across the split,
        // unless its stacked column needs more room for its rows.
        const int least = row.stacked ? window.GetInfoView(0)->minimumSizeHint().width() : 0;
        // The stacked row requires the info view to need more than 80, so the max below really
        // exercises the wider-than-stored branch; side by side, least is 0 and the check is
        // trivially met.
        EXPECT_GT(least, row.stacked ? 80 : -1);
        EXPECT_EQ(window.GetMainSplitter()->FirstSize(), std::max(80, least));
        // Detach the window from the service before destroying it, then let the singletons be made
        // again so the next row starts from a fresh frame.
        service.SetMainWindow(nullptr);
        frame.reset();
        ZQFolderFactory::AllowNewInstance();
        DIBManager::AllowNewInstance();
    }
}

TEST_F(CMainFrameTest, TheWindowOpensWhereItWasSavedOrOntoTheScreen)
{
    // Rows: a rectangle on screen opens unchanged; one on a vanished screen is moved to (200, 0);
    // one whose title bar is above the screen keeps its x and is pushed down to y 0. Sizes are
    // kept in every row.
    const struct {
        const char* what;
        QRect saved;
        QPoint opened;
    } rows[] = {
        {"on the screen", QRect(40, 30, 600, 400), QPoint(40, 30)},
        {"on a screen that is gone", QRect(5000, -3000, 600, 400), QPoint(200, 0)},
        {"title bar above the screen", QRect(60, -20, 600, 400), QPoint(60, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The saved rectangle uses exclusive right and bottom edges, e.g. left 40 plus width 600
        // gives right 640.
        plat::WriteProfileInt("Window", "showCmd", 1);
        plat::WriteProfileInt("Window", "rcNormalPos.left", row.saved.left());
        plat::WriteProfileInt("Window", "rcNormalPos.top", row.saved.top());
        plat::WriteProfileInt("Window", "rcNormalPos.right", row.saved.left() + row.saved.width());
        plat::WriteProfileInt("Window", "rcNormalPos.bottom", row.saved.top() + row.saved.height());
        CMainFrame& window = MakeFrame();
        // The saved corner is the frame's, title bar included.
        EXPECT_EQ(window.pos(), row.opened);
        EXPECT_EQ(window.size(), row.saved.size());
        // Its frame keeps to the rule a window must meet to be reachable.
        EXPECT_EQ(ZQScreenPlacement::OntoScreen(window.frameGeometry()), window.frameGeometry());

        // Closing saves the same corner and size.
        window.move(50, 70);
        window.resize(640, 480);
        service.SetMainWindow(nullptr);
        frame.reset();
        // Missing entries read back as -1, so an unwritten entry fails the comparison instead of
        // matching by chance.
        const auto saved = [](const char* entry) { return static_cast<int>(plat::GetProfileInt("Window", entry, -1)); };
        // QRect(QPoint, QPoint) takes inclusive corners, hence the minus one: a right of 50 + 640
        // = 690 becomes 689, giving a width of 640.
        EXPECT_EQ(QRect(QPoint(saved("rcNormalPos.left"), saved("rcNormalPos.top")),
                        QPoint(saved("rcNormalPos.right") - 1, saved("rcNormalPos.bottom") - 1)),
                  QRect(50, 70, 640, 480));
        ZQFolderFactory::AllowNewInstance();
        DIBManager::AllowNewInstance();
    }
}

TEST_F(CMainFrameTest, SplitCommandsStepTheShareAndWrapOnlyAtTheEnds)
{
    // The share is kept in hundredths of a percent, so 9800 means 98% to the first pane.
    plat::WriteProfileInt("Window", "ViewPercent", 9800);
    CMainFrame& window = MakeFrame();
    EXPECT_EQ(window.GetSettings().viewPercent, 9800);
    // From 9800 one step stops at the 10000 end rather than passing it; the next step wraps to 0.
    window.OnCommand(kCmdSplitBarIncrease);
    EXPECT_EQ(window.GetSettings().viewPercent, 10000);
    Pump();
    // The whole length goes to the first pane; the second keeps nothing.
    EXPECT_EQ(window.GetFileSplitter()->SecondSize(), 0);
    window.OnCommand(kCmdSplitBarIncrease);
    EXPECT_EQ(window.GetSettings().viewPercent, 0);
    Pump();
    EXPECT_EQ(window.GetFileSplitter()->FirstSize(), 0);

    // Six steps from 0 reach 3000, so each step adds 500.
    for (int i = 0; i < 6; ++i)
        window.OnCommand(kCmdSplitBarIncrease);
    EXPECT_EQ(window.GetSettings().viewPercent, 3000);
    Pump();
    const int first = window.GetFileSplitter()->FirstSize();
    const int both = first + window.GetFileSplitter()->SecondSize();
    // The pixel sizes round, so the share read back is allowed 150 hundredths of slack.
    EXPECT_NEAR(first * 10000.0 / both, 3000, 150);
}

TEST_F(CMainFrameTest, SplitPercentsComeBackFromTheUsersBar)
{
    CMainFrame& window = MakeFrame();
    CSplitBar* files = window.GetFileSplitter();
    const int total = files->FirstSize() + files->SecondSize();
    // Giving the first pane a quarter of the bar, then reporting the move, must bring the share
    // back as about 2500.
    files->setSizes({total / 4, total - total / 4});
    window.OnCommand(kCmdSplitBarMoved);
    EXPECT_NEAR(window.GetSettings().viewPercent, 2500, 100);
    // Destroying writes the share, the stored split size and the screen colour to the profile,
    // shuts the host down and releases the folder factory.
    frame->DestroyWindow();
    EXPECT_NEAR(static_cast<int>(plat::GetProfileInt("Window", "ViewPercent", 0)), 2500, 100);
    EXPECT_EQ(static_cast<int>(plat::GetProfileInt("Window", "SplitPos", 0)), 80);
    EXPECT_EQ(plat::GetProfileInt("Options\\Screen", "ColorBack", 0), 0x800000u);
    EXPECT_EQ(host.shutdowns, 1);
    EXPECT_EQ(ZQFolderFactory::GetExistingInstance(), nullptr);
    // Once only.
    frame->DestroyWindow();
    EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(CMainFrameTest, ActivatingAPaneEnlargesItWhenTheOptionSaysSo)
{
    ZQOptionScope<bool> expand(ZQOptions::ExpandPane, true);
    plat::WriteProfileInt("Window", "ViewPercent", 3000);
    CMainFrame& window = MakeFrame();
    // The smaller pane starts active, so it starts enlarged.
    EXPECT_EQ(window.GetActivePane(), 1);
    struct Step {
        int pane;
        int percent;
    };
    // Each row activates a pane and expects the share that enlarges it: 7000 for pane 0, 3000 for
    // pane 1. Repeating the same pane keeps the share instead of flipping it.
    const Step steps[] = {{0, 7000}, {0, 7000}, {1, 3000}, {1, 3000}, {0, 7000}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pane);
        // Arguments 2 and 3 are expected to come back as panes 0 and 1, the index actually
        // activated.
        EXPECT_EQ(window.ActivatePane(step.pane + 2), step.pane);
        EXPECT_EQ(window.GetSettings().viewPercent, step.percent);
        EXPECT_EQ(window.GetActivePane(), step.pane);
    }

    // With the option off, activation leaves the share where the last enlargement put it.
    ZQOptionScope<bool> fixed(ZQOptions::ExpandPane, false);
    window.ActivatePane(1);
    EXPECT_EQ(window.GetSettings().viewPercent, 7000);
}

TEST_F(CMainFrameTest, ClosingWhileWorkRunsIsRefusedWithWhatRuns)
{
    CMainFrame& window = MakeFrame();
    struct Row {
        bool command;
        bool worker;
        std::string message;
    };
    // The expected text adds one parenthesised part per source of running work: the host's
    // command, the worker's name, or both in that order.
    const Row rows[] = {
        {true, false, "終了していない処理があります(命令)"},
        {false, true, "終了していない処理があります(sleeper )"},
        {true, true, "終了していない処理があります(命令)(sleeper )"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        host.busy = row.command;
        std::atomic<bool> release{false};
        // A worker that keeps running, polling every 5 ms, until the test sets release, so the
        // close attempt sees it alive.
        class Sleeper final : public ZQWorkThread {
        public:
            explicit Sleeper(std::atomic<bool>& release) : ZQWorkThread("sleeper"), m_release(release) {}
            bool Run() override
            {
                while (!m_release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return true;
            }

        private:
            std::atomic<bool>& m_release;
        };
        if (row.worker) {
            auto* sleeper = new Sleeper(release);
            // The thread is registered in the list before it starts, so the close check can find
            // it from the start.
            ZQThreadList::Get()->Add(sleeper->GetSelfRef());
            sleeper->Start();
        }
        {
            // The scripted service captures message boxes only while it is in scope.
            ZQScriptedUiService boxes;
            EXPECT_FALSE(window.close());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, row.message);
            EXPECT_EQ(boxes.Boxes()[0].caption, "終了");
        }
        EXPECT_TRUE(window.isVisible());
        release = true;
        // Wait for the worker to end so the next row starts with no thread running.
        ASSERT_TRUE(PumpUntil([] { return !ZQThreadList::Get()->AnyRunning(); }));
    }
    host.busy = false;
    EXPECT_TRUE(window.close());
}

TEST_F(CMainFrameTest, ExitAsksFirstAndCloses)
{
    CMainFrame& window = MakeFrame();
    {
        ZQScriptedUiService boxes;
        // Answering No to the question must leave the window open.
        boxes.QueueAnswer(IDNO);
        window.OnCommand(kCmdExitWithQuestion);
        Pump();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "終了してもよろしいですか？");
        EXPECT_EQ(boxes.Boxes()[0].caption, "終了の確認");
        EXPECT_EQ(boxes.Boxes()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_TRUE(window.isVisible());
    window.OnCommand(kCmdExit);
    Pump();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CMainFrameTest, MenusShowWhatIsThereAndWhatIsNot)
{
    // Registered program 0 has a title, 1 only a path, 2 nothing; the menu shows the title, falls
    // back to the path, and shows only the numbered prefix for an empty entry.
    plat::WriteProfileString("Execute", "Ttl0", "エディタ");
    plat::WriteProfileString("Execute", "App1", "C:\\bin\\tool.exe");
    CMainFrame& window = MakeFrame();

    window.PreparePopup(Popup(window, ZQMainMenu::kFilePopup));
    // No archiver library is loaded in this fixture, so extracting is shown as unavailable and
    // both archive commands are disabled.
    EXPECT_EQ(window.GetAction(kCmdExtract)->text().toStdString(), "解凍不可(DLLなし)");
    EXPECT_FALSE(window.GetAction(kCmdExtract)->isEnabled());
    EXPECT_FALSE(window.GetAction(kCmdCompress)->isEnabled());

    window.PreparePopup(Popup(window, ZQMainMenu::kDirectoryPopup));
    EXPECT_EQ(window.GetAction(kCmdJumpDirectory1)->text().toStdString(), "&1. ");
    EXPECT_EQ(window.GetAction(kCmdJumpDirectory9)->text().toStdString(), "&9. ");

    window.PreparePopup(Popup(window, ZQMainMenu::kExecutePopup));
    EXPECT_EQ(window.GetAction(kCmdRegisteredApp0)->text().toStdString(), "&0. エディタ");
    EXPECT_EQ(window.GetAction(kCmdRegisteredApp0 + 1)->text().toStdString(), "&1. C:\\bin\\tool.exe");
    EXPECT_EQ(window.GetAction(kCmdRegisteredApp0 + 2)->text().toStdString(), "&2. ");

    // An empty send-to folder: one grey "なし".
    QMenu* sendTo = Popup(window, ZQMainMenu::kSendToPopup);
    window.PreparePopup(sendTo);
    // Preparing the pop-up twice must still leave a single placeholder item, not one per
    // preparation.
    window.PreparePopup(sendTo);
    ASSERT_EQ(sendTo->actions().size(), 1);
    EXPECT_EQ(sendTo->actions()[0]->text().toStdString(), "なし");
    EXPECT_FALSE(sendTo->actions()[0]->isEnabled());

    // Every item of the menu is a command of the table.
    for (QAction* action : window.menuBar()->findChildren<QAction*>()) {
        // Items with data 0, such as pop-up entries, carry no command id and are skipped.
        const int id = action->data().toInt();
        if (id) {
            EXPECT_FALSE(action->text().isEmpty()) << id;
        }
    }
}

TEST_F(CMainFrameTest, PasteIsEnabledWhileTheClipboardOffersFiles)
{
    CMainFrame& window = MakeFrame();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Plain text on the clipboard does not enable pasting; only a file list offered as
    // text/uri-list does.
    clipboard->setText(QStringLiteral("text"));
    EXPECT_FALSE(window.GetAction(kCmdPaste)->isEnabled());
    auto* files = new QMimeData;
    files->setData("text/uri-list", "file:///tmp/a.txt\r\n");
    // QClipboard takes ownership of the mime data, so it is not deleted here.
    clipboard->setMimeData(files);
    EXPECT_TRUE(window.GetAction(kCmdPaste)->isEnabled()) << "another program put files there";
    clipboard->clear();
    EXPECT_FALSE(window.GetAction(kCmdPaste)->isEnabled());
}

// The archiver wrappers the services object would hold: UNLHA32 and
// TAR32 loaded from the stand-in libraries, UNZIP32 made but not loaded.
class FakeArchiverServices final : public ZQViewServicesStandIn, public ZQArchiverWrappers {
public:
    // Loads the LHA and TAR wrappers from the fake archiver directory and installs this object as
    // the view services, keeping the previous one for the destructor to put back.
    FakeArchiverServices()
    {
        const ZQPath fakes = plat::FromHost(std::string(ZQY_FAKE_ARCHIVERS) + "/full");
        m_unlha = CreateUnlha32(fakes);
        m_tar = CreateTar32(fakes);
        m_previous = ViewServicesHook().Install(this);
    }
    ~FakeArchiverServices() override { ViewServicesHook().Install(m_previous); }

    ZQArchiverWrappers* GetArchiverWrappers() override { return this; }
    // Maps a library id to its wrapper; the ZIP wrapper exists but was never loaded, and any other
    // id gives null.
    ZQArchiver* Find(plat::DWORD library) override
    {
        if (library == ZQOptions::kDllUnlha32)
            return m_unlha.get();
        if (library == ZQOptions::kDllTar32)
            return m_tar.get();
        return library == ZQOptions::kDllUnzip32 ? &m_unzip : nullptr;
    }

private:
    std::unique_ptr<ZQUnlha32> m_unlha;
    std::unique_ptr<ZQTar32> m_tar;
    ZQUnzip32 m_unzip;
    ZQViewServices* m_previous = nullptr;
};

TEST_F(CMainFrameTest, TheExtractItemNamesTheUsableArchivers)
{
    FakeArchiverServices services;
    CMainFrame& window = MakeFrame();
    window.PreparePopup(Popup(window, ZQMainMenu::kFilePopup));
    // The extract item names the formats the loaded libraries handle and becomes usable.
    EXPECT_EQ(window.GetAction(kCmdExtract)->text().toStdString(), "LZH,TAR,rpm,deb解凍(&U)");
    EXPECT_TRUE(window.GetAction(kCmdExtract)->isEnabled());
    EXPECT_TRUE(window.GetAction(kCmdCompress)->isEnabled()) << "compressing takes the LZH library";
}

TEST_F(CMainFrameTest, ToolTipsNameTheJumpsAndTheHistorySteps)
{
    CMainFrame& window = MakeFrame();
    // An unregistered jump slot and an empty history give generic tool tips.
    EXPECT_EQ(window.ToolTipText(kCmdJumpDirectory1), "ディレクトリ未登録");
    EXPECT_EQ(window.ToolTipText(kCmdHistoryBack), "戻る");
    EXPECT_EQ(window.ToolTipText(kCmdHistoryForward), "進む");

    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    ASSERT_TRUE(ShowFolder(0, "T:\\書類"));
    window.ActivatePane(0);
    EXPECT_EQ(window.ToolTipText(kCmdHistoryBack), "T:\\ へ戻る");
    EXPECT_EQ(window.ToolTipText(kCmdHistoryForward), "進む");
    EXPECT_EQ(window.ToolTipText(kCmdClipboardCut), "切り取り(クリップボードへ)");
}

TEST_F(CMainFrameTest, ToolBarTogglesFollowTheBars)
{
    CMainFrame& window = MakeFrame();
    // Each pair is a toggle command and the id of the tool bar it shows or hides.
    const std::pair<int, int> toggles[] = {
        {kCmdToggleDirToolBar, 130},   {kCmdToggleJumpToolBar, 131}, {kCmdToggleEditToolBar, 137},
        {kCmdToggleDisplayToolBar, 132}, {kCmdToggleSortToolBar, 133},
    };
    for (const auto& [id, barId] : toggles) {
        SCOPED_TRACE(id);
        QToolBar* bar = window.GetToolBar(barId);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        window.OnCommand(id);
        EXPECT_FALSE(bar->isVisible());
        // Preparing the view menu refreshes the check marks from the bars' current visibility.
        window.PreparePopup(Popup(window, "表示(&V)"));
        EXPECT_FALSE(window.GetAction(id)->isChecked());
        window.OnCommand(id);
        window.PreparePopup(Popup(window, "表示(&V)"));
        EXPECT_TRUE(window.GetAction(id)->isChecked());
    }
    window.OnCommand(kCmdToggleStatusBar);
    EXPECT_FALSE(window.statusBar()->isVisible());
    // The status bar's visibility is kept with the bars' state.
    EXPECT_TRUE(window.close());
    // Closing stores the hidden status bar as 0; the default of 1 would show a missing entry.
    EXPECT_EQ(plat::GetProfileInt("Options\\Screen\\BarState", "StatusBar", 1), 0u);
}

TEST_F(CMainFrameTest, SettingsCommandsReportAnUnreachableConfigurationProgram)
{
    CMainFrame& window = MakeFrame();
    window.OnCommand(kCmdTextEditorSettings);
    // The configuration program cannot be reached here, so the command ends with a status-bar
    // message, after the options were saved and reloaded once and without a key-table reload.
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), "設定プログラム(vexset)に接続できません");
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.keyTableReloads, 0);
    // The key list only reads the options.
    window.OnCommand(kCmdKeyList);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.reloads, 1);
    // The application's own command goes to the application.
    window.OnCommand(kCmdAbout);
    EXPECT_EQ(host.appCommands, std::vector<int>{kCmdAbout});
}

TEST_F(CMainFrameTest, StatusBarShowsDateAndTime)
{
    // The date gets a leading space and zero-padded fields; the time gets zero padding and two
    // trailing spaces.
    EXPECT_EQ(CMainFrame::FormatStatusDate(12, 4), " 12/04");
    EXPECT_EQ(CMainFrame::FormatStatusTime(9, 5), "09:05  ");
    CMainFrame& window = MakeFrame();
    const QString date = window.GetDateLabel()->text();
    const QString time = window.GetTimeLabel()->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ \\d\\d/\\d\\d$")).match(date).hasMatch()) << date.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d  $")).match(time).hasMatch()) << time.toStdString();
    // The label must be wide enough to show its whole text in its font.
    EXPECT_GE(window.GetDateLabel()->width(), window.GetDateLabel()->fontMetrics().horizontalAdvance(date));
}

class RecordingVisitor final : public CMainFrameVisitor {
public:
    // Writes the visited frame into the caller's pointer, which must outlive every visit.
    explicit RecordingVisitor(CMainFrame*& visited) : m_visited(visited) {}
    bool Visit(CMainFrame& frame) override
    {
        m_visited = &frame;
        return true;
    }

private:
    CMainFrame*& m_visited;
};

TEST_F(CMainFrameTest, OtherThreadsReachTheWindowThroughItsMessages)
{
    CMainFrame& window = MakeFrame();
    CMainFrame* visited = nullptr;
    // Posting from a worker thread returns at once; the visit happens only when the UI thread
    // serves its events.
    std::thread worker([&] { EXPECT_TRUE(CMainFrameVisitor::Post(std::make_unique<RecordingVisitor>(visited))); });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return visited != nullptr; }));
    EXPECT_EQ(visited, &window);

    window.ActivatePane(0);
    // The posted activation is queued, so the active pane is unchanged until events are pumped.
    window.PostActivatePane(1);
    EXPECT_EQ(window.GetActivePane(), 0);
    ASSERT_TRUE(PumpUntil([&] { return window.GetActivePane() == 1; }));

    // The progress refresh a command thread asks for lands in the thread
    // bar: each slot's display text and percent.
    window.GetThreadBar()->SetSlot(0, "stale", 40);
    service.RefreshCommandProgress();
    EXPECT_EQ(window.GetThreadBar()->GetBar(0)->GetText(), "命令待ち:");
    EXPECT_EQ(window.GetThreadBar()->GetBar(0)->GetPercent(), 0);
}

TEST_F(CMainFrameTest, KeysRunTheirCommandsExceptInADriveBar)
{
    CMainFrame& window = MakeFrame();
    QApplication::setActiveWindow(&window);
    // The host maps keys to this command, so F5 in a file view toggles the status bar off.
    host.boundCommand = kCmdToggleStatusBar;
    window.ActivatePane(0);
    QTest::keyClick(window.GetFilerView(0), Qt::Key_F5);
    EXPECT_FALSE(window.statusBar()->isVisible());

    // While a drive bar's field has the focus, keys are typed.
    window.OnCommand(kCmdFocusDriveBar1);
    QLineEdit* field = window.GetDriveBar(1)->GetEdit();
    ASSERT_TRUE(field->hasFocus());
    field->clear();
    // Typing into a focused drive bar field must not run the bound command; the status bar stays
    // hidden.
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text().toStdString(), "abc");
    EXPECT_FALSE(window.statusBar()->isVisible());
}

TEST_F(CMainFrameTest, MenuItemsAreMadeWhenTheirMenuFirstOpensAndKeysNeedNone)
{
    CMainFrame& window = MakeFrame();
    QApplication::setActiveWindow(&window);
    QMenu* view = Popup(window, "表示(&V)");
    ASSERT_NE(view, nullptr);
    // Before the menu first opens it has no items, and the command's action does not exist yet.
    EXPECT_TRUE(view->actions().isEmpty());
    EXPECT_EQ(window.GetAction(kCmdToggleStatusBar), nullptr);

    // The key of an item of a menu never opened runs its command.
    host.boundCommand = kCmdToggleStatusBar;
    window.ActivatePane(0);
    QTest::keyClick(window.GetFilerView(0), Qt::Key_F5);
    EXPECT_FALSE(window.statusBar()->isVisible());

    // Opening the menu makes its items, showing the state as it is now,
    // once; its pop-ups' items come with it.
    view->popup(QPoint(0, 0));
    QAction* statusBar = window.GetAction(kCmdToggleStatusBar);
    ASSERT_NE(statusBar, nullptr);
    EXPECT_TRUE(view->actions().contains(statusBar));
    EXPECT_FALSE(statusBar->isChecked());
    view->hide();
    const qsizetype items = view->actions().size();
    view->popup(QPoint(0, 0));
    // Opening again must not add the items a second time.
    EXPECT_EQ(view->actions().size(), items);
    view->hide();

    QMenu* file = Popup(window, ZQMainMenu::kFilePopup);
    // The file menu's sub-menu is also made only when the file menu first opens.
    EXPECT_EQ(Popup(window, ZQMainMenu::kNewPopup), nullptr);
    file->popup(QPoint(0, 0));
    QMenu* newPopup = Popup(window, ZQMainMenu::kNewPopup);
    ASSERT_NE(newPopup, nullptr);
    EXPECT_TRUE(file->actions().contains(newPopup->menuAction()));
    file->hide();

    // A tool-bar button and its menu item are one action.
    QMenu* edit = Popup(window, "編集(&E)");
    ASSERT_NE(edit, nullptr);
    // The copy action exists before the edit menu opens, since the tool bar already made it;
    // opening the menu reuses that action.
    QAction* copy = window.GetAction(kCmdClipboardCopy);
    ASSERT_NE(copy, nullptr);
    edit->popup(QPoint(0, 0));
    EXPECT_TRUE(edit->actions().contains(copy));
    edit->hide();
}

TEST_F(CMainFrameTest, DriveBarEnterChangesThePaneAndTabsFollowTheFactory)
{
    CMainFrame& window = MakeFrame();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(ShowFolder(1, "T:\\"));
    EXPECT_EQ(window.GetDriveBar(1)->GetPathText(), "T:\\");

    CDiskInfoDlgBar* bar = window.GetDriveBar(1);
    // The surrounding spaces must be trimmed before the path is used.
    bar->SetPathText("  T:\\日本語フォルダ  ");
    bar->GetEdit()->setFocus();
    QTest::keyClick(bar->GetEdit(), Qt::Key_Return);
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // The change is asynchronous: wait until the pane's list and the drive bar both show the new
    // folder.
    ASSERT_TRUE(PumpUntil([&] {
        const ZQFileOperator* list = factory->GetCurrentList(1);
        return list && list->GetPath().IsSameDirText("T:\\日本語フォルダ") &&
               window.GetDriveBar(1)->GetPathText() == "T:\\日本語フォルダ";
    }));
    EXPECT_EQ(window.GetActivePane(), 1);

    // One tab: no strip; a second tab shows it; closing it hides it again.
    CTabSplitter* tabs = window.GetTabSplitter(1);
    EXPECT_FALSE(tabs->GetTabBar()->isVisible());
    // A new tab at -1; a negative result means failure.
    const int added = factory->NewTab(1, -1);
    ASSERT_GE(added, 0);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_TRUE(tabs->GetTabBar()->isVisible());
    factory->SelectTab(1, added);
    EXPECT_EQ(tabs->GetSelectedTab(), added);
    ASSERT_TRUE(factory->CloseTab(1));
    EXPECT_EQ(tabs->GetTabCount(), 1);
    EXPECT_FALSE(tabs->GetTabBar()->isVisible());
    EXPECT_EQ(tabs->GetTabText(0), "T:\\日本語フォルダ");
}

TEST_F(CMainFrameTest, ThePathBoxKeepsWhatIsTypedWhileThePaneReadsItsFolderAgain)
{
    tree.Add("alpha/");
    tree.Add("beta/");
    CMainFrame& window = MakeFrame();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    CDiskInfoDlgBar* bar = window.GetDriveBar(0);
    QLineEdit* field = bar->GetEdit();
    // What another program writing into the pane's folder makes the pane do.
    const auto rereadAndUpdate = [&](const std::string& name) {
        tree.Add(name);
        factory->RefreshCurrentTab(0);
        factory->UpdateCurrentTab(0);
        Pump();
    };

    window.OnCommand(kCmdFocusDriveBar0);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "T:\\al");
    rereadAndUpdate("new1.txt");
    // The reread must not overwrite text the user is still typing.
    EXPECT_EQ(field->text().toStdString(), "T:\\al");
    QTest::keyClicks(field, "pha");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] {
        const ZQFileOperator* list = factory->GetCurrentList(0);
        return list && list->GetPath().IsSameDirText("T:\\alpha") && bar->GetPathText() == "T:\\alpha";
    }));

    // Escape drops what was typed, shows the pane's folder and gives the
    // keyboard to the pane; from then on the box follows the pane again.
    window.OnCommand(kCmdFocusDriveBar0);
    QTest::keyClicks(field, "T:\\be");
    rereadAndUpdate("alpha/new2.txt");
    EXPECT_EQ(field->text().toStdString(), "T:\\be");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text().toStdString(), "T:\\alpha");
    EXPECT_FALSE(bar->IsEditing());
    EXPECT_TRUE(window.GetFilerView(0)->hasFocus());
    EXPECT_EQ(window.GetActivePane(), 0);
    // After Escape the box follows the pane again and shows the new folder.
    ASSERT_TRUE(ShowFolder(0, "T:\\日本語フォルダ"));
    EXPECT_TRUE(PumpUntil([&] { return bar->GetPathText() == "T:\\日本語フォルダ"; }));
}

TEST_F(CMainFrameTest, ThePaneActiveWhenTheWindowClosesIsTheOneTheNextStartActivates)
{
    tree.Add("settings/");
    const auto oldConfigDir = ZQOptions::ConfigDir.Get();
    // Tab information is saved under the config directory, so it must point to a folder that
    // exists in the fake tree.
    ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
    for (const int active : {1, 0}) {
        SCOPED_TRACE(active);
        CMainFrame& window = MakeFrame();
        QApplication::setActiveWindow(&window);
        window.ActivatePane(active);
        Pump();
        ASSERT_EQ(window.GetActivePane(), active);
        // Closing takes the views down one after the other, which moves
        // the keyboard between them on its way.
        service.SetMainWindow(nullptr);
        frame.reset();

        ZQFolderFactory::AllowNewInstance();
        ZQFolderFactory* next = ZQFolderFactory::GetInstance();
        // Set the opposite pane first, so only the loaded tab information can bring the expected
        // index back.
        next->SetActivePaneIndex(1 - active);
        EXPECT_TRUE(next->LoadTabInfo());
        EXPECT_EQ(next->GetActivePaneIndex(), active);
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
        DIBManager::AllowNewInstance();
    }
    ZQOptions::ConfigDir.Set(oldConfigDir);
}

TEST_F(CMainFrameTest, AFolderWithMappedCharactersReadsInThePathBoxTabsStatusAndToolTips)
{
    tree.Add("a:b?/");
    // The path the pane uses holds the mapped form of the name, while every place shown to the
    // user must show the original characters.
    const std::string folder = "T:\\" + plat::NameFromHost("a:b?");
    CMainFrame& window = MakeFrame();
    ASSERT_TRUE(ShowFolder(0, folder));
    ASSERT_TRUE(PumpUntil([&] { return window.GetDriveBar(0)->GetPathText() == folder; }));
    EXPECT_EQ(window.GetDriveBar(0)->GetEdit()->text().toStdString(), "T:\\a:b?");
    EXPECT_EQ(window.GetTabSplitter(0)->GetTabText(0), "T:\\a:b?");

    ASSERT_TRUE(ShowFolder(0, "T:\\書類"));
    window.ActivatePane(0);
    EXPECT_EQ(window.ToolTipText(kCmdHistoryBack), "T:\\a:b? へ戻る");

    // Status texts reach the bar from the frame and from the core.
    window.SetStatusText("読み込み中:" + folder);
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), "読み込み中:T:\\a:b?");
    // Status text set through the core arrives later, so wait for it to reach the bar.
    ZQUi().SetStatusText("ロック:" + folder);
    EXPECT_TRUE(PumpUntil([&] { return window.statusBar()->currentMessage().toStdString() == "ロック:T:\\a:b?"; }));
}

}  // namespace
