/*
 * Tests how CMainFrameVisitor and ZQQtUiService deliver work to the main window: a posted visitor
 * is handed over and deleted after its visit, a sent one blocks its sender until visited and stays
 * with its owner, and without a main window nothing is delivered. FakeFrame replaces the real
 * frame, records the messages that arrive and which thread handled them.
 */
#include "ui/mainframe/CMainFrameVisitor.h"

#include "tests/app/ZQTestApplication.h"
#include "ui/mainframe/ZQActivatePaneEvent.h"
#include "ui/mainframe/ZQVisitMainFrameEvent.h"
#include "ui/framework/ZQQtUiService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Atomic because visitors can be destroyed on a worker thread while the test thread reads the
// counts.
struct Log {
    std::atomic<int> visits{0};
    std::atomic<int> deletes{0};
};

class RecordingVisitor final : public CMainFrameVisitor {
public:
    explicit RecordingVisitor(Log& log) : m_log(log) {}
    // Counts destruction so the tests can tell who deleted a visitor and when.
    ~RecordingVisitor() override { ++m_log.deletes; }
    bool Visit(CMainFrame&) override { return true; }

    Log& m_log;
    // Set by FakeFrame to the thread that handled the visit.
    std::thread::id visitedOn;
};

// Stands in for the frame: handles the frame's messages as it does, except
// that no CMainFrame exists to visit, so it records what arrived.
class FakeFrame final : public QMainWindow {
public:
    std::vector<bool> postedFlags;
    std::vector<int> activatedPanes;

protected:
    // Handles the frame's two message types instead of forwarding them; it records whether a visit
    // was posted or sent and which pane was asked for. Everything else goes to QMainWindow.
    bool event(QEvent* event) override
    {
        if (event->type() == FrameEventType(WM_VISIT_MAINFRAME)) {
            auto* visit = static_cast<ZQVisitMainFrameEvent*>(event);
            auto& visitor = static_cast<RecordingVisitor&>(visit->GetVisitor());
            visitor.visitedOn = std::this_thread::get_id();
            ++visitor.m_log.visits;
            postedFlags.push_back(visit->IsPosted());
            return true;
        }
        if (event->type() == FrameEventType(WM_ACTIVATE_PANE)) {
            activatedPanes.push_back(static_cast<ZQActivatePaneEvent*>(event)->Pane());
            return true;
        }
        return QMainWindow::event(event);
    }
};

class CMainFrameVisitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Serves the events that are waiting now.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 100); }
};

TEST_F(CMainFrameVisitorTest, PostedVisitorIsVisitedOnTheUiThreadThenDeleted)
{
    ZQQtUiService service;
    FakeFrame frame;
    service.SetMainWindow(&frame);
    Log log;
    std::thread worker([&] { EXPECT_TRUE(CMainFrameVisitor::Post(std::make_unique<RecordingVisitor>(log))); });
    worker.join();
    // Post only queues the visit; nothing runs until the UI thread pumps.
    EXPECT_EQ(log.visits, 0);
    Pump();
    // After the visit the posted visitor is deleted by the delivery, not by the test.
    EXPECT_EQ(log.visits, 1);
    EXPECT_EQ(log.deletes, 1);
    EXPECT_EQ(frame.postedFlags, std::vector<bool>{true});
}

TEST_F(CMainFrameVisitorTest, SentVisitorIsVisitedBeforeSendReturnsAndStaysTheSenders)
{
    ZQQtUiService service;
    FakeFrame frame;
    service.SetMainWindow(&frame);
    Log log;
    RecordingVisitor visitor(log);
    std::atomic<bool> returned{false};
    bool result = false;
    std::thread worker([&] {
        result = visitor.Send();
        returned = true;
    });
    // Pumps the UI thread until the worker's Send returns, because the send blocks until this
    // thread handles the visit.
    const auto deadline = std::chrono::steady_clock::now() + 120s;  // generous: a loaded machine may take long to start the worker
    while (!returned && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(log.visits, 1);
    // A sent visitor stays the sender's and is not deleted.
    EXPECT_EQ(log.deletes, 0);
    EXPECT_EQ(visitor.visitedOn, std::this_thread::get_id());
    EXPECT_EQ(frame.postedFlags, std::vector<bool>{false});

    // On the user-interface thread the visit happens at once.
    EXPECT_TRUE(visitor.Send());
    EXPECT_EQ(log.visits, 2);
}

TEST_F(CMainFrameVisitorTest, WithoutMainWindowNothingIsVisited)
{
    Log log;
    {
        ZQQtUiService service;
        // Without a main window, Post fails and still deletes the visitor, and Send fails from any
        // thread.
        EXPECT_FALSE(CMainFrameVisitor::Post(std::make_unique<RecordingVisitor>(log)));
        RecordingVisitor sent(log);
        std::thread worker([&] { EXPECT_FALSE(sent.Send()); });
        worker.join();
        EXPECT_FALSE(sent.Send());
    }
    // No Qt service at all.
    EXPECT_FALSE(CMainFrameVisitor::Post(std::make_unique<RecordingVisitor>(log)));
    EXPECT_EQ(log.visits, 0);
    // Three deletions: two posted visitors destroyed by the failed posts, and the sent one at the
    // end of its scope.
    EXPECT_EQ(log.deletes, 3);
}

TEST_F(CMainFrameVisitorTest, ActivatePaneReachesTheFrameLater)
{
    ZQQtUiService service;
    FakeFrame frame;
    service.SetMainWindow(&frame);
    // The pane request is queued like a posted visit and reaches the frame only when events are
    // pumped.
    EXPECT_TRUE(service.PostToMainWindow(std::make_unique<ZQActivatePaneEvent>(1)));
    EXPECT_TRUE(frame.activatedPanes.empty());
    Pump();
    EXPECT_EQ(frame.activatedPanes, std::vector<int>{1});
}

}  // namespace
