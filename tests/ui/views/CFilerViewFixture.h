#pragma once
// A file view of pane 0 on an offscreen screen, over a folder factory whose
// pane 0 shows a list the test fills: drive T: and U: mapped to temporary
// folders, a private home, the scripted user interface, and a record of
// what the view sends upward (commands, pane activations, status texts),
// of the drags and drops it hands over and of the context menus it asks for.

#include "options/FileInfoColumns.h"
#include "options/ZQOptions.h"
#include "common/sigslot.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQNTFS_Files.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "ui/views/CFilerView.h"
#include "ui/views/ZQViewStarters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

/// What the view sends upward.
class ZQViewLog : public sigslot::has_slots {
public:
    void Connect(CFilerView& view)
    {
        view.CommandIssued.Connect(this, &ZQViewLog::OnCommand);
        view.ActivatePaneRequested.Connect(this, &ZQViewLog::OnActivate);
        view.StatusText.Connect(this, &ZQViewLog::OnStatus);
    }
    std::vector<int> commands;
    std::vector<int> activations;
    std::vector<std::string> status;

private:
    void OnCommand(int id) { commands.push_back(id); }
    void OnActivate(int pane) { activations.push_back(pane); }
    void OnStatus(const char* text) { status.emplace_back(text); }
};

/// Records the drags and drops handed over; drops answer `dropResult`.
class ZQRecordingStarters final : public ZQViewStartersStandIn {
public:
    ZQRecordingStarters() : m_previous(ViewStartersHook().Install(this)) {}
    ~ZQRecordingStarters() override { ViewStartersHook().Install(m_previous); }
    ZQRecordingStarters(const ZQRecordingStarters&) = delete;
    ZQRecordingStarters& operator=(const ZQRecordingStarters&) = delete;

    bool IssueDrag(QWidget&, int pane) override
    {
        drags.push_back(pane);
        return true;
    }
    bool IssueDropData(int pane, const ZQDropRequest& drop) override
    {
        dropPanes.push_back(pane);
        drops.push_back(drop);
        return dropResult;
    }

    std::vector<int> drags;
    std::vector<int> dropPanes;
    std::vector<ZQDropRequest> drops;
    bool dropResult = true;

private:
    ZQViewStarters* m_previous;
};

/// Records the context menus asked for, as "kind path".
class ZQMenuRecorder final : public ZQFileOperatorServicesStandIn {
public:
    ZQMenuRecorder() : m_previous(FileOperatorServicesHook().Install(this)) {}
    ~ZQMenuRecorder() override { FileOperatorServicesHook().Install(m_previous); }
    ZQMenuRecorder(const ZQMenuRecorder&) = delete;
    ZQMenuRecorder& operator=(const ZQMenuRecorder&) = delete;

    int ShowContextMenu(void*, const std::string& path, int kind, int, int) override
    {
        menus.push_back(std::to_string(kind) + " " + path);
        return 0;
    }
    std::vector<std::string> menus;

private:
    ZQFileOperatorServices* m_previous;
};

class CFilerViewFixture : public ::testing::Test {
protected:
    CFilerViewFixture()
        : m_tree({"settings/"}), m_other({"x/"}), m_drives({{'T', m_tree.Root()}, {'U', m_other.Root()}})
    {
        EnsureTestApplication();
    }

