/*
 * Drives ZQQtNameClashQuestion's dialogs through real modal runs. ClickOnNextModal schedules
 * clicks on whatever modal window shows next, while a result queued on ZQScriptedUiService answers
 * the next dialog instead. The tests check three things: that choices and apply-to-all flags land
 * in the question records, that a failed show becomes IDCANCEL, and that a question asked from a
 * worker thread is answered while this thread pumps events.
 */
#include "ui/dialogs/ZQQtNameClashQuestion.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "ui/framework/ZQQtUiService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

/// Clicks the controls `ids` in order on the next modal dialog that shows.
void ClickOnNextModal(std::vector<int> ids)
{
    // The zero-delay timer only fires once an event loop runs, which is inside the modal run that
    // the Ask call starts. Until a visible modal exists it re-arms itself, so the clicks wait for
    // the window instead of firing into nothing.
    QTimer::singleShot(0, [ids] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            ClickOnNextModal(ids);
            return;
        }
        // Clicks go in the given order, so options are set before the closing button. An id
        // missing from the window fails the test and returns from the lambda, skipping the
        // remaining clicks.
        for (int id : ids) {
            QWidget* control = modal->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
            ASSERT_NE(control, nullptr) << id;
            QTest::mouseClick(control, Qt::LeftButton);
        }
    });
}

class ZQQtNameClashQuestionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQQtNameClashQuestion question;
};

TEST_F(ZQQtNameClashQuestionTest, TheDialogsAnswersComeBackInTheRecords)
{
    ZQScriptedUiService ui;
    ZQSameFileQuestion file;
    file.sourcePath = "/nowhere/a.txt";
    file.destinationPath = "/nowhere/b.txt";
    // Clicking 1039, then 1041, then IDOK is expected to come back as choice 2 and applyToAll 1.
    ClickOnNextModal({1039, 1041, IDOK});
    EXPECT_EQ(question.AskSameFile(file), IDOK);
    EXPECT_EQ(file.choice, 2);
    EXPECT_EQ(file.applyToAll, 1);

    // Apply to all set: no dialog, the choice stands.
    ui.QueueModalResult(IDCANCEL);
    // applyToAll is already 1, so no dialog shows and the IDCANCEL just queued is left pending.
    // The earlier choice 2 is returned with IDOK.
    EXPECT_EQ(question.AskSameFile(file), IDOK);
    EXPECT_EQ(file.choice, 2);

    ZQSameDirQuestion dir;
    dir.moveWording = 1;
    // The IDCANCEL queued for the skipped file question is still pending and is taken by this
    // first dialog, leaving choice at -1.
    EXPECT_EQ(question.AskSameDir(dir), IDCANCEL) << "the queued cancel answers the first question that shows";
    EXPECT_EQ(dir.choice, -1);
    ClickOnNextModal({1334, IDOK});
    EXPECT_EQ(question.AskSameDir(dir), IDOK);
    EXPECT_EQ(dir.choice, 1);
    EXPECT_EQ(dir.applyToAll, 0);

    // A folder in the way reaches the dialog: overwriting it takes no click.
    ZQSameFileQuestion folder;
    folder.sourcePath = "/nowhere/a.txt";
    folder.destinationPath = "/nowhere/b";
    folder.destinationIsFolder = true;
    // With destinationIsFolder set the dialog still shows; clicking 1038 and IDOK gives choice 2.
    ClickOnNextModal({1038, IDOK});
    EXPECT_EQ(question.AskSameFile(folder), IDOK);
    EXPECT_EQ(folder.choice, 2);
}

TEST_F(ZQQtNameClashQuestionTest, ADialogThatCouldNotShowCancels)
{
    ZQScriptedUiService ui;
    // Both 0 and -1 must turn into IDCANCEL for AskSameFile and for AskNewName, and the refused
    // rename leaves newName empty.
    for (int failed : {0, -1}) {
        SCOPED_TRACE(failed);
        // Queued again before each question, since each queued result is taken by one dialog.
        ui.QueueModalResult(failed);
        ZQSameFileQuestion file;
        EXPECT_EQ(question.AskSameFile(file), IDCANCEL);
        ui.QueueModalResult(failed);
        ZQRenameQuestion rename;
        rename.currentName = "a.txt";
        EXPECT_EQ(question.AskNewName(rename), IDCANCEL);
        EXPECT_EQ(rename.newName, "");
    }
}

TEST_F(ZQQtNameClashQuestionTest, AWorkerThreadAsksThroughTheUserInterfaceThread)
{
    ZQPrivateHome home;
    QMainWindow window;
    ZQQtUiService service;
    service.SetMainWindow(&window);
    // The real Qt service with a main window replaces the current hook; the previous one is kept
    // so it can be put back at the end.
    ZQUiService* previous = UiServiceHook().Install(&service);

    ZQRenameQuestion rename;
    rename.caption = "名前の変更";
    rename.currentName = "report.txt";
    rename.newName = "report(2).txt";
    rename.historyUsed = 1;
    std::atomic<int> answer{0};
    // The function re-arms itself through its own reference every 10 ms until the modal is
    // visible. It then selects the combo box's edit text, types over it with spaces around the
    // name, and clicks control 1.
    std::function<void()> typeAndAccept = [&typeAndAccept] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            QTimer::singleShot(10, typeAndAccept);
            return;
        }
        QLineEdit* edit = modal->findChild<QComboBox*>("id1511")->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, " final.txt ");
        QTest::mouseClick(modal->findChild<QWidget*>("id1"), Qt::LeftButton);
    };
    QTimer::singleShot(0, typeAndAccept);
    // The question is asked on the worker, but its dialog is answered by events on this thread.
    // The loop pumps them until answer leaves 0 or 20 seconds pass.
    std::thread worker([&] { answer = question.AskNewName(rename); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answer == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joined only after the loop; joining first would stop this thread from processing the events
    // the worker is waiting on.
    worker.join();
    UiServiceHook().Install(previous);
    EXPECT_EQ(answer, IDOK);
    // The typed " final.txt " comes back without its surrounding spaces.
    EXPECT_EQ(rename.newName, "final.txt");
}

}  // namespace
