/*
 * Tests ZQQtUiService, which carries requests from worker threads to the user-interface thread:
 * posted visitors, blocking RunOnUIThread and MessageBox calls, main-window events, progress
 * refreshes and status text. Requests go through the window set with SetMainWindow. Without one,
 * or once it goes, waiting workers get IDCANCEL, posts return false and visitors are deleted
 * unrun. Requests made on the UI thread itself are served without queuing. The helpers pump Qt's
 * event loop on the test thread, which is the UI thread, while workers block.
 */
#include "ui/framework/ZQQtUiService.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/framework/ZQCommandEvent.h"
#include "ui/framework/ZQFrameMessages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Counts runs and deletions through shared atomics, so a test can tell "ran, then deleted" from
// "deleted unrun".
class CountingVisitor final : public ZQUiVisitor {
public:
    CountingVisitor(std::atomic<int>& runs, std::atomic<int>& deletes) : m_runs(runs), m_deletes(deletes) {}
    ~CountingVisitor() override { ++m_deletes; }
    void Visit() override
    {
        ranOn = std::this_thread::get_id();
        ++m_runs;
    }

    // Static, so it can still be read after the visitor is deleted following its run.
    static inline std::thread::id ranOn;

private:
    std::atomic<int>& m_runs;
    std::atomic<int>& m_deletes;
};

// Counts the frame commands it is sent.
class CommandWindow final : public QMainWindow {
public:
    int progressRefreshes = 0;

protected:
    bool event(QEvent* event) override
    {
        // Only the progress command is counted and consumed; every other event goes on to
        // QMainWindow.
        if (event->type() == ZQCommandEvent::EventType() &&
            static_cast<ZQCommandEvent*>(event)->Id() == kCmdThreadProgress) {
            ++progressRefreshes;
            return true;
        }
        return QMainWindow::event(event);
    }
};

// Runs `before` when an event of `type` is about to reach `receiver`, the
// first time only.
class BeforeDelivery final : public QObject {
public:
    BeforeDelivery(QObject* receiver, int type, std::function<void()> before)
        : m_receiver(receiver), m_type(type), m_before(std::move(before))
    {
        // An event filter on the receiver sees each event before delivery, which lets a test act
        // at the moment a queued request arrives.
        m_receiver->installEventFilter(this);
    }
    ~BeforeDelivery() override { m_receiver->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type && m_before) {
            // std::exchange clears the callback before calling it, so it runs once even if it
            // causes another event of the same type.
            std::exchange(m_before, nullptr)();
        }
        return false;
    }

private:
    QObject* m_receiver;
    int m_type;
    std::function<void()> m_before;
};

class ZQQtUiServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Serves events until `done` holds or ten seconds passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // Each pass waits at most 20 ms, so the deadline is checked often; the last call of done
        // reports the state at the time pumping stopped.
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    /// Serves events for `time`.
    static void PumpFor(std::chrono::milliseconds time)
    {
        auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    /// Serves every event posted to this thread before the call: they are
    /// delivered in the order they were posted, so once a marker posted
    /// now has run, so have they.
    static bool PumpPostedSoFar()
    {
        bool reached = false;
        QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        return PumpUntil([&] { return reached; });
    }

    /// Answers the next message box that comes up by clicking `button`.
    static void AnswerNextBox(const QString& button, QString* text = nullptr)
    {
        // [=] copies the button text and the pointer so the lambda outlives this call. It re-arms
        // until a message box is the active modal widget.
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                AnswerNextBox(button, text);
                return;
            }
            if (text)
                *text = box->text();
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->text() == button)
                    candidate->click();
        });
    }
};

TEST_F(ZQQtUiServiceTest, FrameMessagesKeepTheirNumbers)
{
    EXPECT_TRUE(RegisterFrameEventTypes());
    // The frame messages must keep these fixed event numbers.
    EXPECT_EQ(FrameEventType(WM_THREAD_MESSAGEBOX), 0x8080);
    EXPECT_EQ(FrameEventType(WM_THREAD_DOMODAL), 0x8081);
    EXPECT_EQ(FrameEventType(WM_ACTIVATE_PANE), 0x8086);
    EXPECT_EQ(FrameEventType(WM_VISIT_MAINFRAME), 0x8087);
}

