/*
 * Checks ZQQtUiService, which carries work from other threads to the Qt user-interface thread. It
 * covers visitors posted for later, calls whose answer a worker waits for, message boxes with
 * Windows-style types and answers, whether a modal dialog blocks the main window, and status text.
 * Posted work runs only when events are served, so each test serves them through PumpUntil before
 * it checks.
 */
#include "app/ZQQtUiService.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Counts into the test's own counters, so a run and a deletion can be told apart even after the
// visitor is gone, and records which thread ran it.
class CountingVisitor final : public ZQUiVisitor {
public:
    CountingVisitor(std::atomic<int>& runs, std::atomic<int>& deletes, std::thread::id& ranOn)
        : m_runs(runs), m_deletes(deletes), m_ranOn(ranOn)
    {
    }
    ~CountingVisitor() override { ++m_deletes; }
    void Visit() override
    {
        m_ranOn = std::this_thread::get_id();
        ++m_runs;
    }

private:
    std::atomic<int>& m_runs;
    std::atomic<int>& m_deletes;
    std::thread::id& m_ranOn;
};

class ZQQtUiServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Serves events until `done` holds or ten seconds passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more at the end, so a condition met on the last pass still counts.
        return done();
    }
};

TEST_F(ZQQtUiServiceTest, PostedVisitorRunsOnTheUiThreadOrIsDeletedUnrun)
{
    std::atomic<int> runs{0};
    std::atomic<int> deletes{0};
    std::thread::id ranOn;
    {
        ZQQtUiService service;
        std::thread worker([&] { EXPECT_TRUE(service.Post(std::make_unique<CountingVisitor>(runs, deletes, ranOn))); });
        worker.join();
        EXPECT_TRUE(PumpUntil([&] { return runs == 1; }));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(deletes, 1);

        // This visitor is still queued when the service is destroyed at the end of the block, so
        // it must be deleted and never run.
        EXPECT_TRUE(service.Post(std::make_unique<CountingVisitor>(runs, deletes, ranOn)));
    }
    // The service went before its event was served.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletes, 2);
}

TEST_F(ZQQtUiServiceTest, WorkerWaitsForTheUiThreadsAnswer)
{
    ZQQtUiService service;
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
    // The worker is blocked until this thread serves its call, so events are served before
    // joining; joining first would leave both threads waiting.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // On the user-interface thread it runs at once.
    EXPECT_EQ(service.RunOnUIThread([] { return 7; }), 7);
}

TEST_F(ZQQtUiServiceTest, MessageBoxHasTheWindowsButtonsAndAnswers)
{
    struct Row {
        unsigned int type;
        QStringList buttons;
        QString click;  // empty: Escape
        int answer;
    };
    // Escape answers with the box's cancel-like button: IDOK for a lone OK, IDNO for yes/no, and
    // IDCANCEL where a cancel button exists.
    const Row rows[] = {
        {MB_OK, {"OK"}, "OK", IDOK},
        {MB_OK | MB_ICONEXCLAMATION, {"OK"}, "", IDOK},
        {MB_OKCANCEL, {"OK", "キャンセル"}, "", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"はい(&Y)", "いいえ(&N)"}, "いいえ(&N)", IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "はい(&Y)", IDYES},
        {MB_YESNOCANCEL, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "", IDCANCEL},
        {MB_YESNO, {"はい(&Y)", "いいえ(&N)"}, "", IDNO},
        {MB_RETRYCANCEL, {"再試行(&R)", "キャンセル"}, "再試行(&R)", IDRETRY},
        {MB_ABORTRETRYIGNORE, {"中止(&A)", "再試行(&R)", "無視(&I)"}, "無視(&I)", IDIGNORE},
    };
    ZQQtUiService service;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        QStringList shown;
        QString text;
        // MessageBox blocks in its own loop, so this zero-delay timer fires while the box is up
        // and acts as the user; an ASSERT here only leaves the lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                shown.append(button->text());
            if (row.click.isEmpty()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == row.click)
                    button->click();
        });
        ZQUiService::BoxAnswer answer = service.MessageBox("<b>a & b</b>", "題", row.type);
        EXPECT_EQ(answer.id, row.answer);
        // The text reaches the box as given, tags and ampersand included.
        EXPECT_EQ(text, "<b>a & b</b>");
        // Both lists are sorted, so only the set of buttons is checked, not their order.
        shown.sort();
        QStringList expected = row.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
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
    // The blocked state is polled while events are served, both when the modal dialog appears and
    // when it is hidden.
    EXPECT_TRUE(PumpUntil([&] { return service.IsMainWindowBlocked(); }));
    dialog.hide();
    EXPECT_TRUE(PumpUntil([&] { return !service.IsMainWindowBlocked(); }));
}

TEST_F(ZQQtUiServiceTest, StatusTextFromAWorkerReachesTheStatusBar)
{
    ZQQtUiService service;
    QMainWindow window;
    service.SetMainWindow(&window);
    // Set from a worker thread, the text shows only once this thread serves the events.
    std::thread worker([&] { service.SetStatusText("処理中"); });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return window.statusBar()->currentMessage() == "処理中"; }));
}

}  // namespace
