#pragma once
// A folder factory for one test: drive T: mapped to a temporary tree, a
// private home (registry store, settings folder), the scripted user
// interface whose posted work the test runs as the event queue, services
// with a directory history, command slots the test fills and a record of
// the add-in notifications, and a log of every signal the factory emits.

#include "filelist/ZQHistoryDir.h"
#include "options/ZQOptions.h"
#include "common/sigslot.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQTab.h"
#include "tests/support/ZQScopedCurrentDir.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class ZQFakeFactoryServices : public ZQFolderFactoryServices {
public:
    ZQHistoryDir history;
    std::atomic<bool> busy{false};
    /// The folder objects of the "running commands"; the factory gets copies.
    std::vector<std::unique_ptr<ZQFileOperator>> running;
    std::vector<std::pair<int, std::string>> notified;
    int suppressed = 0;
    int suppressCalls = 0;

    void Reset()
    {
        history = ZQHistoryDir();
        busy = false;
        running.clear();
        notified.clear();
        suppressed = 0;
        suppressCalls = 0;
    }

    ZQHistoryDir* GetHistoryDir() override { return &history; }
    bool AnyCommandBusy() override { return busy; }
    std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() override
    {
        std::vector<std::unique_ptr<ZQFileOperator>> copies;
        for (const auto& op : running)
            copies.emplace_back(dynamic_cast<ZQFileOperator*>(op->Clone().release()));
        return copies;
    }
    // As the add-in notifier: nothing is recorded while suppressed.
    bool NotifyDirectoryChanged(int pane, const std::string& path) override
    {
        if (suppressed > 0)
            return false;
        notified.emplace_back(pane, path);
        return true;
    }
    void SuppressDirectoryNotify(bool end) override
    {
        ++suppressCalls;
        suppressed += end ? -1 : 1;
    }
};

/// Every signal of the factory as a line: "TabInserted 0 1 T:\a".
class ZQFactorySignalLog : public sigslot::has_slots {
public:
    void Connect(ZQFolderFactory& factory)
    {
        factory.StatusText.Connect(this, &ZQFactorySignalLog::OnStatusText);
        factory.TabInserted.Connect(this, &ZQFactorySignalLog::OnTabInserted);
        factory.TabRemoved.Connect(this, &ZQFactorySignalLog::OnTabRemoved);
        factory.TabSelected.Connect(this, &ZQFactorySignalLog::OnTabSelected);
        factory.TabCaptionChanged.Connect(this, &ZQFactorySignalLog::OnTabCaptionChanged);
        factory.ListInstalled.Connect(this, &ZQFactorySignalLog::OnListInstalled);
        factory.TabChanged.Connect(this, &ZQFactorySignalLog::OnTabChanged);
        factory.ActivePaneChanged.Connect(this, &ZQFactorySignalLog::OnActivePaneChanged);
        factory.PaneContentsChanged.Connect(this, &ZQFactorySignalLog::OnPaneContentsChanged);
    }

    std::vector<std::string> lines;
    std::vector<std::string> statusTexts;

    /// The lines that start with `name`.
    std::vector<std::string> Of(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(name + " ", 0) == 0)
                found.push_back(line);
        }
        return found;
    }

private:
    void Add(const std::string& line) { lines.push_back(line); }
    static std::string N(int value) { return std::to_string(value); }

    void OnStatusText(const char* text) { statusTexts.emplace_back(text); }
    void OnTabInserted(int pane, int tab, const char* caption)
    {
        Add("TabInserted " + N(pane) + " " + N(tab) + " " + caption);
    }
    void OnTabRemoved(int pane, int tab) { Add("TabRemoved " + N(pane) + " " + N(tab)); }
    void OnTabSelected(int pane, int tab) { Add("TabSelected " + N(pane) + " " + N(tab)); }
    void OnTabCaptionChanged(int pane, int tab) { Add("TabCaptionChanged " + N(pane) + " " + N(tab)); }
    void OnListInstalled(int pane) { Add("ListInstalled " + N(pane)); }
    void OnTabChanged(int pane, int tab) { Add("TabChanged " + N(pane) + " " + N(tab)); }
    void OnActivePaneChanged(int pane) { Add("ActivePaneChanged " + N(pane)); }
    void OnPaneContentsChanged(int pane) { Add("PaneContentsChanged " + N(pane)); }
};

class ZQFolderFactoryTest : public ::testing::Test {
protected:
    ZQFolderFactoryTest()
        : tree({"a/x.txt", "a/y.txt", "a/b/c/", "b/z.txt", "c/", "settings/"}), drives({{'T', tree.Root()}})
    {
    }

    void SetUp() override
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        factory = ZQFolderFactory::GetInstance();
        ASSERT_NE(factory, nullptr);
        services.Reset();
        log.lines.clear();
        log.statusTexts.clear();
        FolderFactoryServicesHook().Install(&services);
        // As after start-up: each pane's tab has its history line.
        for (int pane = 0; pane < 2; ++pane) {
            ZQCountedPtr<ZQHistoryLine> line(new ZQHistoryLine);
            services.history.AppendLine(pane, line);
            factory->GetPane(pane)->GetTab(0)->SetHistoryLine(line);
        }
        log.Connect(*factory);
    }

    void TearDown() override
    {
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
        FolderFactoryServicesHook().Install(nullptr);
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
    }

    /// Lets every folder change end and runs the posted work, as the
    /// user-interface thread would, until nothing is left to do.
    void Settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const bool changing = factory->IsChangingFolder();
            if (ui.RunPosted() == 0 && !changing)
                return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a folder change does not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// Shows `path` in the pane's current tab, recorded in the history.
    void Show(int pane, const std::string& path)
    {
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(pane, ZQPath(path), "", true));
        Settle();
    }

    /// Pane `pane` holds `count` tabs (the first is the one it has), each
    /// a placeholder whose path is "T:\tab<i>", tab 0 current.
    void MakeTabs(int pane, int count)
    {
        for (int i = 1; i < count; ++i)
            factory->NewTab(pane, -2);
        for (int i = 0; i < count; ++i) {
            const ZQPath path("T:\\tab" + std::to_string(i));
            factory->GetList(pane, i)->SetPath(path);
            if (ZQHistoryLine* line = factory->GetPane(pane)->GetTab(i)->GetHistoryLine().Get())
                line->Add(path, "");
        }
        factory->SelectTab(pane, 0);
    }

    /// The paths of the pane's tabs in order.
    std::vector<std::string> TabPaths(int pane) const
    {
        std::vector<std::string> paths;
        ZQPane* target = factory->GetPane(pane);
        for (int i = 0; i < target->GetTabCount(); ++i)
            paths.push_back(factory->GetList(pane, i)->GetPath().GetText());
        return paths;
    }

    /// The newest folder of each history line the services keep for the pane.
    std::vector<std::string> HistoryPaths(int pane)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < services.history.GetLineCount(pane); ++i) {
            const ZQHistoryItem* item = services.history.GetLine(pane, i)->ItemAt(0);
            paths.push_back(item ? item->directory.GetText() : std::string("(empty)"));
        }
        return paths;
    }

    std::string CurrentPath(int pane) const { return factory->GetCurrentList(pane)->GetPath().GetText(); }

    ZQScopedCurrentDir currentDir;
    ZQPrivateHome home;
    ZQScriptedUiService ui;
    ZQTempTree tree;
    ZQScopedDrives drives;
    ZQFakeFactoryServices services;
    ZQFolderFactory* factory = nullptr;
    ZQFactorySignalLog log;

private:
    ZQPath m_oldConfigDir;
};