TEST_F(ZQQtUiServiceTest, PostedVisitorRunsOnTheUiThreadOrIsDeletedUnrun)
{
    std::atomic<int> runs{0};
    std::atomic<int> deletes{0};
    QMainWindow window;
    {
        ZQQtUiService service;
        service.SetMainWindow(&window);
        // The worker posts and is joined before any event is served, so the visitor can only run
        // when this thread pumps.
        std::thread worker([&] { EXPECT_TRUE(service.Post(std::make_unique<CountingVisitor>(runs, deletes))); });
        worker.join();
        EXPECT_TRUE(PumpUntil([&] { return runs == 1; }));
        EXPECT_EQ(CountingVisitor::ranOn, std::this_thread::get_id());
        EXPECT_EQ(deletes, 1);

        // The main window went before the post was served.
        EXPECT_TRUE(service.Post(std::make_unique<CountingVisitor>(runs, deletes)));
        // The main window is cleared between the post and the pumping: the pending visitor is
        // deleted unrun, so runs stays 1 and deletes becomes 2.
        service.SetMainWindow(nullptr);
        EXPECT_TRUE(PumpPostedSoFar());
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(deletes, 2);

        service.SetMainWindow(&window);
        // This visitor is posted but never pumped. Leaving the block destroys the service, which
        // deletes it unrun, making deletes 3.
        EXPECT_TRUE(service.Post(std::make_unique<CountingVisitor>(runs, deletes)));
    }
    // The service went before its event was served.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletes, 3);
}

TEST_F(ZQQtUiServiceTest, WithoutMainWindowWorkersAreAnsweredAtOnce)
{
    ZQQtUiService service;
    std::atomic<int> runs{0};
    std::atomic<int> deletes{0};
    bool modalRan = false;
    ZQUiService::BoxAnswer box{};
    int modal = 0;
    bool posted = true;
    bool forwarded = true;
    // With no main window, each call returns without waiting. The visitor is deleted at once, and
    // the RunOnUIThread function never runs.
    std::thread worker([&] {
        box = service.MessageBox("text", "caption", MB_YESNO);
        modal = service.RunOnUIThread([&] {
            modalRan = true;
            return IDOK;
        });
        posted = service.Post(std::make_unique<CountingVisitor>(runs, deletes));
        forwarded = service.PostToMainWindow(std::make_unique<QEvent>(QEvent::User));
    });
    // No events are served meanwhile: nothing may wait for them.
    worker.join();
    EXPECT_EQ(box.id, IDCANCEL);
    EXPECT_EQ(modal, IDCANCEL);
    EXPECT_FALSE(modalRan);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(forwarded);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(ZQQtUiServiceTest, WorkerWaitsForTheUiThreadsAnswer)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    std::atomic<bool> done{false};
    int result = 0;
    std::thread::id ranOn;
    std::thread worker([&] {
        result = service.RunOnUIThread([&] {
            ranOn = std::this_thread::get_id();
            return 42;
        });
        done = true;
    });
    // The worker blocks until this thread pumps and runs its function, so pumping must come before
    // join.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ZQQtUiServiceTest, WorkersBoxWaitsWhileAModalDialogIsUp)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    window.show();
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The service sees the blocked state only after events are served.
    ASSERT_TRUE(PumpUntil([&] { return service.IsMainWindowBlocked(); }));

    std::atomic<bool> answered{false};
    int answer = 0;
    std::thread worker([&] {
        answer = service.MessageBox("終わりました", "題", MB_OKCANCEL).id;
        answered = true;
    });
    // Pumping for 400 ms gives the worker's request time to arrive while the box is held back
    // behind the user's dialog.
    PumpFor(400ms);
    // Still the user's dialog in front; the worker's box has not come up.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_FALSE(answered);

    QString shown;
    // Armed before the dialog is hidden, so the timer finds the worker's box once it comes up.
    AnswerNextBox("OK", &shown);
    dialog.hide();
    EXPECT_TRUE(PumpUntil([&] { return answered.load(); }));
    worker.join();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(shown, "終わりました");
}

class WorkVisitor final : public ZQUiVisitor {
public:
    explicit WorkVisitor(std::function<void()> work) : m_work(std::move(work)) {}
    void Visit() override { m_work(); }

private:
    std::function<void()> m_work;
};

