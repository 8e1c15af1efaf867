/*
 * Checks CCancelThreadDlg and ZQCommandSlotDialogs on slots taken from ZQCommandThread::Get. SetUp
 * makes slot 0 a running copy and leaves slot 1 waiting; TearDown cancels it and destroys all
 * slots, so each test, and each table row that calls both itself, starts from fresh cancel
 * requests. The dialog lists one line per slot, preselects the first busy line, and turns a button
 * press or a double click into cancel requests before closing with IDCANCEL. CancelThreads pauses
 * the busy slots only while its dialog is open, and ShowReport shows a slot's report only when
 * that slot is idle.
 */
#include "ui/dialogs/CCancelThreadDlg.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandThread.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/dialogs/ZQCommandSlotDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>

namespace {

// Control ids of the slot list and of the cancel-one and cancel-all buttons.
constexpr int kList = 1349;
constexpr int kCancelOne = 1350;
constexpr int kCancelAll = 1351;

/// Runs `act` on the next modal dialog of the application once it shows.
void WhenModalShown(std::function<void(QWidget&)> act)
{
    // Re-posts itself through zero-delay timers until a visible modal widget exists, then acts on
    // it once; it must be called before the blocking call that opens the dialog, which runs the
    // event loop these timers need.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            WhenModalShown(act);
            return;
        }
        act(*modal);
    });
}

class CCancelThreadDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override
    {
        // Slot 0 runs a copy, slot 1 waits for a command.
        busy = ZQCommandThread::Get(0);
        idle = ZQCommandThread::Get(1);
        ASSERT_TRUE(busy && idle);
        busy->SetTitle("コピー");
        busy->SetState(ZQCommandThread::kRunning);
        busy->SetProgress(37);
        busy->SetCurrentItem("a.txt");
    }

    void TearDown() override
    {
        // The running slot is put into the cancelled state before every slot is destroyed.
        busy->SetState(ZQCommandThread::kCancelled);
        ZQCommandThread::DestroyAll();
    }

    ZQScriptedUiService ui;
    std::shared_ptr<ZQCommandThread> busy;
    std::shared_ptr<ZQCommandThread> idle;
};

TEST_F(CCancelThreadDlgTest, ListsBothSlotsAndCancelsTheChosenOneOrAll)
{
    struct Row {
        const char* how;
        std::function<void(CCancelThreadDlg&)> act;
        bool busyCancelled;
        bool idleCancelled;
    };
    const Row rows[] = {
        {"first line preselected", [](CCancelThreadDlg& d) { Click(d, kCancelOne); }, true, false},
        {"second line chosen",
         [](CCancelThreadDlg& d) {
             Control<QListWidget>(d, kList)->setCurrentRow(1);
             Click(d, kCancelOne);
         },
         false, true},
        {"double click on the first line",
         [](CCancelThreadDlg& d) {
             auto* list = Control<QListWidget>(d, kList);
             list->setCurrentRow(0);
             emit list->itemDoubleClicked(list->item(0));
         },
         true, false},
        {"all", [](CCancelThreadDlg& d) { Click(d, kCancelAll); }, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // Fresh requests for each row.
        TearDown();
        SetUp();
        CCancelThreadDlg dialog;
        WhenShown(dialog, [&] {
            auto* list = Control<QListWidget>(dialog, kList);
            ASSERT_EQ(list->count(), 2);
            // A busy line shows title, state, progress and current item; the idle line shows only
            // its state.
            EXPECT_EQ(list->item(0)->text().toStdString(), "コピー実行中(37 %):a.txt");
            EXPECT_EQ(list->item(1)->text().toStdString(), "命令待ち:");
            EXPECT_EQ(list->currentRow(), 0);
            row.act(dialog);
        });
        // The dialog closes with IDCANCEL whichever cancel was chosen.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(busy->IsCancelRequested(), row.busyCancelled);
        EXPECT_EQ(idle->IsCancelRequested(), row.idleCancelled);
    }
}

// With the first slot idle, the busy one is preselected, so that the
// button ends the running command.
TEST_F(CCancelThreadDlgTest, TheFirstBusyLineIsPreselected)
{
    // The slots are rebuilt swapped: slot 0 waits and slot 1 runs.
    busy->SetState(ZQCommandThread::kCancelled);
    ZQCommandThread::DestroyAll();
    idle = ZQCommandThread::Get(0);
    busy = ZQCommandThread::Get(1);
    ASSERT_TRUE(busy && idle);
    busy->SetTitle("コピー");
    busy->SetState(ZQCommandThread::kRunning);
    CCancelThreadDlg dialog;
    WhenShown(dialog, [&] {
        EXPECT_EQ(Control<QListWidget>(dialog, kList)->currentRow(), 1);
        Click(dialog, kCancelOne);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(busy->IsCancelRequested());
    EXPECT_FALSE(idle->IsCancelRequested());
}

TEST_F(CCancelThreadDlgTest, WithoutAChosenLineNothingIsCancelled)
{
    CCancelThreadDlg dialog;
    WhenShown(dialog, [&] {
        // With no row chosen, cancel-one cancels nothing and the dialog stays open until IDCANCEL.
        Control<QListWidget>(dialog, kList)->setCurrentRow(-1);
        Click(dialog, kCancelOne);
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(busy->IsCancelRequested());
    EXPECT_FALSE(idle->IsCancelRequested());
}

TEST_F(CCancelThreadDlgTest, TheBusySlotsArePausedOnlyWhileTheDialogIsOpen)
{
    bool pausedMeanwhile = false;
    bool idlePausedMeanwhile = true;
    // The pause states are read while the dialog is open, before the control named "id2" is
    // clicked.
    WhenModalShown([&](QWidget& modal) {
        pausedMeanwhile = busy->IsPaused();
        idlePausedMeanwhile = idle->IsPaused();
        QTest::mouseClick(modal.findChild<QWidget*>("id2"), Qt::LeftButton);
    });
    // Blocks until the dialog is closed, so the checks below see the state afterwards.
    ZQCommandSlotDialogs::CancelThreads();
    EXPECT_TRUE(pausedMeanwhile);
    EXPECT_FALSE(idlePausedMeanwhile);
    // Closing unpauses the busy slot without asking it to stop.
    EXPECT_FALSE(busy->IsPaused());
    EXPECT_FALSE(busy->IsCancelRequested());
}

TEST_F(CCancelThreadDlgTest, AReportIsShownOnlyForAnIdleSlot)
{
    idle->GetReport().SetTitle("移動／実行結果");
    idle->GetReport().AppendText("T:\\x.txt");
    idle->GetReport().AppendNewLine();
    std::string caption;
    std::string text;
    WhenModalShown([&](QWidget& modal) {
        caption = modal.windowTitle().toStdString();
        text = modal.findChild<QPlainTextEdit*>("id1271")->toPlainText().toStdString();
        QTest::mouseClick(modal.findChild<QWidget*>("id1"), Qt::LeftButton);
    });
    // Slot 1 is idle, so its report opens with the report's title as caption and its text.
    EXPECT_TRUE(ZQCommandSlotDialogs::ShowReport(1));
    EXPECT_EQ(caption, "移動／実行結果");
    EXPECT_EQ(text, "T:\\x.txt\n");

    // The running slot 0 shows no report, and neither does slot 2, which this fixture never set
    // up.
    EXPECT_FALSE(ZQCommandSlotDialogs::ShowReport(0));
    EXPECT_FALSE(ZQCommandSlotDialogs::ShowReport(2));
}

}  // namespace
