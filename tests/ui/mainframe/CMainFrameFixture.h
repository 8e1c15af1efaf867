#pragma once
// A main window for one test: a private home (registry store, settings),
// drive T: mapped to a folder of Japanese-named entries, the Qt
// user-interface service as the event queue, folder-factory services and a
// host that record what the window asks of them.

#include "filelist/ZQHistoryDir.h"
#include "workers/ZQThreadList.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQFileOperator.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/views/DIBManager.h"
#include "ui/mainframe/ZQFrameHost.h"
#include "ui/framework/ZQQtUiService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZQRecordingFrameHost final : public ZQFrameHost {
public:
    bool busy = false;
    int saves = 0;
    int reloads = 0;
    int keyTableReloads = 0;
    int shutdowns = 0;
    std::vector<int> appCommands;
    /// Every key runs this command; 0 none.
    int boundCommand = 0;

    int TranslateAccelerator(const ZQKeyCode& key) override { return key.vk ? boundCommand : 0; }
    void ReloadKeyTable() override { ++keyTableReloads; }
    void SaveOptions() override { ++saves; }
    void ReloadOptions() override { ++reloads; }
    /// Records every command that reaches the application; the About box
    /// (57664) is its only one.
    bool OnAppCommand(int id) override
    {
        appCommands.push_back(id);
        return id == 57664;
    }
    bool AnyCommandBusy() override { return busy; }
    void ShutdownServices() override { ++shutdowns; }
};

class ZQFrameFactoryServices final : public ZQFolderFactoryServices {
public:
    ZQHistoryDir history;
    ZQHistoryDir* GetHistoryDir() override { return &history; }
    bool AnyCommandBusy() override { return false; }
    std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() override { return {}; }
    bool NotifyDirectoryChanged(int, const std::string&) override { return false; }
    void SuppressDirectoryNotify(bool) override {}
};

class CMainFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CMainFrameTest()
    {
        UiServiceHook().Install(&service);
        ZQFolderFactory::AllowNewInstance();
        DIBManager::AllowNewInstance();
    }

    ~CMainFrameTest() override
    {
        service.SetMainWindow(nullptr);
        frame.reset();
        FolderFactoryServicesHook().Install(nullptr);
        UiServiceHook().Install(nullptr);
    }

    /// Makes and shows the window; the factory exists from here on.
    CMainFrame& MakeFrame()
    {
        FolderFactoryServicesHook().Install(&factoryServices);
        frame = std::make_unique<CMainFrame>(&host);
        service.SetMainWindow(frame.get());
        frame->show();
        // As start-up does: each pane gets its tabs, the first showing the
        // drive's current directory.
        for (int pane = 0; pane < 2; ++pane)
            ZQFolderFactory::GetExistingInstance()->RestorePane(pane);
        // Until the panes have read their folders, closing is refused
        // with a box that nobody would answer here.
        ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        ZQThreadList* threads = ZQThreadList::Get();
        EXPECT_TRUE(PumpUntil([&] {
            factory->ForgetEndedChangers();
            return !factory->IsChangingFolder() && (!threads || !threads->AnyRunning());
        })) << (threads ? threads->RunningNames() : std::string());
        return *frame;
    }

    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    /// Serves the event loop until `done` holds; false after 10 s.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    /// Changes the pane's current tab to `path` and waits for it.
    bool ShowFolder(int pane, const std::string& path)
    {
        ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        if (!factory || !factory->ChangeFolderOfCurrentTab(pane, path, "", true))
            return false;
        return PumpUntil([&] {
            const ZQFileOperator* list = factory->GetCurrentList(pane);
            return list && list->GetPath().IsSameDirText(path) && !list->IsBusy();
        });
    }

    ZQPrivateHome home;
    ZQTempTree tree{{"日本語フォルダ/", "書類/", "報告書_2024年度.txt", "ﾃﾞｰﾀ.csv",
                     "とても長い名前のファイルでございます.docx", "readme.md", "表計算.xlsx"}};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQQtUiService service;
    ZQRecordingFrameHost host;
    ZQFrameFactoryServices factoryServices;
    std::unique_ptr<CMainFrame> frame;
};