TEST_F(ZQQtUiServiceTest, RequestsMadeOnTheUiThreadDoNotWaitForIt)
{
    ZQQtUiService service;
    CommandWindow window;
    service.SetMainWindow(&window);
    window.show();
    int modal = 0;
    bool sent = false;
    ZQUiService::BoxAnswer box{};
    bool done = false;
    // Asked from posted work, as a handler on the user-interface thread
    // asks: a queued request to itself would never be served.
    ASSERT_TRUE(service.Post(std::make_unique<WorkVisitor>([&] {
        modal = service.RunOnUIThread([] { return 7; });
        QEvent probe(QEvent::User);
        sent = service.SendToMainWindow(probe);
        service.RefreshCommandProgress();
        // Armed before MessageBox, because the timer must fire inside the box's own loop while
        // MessageBox blocks.
        AnswerNextBox("いいえ(&N)");
        box = service.MessageBox("q", "c", MB_YESNO);
        done = true;
    })));
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(modal, 7);
    EXPECT_TRUE(sent);
    EXPECT_EQ(window.progressRefreshes, 1);
    EXPECT_EQ(box.id, IDNO);
}

TEST_F(ZQQtUiServiceTest, WaitingWorkerIsLetGoWhenTheMainWindowGoes)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    int result = 0;
    // The main window goes just before the worker's request is delivered:
    // the worker has asked and waits for the answer.
    bool delivered = false;
    // Runs when the WM_THREAD_DOMODAL event reaches the service, after the worker has posted it
    // and is waiting. Clearing the main window at that point must free the worker with IDCANCEL.
    BeforeDelivery goes(&service, FrameEventType(WM_THREAD_DOMODAL), [&] {
        EXPECT_FALSE(returned);
        service.SetMainWindow(nullptr);
        delivered = true;
    });
    std::thread worker([&] {
        result = service.RunOnUIThread([&] {
            ran = true;
            return IDOK;
        });
        returned = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return delivered; }));
    worker.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(ran);
}

TEST_F(ZQQtUiServiceTest, ProgressRefreshesFromWorkersAreOneRedraw)
{
    ZQQtUiService service;
    CommandWindow window;
    service.SetMainWindow(&window);
    std::thread worker([&] {
        // Fifty refreshes made before any pumping collapse into one redraw. A refresh made after
        // that one is served starts a new one, giving 2.
        for (int i = 0; i < 50; ++i)
            service.RefreshCommandProgress();
    });
    worker.join();
    EXPECT_TRUE(PumpPostedSoFar());
    EXPECT_EQ(window.progressRefreshes, 1);

    std::thread later([&] { service.RefreshCommandProgress(); });
    later.join();
    EXPECT_TRUE(PumpUntil([&] { return window.progressRefreshes == 2; }));
}

TEST_F(ZQQtUiServiceTest, TracksTheMainWindowBlockedByAModalDialog)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    window.show();
    EXPECT_FALSE(service.IsMainWindowBlocked());

    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_TRUE(PumpUntil([&] { return service.IsMainWindowBlocked(); }));
    dialog.hide();
    EXPECT_TRUE(PumpUntil([&] { return !service.IsMainWindowBlocked(); }));
}

TEST_F(ZQQtUiServiceTest, TheKeyboardComesBackToTheWindowUnderAClosedDialog)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    window.show();
    // Activation is seen only once events are served, so each step waits for the expected active
    // window before the next.
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &window; }));

    // One dialog over another: each that closes hands the keyboard to the
    // one under it, the last to the main window.
    QDialog outer(&window);
    outer.setWindowModality(Qt::ApplicationModal);
    outer.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &outer; }));
    QDialog inner(&outer);
    inner.setWindowModality(Qt::ApplicationModal);
    inner.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &inner; }));
    inner.hide();
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &outer; }));
    outer.hide();
    // Hiding the last dialog must give activation back to the main window.
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &window; }));
}

TEST_F(ZQQtUiServiceTest, StatusTextFromAWorkerReachesTheStatusBar)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    // Set from a worker; the test then waits for the status bar's message while serving events on
    // this thread.
    std::thread worker([&] { service.SetStatusText("処理中"); });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return window.statusBar()->currentMessage() == "処理中"; }));
}

}  // namespace
