// The application object as zqy runs it: its start-up connects every piece
// of the program that is built, a user's session reaches them, and its exit
// takes them down again.

#include "app/CFilerApp.h"

#include "app/core/ZQAppServices.h"
#include "app/ZQCompositionRoot.h"
#include "common/ZQQuillProxy.h"
#include "common/ZQHook.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQHistoryDir.h"
#include "korvel/Component.h"
#include "options/FileInfoColumns.h"
#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQForeignLock.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/views/CFilerView.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/mainframe/CProgressBar.h"
#include "ui/mainframe/CThreadInfoDlgBar.h"
#include "ui/views/DIBManager.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "workers/ZQThreadList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class CFilerAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ~CFilerAppTest() override
    {
        ZQFolderFactory::AllowNewInstance();
        DIBManager::AllowNewInstance();
        ZQThreadList::AllowNewInstance();
        ZQAppServices::AllowNewInstance();
    }

    /// Serves the event loop, with an idle period after each round as the
    /// program's loop has, until `done` holds; false after 20 s.
    bool RunUntil(CFilerApp& app, const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            app.GetIdleSteps().RunIdlePeriod();
        }
        return true;
    }

    /// Waits until `pane` shows `folder`, read.
    bool Shows(CFilerApp& app, int pane, const std::string& folder)
    {
        return RunUntil(app, [&] {
            const ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
            const ZQFileOperator* list = factory ? factory->GetCurrentList(pane) : nullptr;
            return list && list->GetPath().IsSameDirText(folder) && list->IsRead() && !list->IsBusy();
        });
    }

    /// Every item of `pane`'s current list has its icon.
    static bool IconsArrived(int pane)
    {
        const ZQFileOperator* list = ZQFolderFactory::GetExistingInstance()->GetCurrentList(pane);
        return list && list->GetCount() > 0 && list->GetIconCount() == list->GetCount();
    }

    ZQPrivateHome m_home;
    ZQTempTree m_tree{{"src/a.txt", "src/b.png", "src/sub/", "dst/", "other/c.txt", "other/d.html"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(CFilerAppTest, StartUpConnectsEveryBuiltPieceAndExitTakesThemOut)
{
    CFilerApp app({"/NOAUTOEXEC"});
    ASSERT_TRUE(app.InitInstance());
    // Every hook the program declares is installed with what does the work,
    // or waits for its piece of the program; none inherits a stand-in.
    const std::vector<const ZQHookBase*> hooks = ZQHookBase::All();
    ASSERT_FALSE(hooks.empty());
    for (const std::string& fault : ZQCompositionRoot::CheckWiring(hooks, ZQCompositionRoot::PendingHooks()))
        ADD_FAILURE() << fault;
    EXPECT_EQ(korvel::GetLegacyDecoder(), &ZQCodec::DecodeFileText);
    EXPECT_TRUE(ZQFontSubstitution::IsInstalled());

    // Hooks waiting for a later piece of the program keep their stand-ins,
    // and the list of them names what is missing as the program says it.
    for (const ZQCompositionRoot::PendingHook& pending : ZQCompositionRoot::PendingHooks()) {
        SCOPED_TRACE(pending.hook);
        const std::string missing = pending.missing;
        EXPECT_FALSE(missing.empty());
        EXPECT_TRUE(std::any_of(missing.begin(), missing.end(), [](char c) { return (c & 0x80) != 0; }));
    }
    // No service file names the configuration program in the test's home.
    EXPECT_NE(CFilerApp::MissingInstallation().find("設定プログラム(vexset)が"), std::string::npos);

    // Viewing and editing find the extension's stored programs, whatever
    // the case of the file's extension.
    plat::WriteProfileInt("Extension\\zqt", "KillByShift", 0);
    plat::WriteProfileString("Extension\\zqt", "Viewer", "viewer-of-zqt");
    ZQExtensionPrograms record;
    EXPECT_TRUE(FileOperatorServices().LoadExtension("ZQT", record));
    EXPECT_EQ(record.viewer, "viewer-of-zqt");

    app.ExitInstance();
    for (const ZQHookBase* hook : hooks)
        EXPECT_FALSE(hook->IsInstalled()) << hook->Name() << " left installed";
    EXPECT_EQ(korvel::GetLegacyDecoder(), nullptr);
}

// A session as a user has it: two panes on two folders with their icons, a
// second tab, a copy on a command thread that the thread bar follows, the
// new files in the other pane with their icons, and a folder that a
// running command locks refusing its menu.
TEST_F(CFilerAppTest, ASessionChangesFoldersSwitchesTabsAndCopies)
{
    for (const char* section : {"Options\\Screen\\View0", "Options\\Screen\\View1"}) {
        FileInfoColumns record;
        record.Load(section);
        record.FileInfo |= ZQRender::kIconSpace;
        record.Save(section);
    }
    CFilerApp app({"/D1=T:\\src", "/D2=T:\\dst", "/NOAUTOEXEC"});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.GetMainFrame();
    ZQFolderFactory& factory = *ZQFolderFactory::GetExistingInstance();
    ASSERT_TRUE(Shows(app, 0, "T:\\src"));
    ASSERT_TRUE(Shows(app, 1, "T:\\dst"));
    EXPECT_TRUE(RunUntil(app, [] { return IconsArrived(0); }));

    // A second tab on another folder gets its icons; switching back finds
    // the first tab's list as it was.
    const int tab = factory.NewTab(0, -2);
    ASSERT_GE(tab, 1);
    ASSERT_TRUE(factory.ChangeFolder(0, tab, "T:\\other", "", true));
    ASSERT_TRUE(Shows(app, 0, "T:\\other"));
    EXPECT_TRUE(RunUntil(app, [] { return IconsArrived(0); }));
    ASSERT_TRUE(factory.SelectTab(0, 0));
    ASSERT_TRUE(Shows(app, 0, "T:\\src"));
    EXPECT_TRUE(IconsArrived(0));

    // The marked files are copied to the other pane on a command thread.
    ZQFileOperator& source = *factory.GetCurrentList(0);
    source.MarkItem(*source.FindItem("a.txt"));
    source.MarkItem(*source.FindItem("b.png"));
    frame.ActivatePane(0);
    ASSERT_TRUE(frame.OnCommand(kCmdCopyToOther));
    // The bar of the slot it ran in follows it to its end.
    const CProgressBar* bar = nullptr;
    ASSERT_TRUE(RunUntil(app, [&] {
        for (int slot = 0; slot < 2 && !bar; ++slot) {
            if (frame.GetThreadBar()->GetBar(slot)->GetText().find("正常終了") != std::string::npos)
                bar = frame.GetThreadBar()->GetBar(slot);
        }
        return bar != nullptr;
    }));
    EXPECT_EQ(bar->GetText().rfind("コピー", 0), 0u) << bar->GetText();
    EXPECT_EQ(bar->GetPercent(), 100);
    EXPECT_TRUE(std::filesystem::exists(m_tree.Host("dst/a.txt")));
    // The destination went first in the directory history, which the
    // directory-history dialog shows and history_dir.xml keeps.
    const ZQHistoryItem* recent = ZQAppServices::GetExistingInstance()->GetHistoryDir().GetStream().ItemAt(0);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->directory.GetText(), "T:\\dst");
    EXPECT_TRUE(RunUntil(app, [&] {
        const ZQFileOperator& destination = *factory.GetCurrentList(1);
        return destination.IndexOfName("b.png") < destination.GetCount() && IconsArrived(1);
    }));

    // While another command holds the destination, its menu is refused.
    {
        const ZQForeignLock running("T:\\dst", ZQDirectoryLocks::kWrite);
        CFilerView& view = *frame.GetFilerView(1);
        const QRect client = view.ClientRect();
        QTest::mouseClick(&view, Qt::RightButton, {}, client.bottomRight() - QPoint(2, 2));
        EXPECT_TRUE(RunUntil(app, [&] {
            return frame.statusBar()->currentMessage().toStdString() == "カレントディレクトリはロックされています";
        }));
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A second start only brings the running instance forward: a folder sent
// to its window is not shown, the panes keep theirs.
TEST_F(CFilerAppTest, TheWindowShowsNoFolderSentToIt)
{
    CFilerApp app({"/D1=T:\\src", "/D2=T:\\dst", "/NOAUTOEXEC"});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(Shows(app, 1, "T:\\dst"));
    app.GetMainFrame()->ActivatePane(0);
    app.GetMainFrame()->showMinimized();

    // Served in the order sent: once restored, the folder has been seen.
    const ZQQuillProxy running;
    EXPECT_TRUE(running.SendDirectory("T:\\other"));
    EXPECT_TRUE(running.Restore());
    EXPECT_TRUE(RunUntil(app, [&] { return !app.GetMainFrame()->isMinimized(); }));
    EXPECT_TRUE(Shows(app, 0, "T:\\src"));
    EXPECT_TRUE(Shows(app, 1, "T:\\dst"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(CFilerAppTest, PerDriveDirectoriesSurviveARestart)
{
    {
        CFilerApp app({"/D1=T:\\src", "/NOAUTOEXEC"});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(Shows(app, 0, "T:\\src"));
        app.ExitInstance();
    }
    // A new process knows nothing until it has read what the last one saved.
    ZQCurrentDir::Init();
    ZQFolderFactory::AllowNewInstance();
    DIBManager::AllowNewInstance();
    ZQThreadList::AllowNewInstance();
    CFilerApp app({"/NOAUTOEXEC"});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(19).GetText(), "T:\\src");
    app.ExitInstance();
}

}  // namespace