    void SetUp() override
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        factory = ZQFolderFactory::GetInstance();
        ASSERT_NE(factory, nullptr);
    }

    void TearDown() override
    {
        view.reset();
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
    }

    /// Pane 0 shows T:\ holding `count` files "file00.txt"..., read, cursor 0.
    void InstallFiles(int count)
    {
        auto list = std::make_unique<ZQNTFS_Files>();
        list->SetPath(ZQPath("T:\\"));
        list->SetRealPath(ZQPath("T:\\"));
        for (int i = 0; i < count; ++i) {
            auto item = list->NewItem();
            item->SetName((i < 10 ? "file0" : "file") + std::to_string(i) + ".txt");
            item->SetSize(100 + i);
            list->AddItem(std::move(item));
        }
        list->SetRead(true);
        ASSERT_TRUE(factory->InstallList(0, 0, std::move(list)));
    }

    /// Pane 0 shows T:\ as read from the disk, with these files (name,
    /// size) beside the folder "settings".
    void ShowFiles(const std::vector<std::pair<std::string, int>>& files)
    {
        for (const auto& [name, size] : files)
            m_tree.Add(name, std::string(static_cast<std::size_t>(size), 'x'));
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\"), "", true));
        ASSERT_TRUE(Serve([&] {
            const ZQFileOperator* list = factory->GetCurrentList(0);
            return list && list->IsRead() && !list->IsBusy() && list->GetPath().IsSameDirText("T:\\");
        }));
    }

    /// Runs what other threads posted and serves the event loop until
    /// `done` holds; false after 10 s.
    bool Serve(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000)
                return false;
            ui.RunPosted();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    /// The view of pane 0, `width` x `height`, shown and set up.
    void MakeView(int width = 640, int height = 200)
    {
        view = std::make_unique<CFilerView>(0);
        view->resize(width, height);
        view->OnInitialUpdate();
        log.Connect(*view);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    /// Takes the focus away: the cursor shows as a raised edge.
    void Deactivate()
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(view.get(), &out);
    }

    ZQFileOperator& List() const { return *factory->GetCurrentList(0); }

    std::set<int> Marks() const
    {
        std::set<int> marks;
        for (int i = 0; i < List().GetCount(); ++i)
            if (List().ItemAt(i)->IsMarked())
                marks.insert(i);
        return marks;
    }

    void SetMarks(const std::set<int>& marks)
    {
        List().ClearMarks();
        for (const int index : marks)
            List().MarkItem(*List().ItemAt(index));
    }

    /// A point on item `index`: in its mark cells, or inside its name.
    QPoint At(int index, bool markArea) const
    {
        const QRect rect = view->GetGrid().ItemRect(index);
        const int cell = view->GetGrid().CharWidth();
        return rect.topLeft() + QPoint(markArea ? cell / 2 : 4 * cell, rect.height() / 2);
    }

    /// A client point on no item and outside every column's mark cells.
    QPoint Nowhere() const
    {
        const QRect client = view->ClientRect();
        for (int y = client.bottom(); y >= 0; --y)
            for (int x = client.right(); x >= 0; --x)
                if (view->GetGrid().HitTest(x, y) < 0 && !view->GetGrid().IsMarkArea(x))
                    return QPoint(x, y);
        ADD_FAILURE() << "every point hits an item";
        return QPoint();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPoint& point,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(point), QPointF(view->mapToGlobal(point)), button, held, keys);
        QApplication::sendEvent(view.get(), &event);
    }
    void Press(Qt::MouseButton button, const QPoint& point, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, button, button, point, keys);
    }
    void Release(Qt::MouseButton button, const QPoint& point, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, point, keys);
    }
    void Move(Qt::MouseButtons held, const QPoint& point)
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, held, point);
    }
    void Click(Qt::MouseButton button, const QPoint& point, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Press(button, point, keys);
        Release(button, point, keys);
    }
    void Wheel(int delta, Qt::MouseButtons held)
    {
        const QPoint point = At(0, false);
        QWheelEvent event(QPointF(point), QPointF(view->mapToGlobal(point)), QPoint(), QPoint(0, delta), held,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }

    ZQPrivateHome m_home;
    ZQScriptedUiService ui;
    ZQTempTree m_tree;
    ZQTempTree m_other;
    ZQScopedDrives m_drives;
    ZQFolderFactory* factory = nullptr;
    std::unique_ptr<CFilerView> view;
    ZQViewLog log;

private:
    ZQPath m_oldConfigDir;
};
