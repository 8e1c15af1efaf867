/*
 * Tests for the command slots behind the fixture's NewSlot and the static slot array. They check
 * state names and the status-line text. They check what a state change does: it stores the state,
 * closes the report, raises one event and redraws the bar once. The rest covers the notifier hook,
 * snapshot replacement and mode selection, walking and pausing the slots, and PickIdle's choice
 * and rebuild of an idle slot.
 */
#include "operations/ZQCommandThread.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "tests/operations/ZQCommandThreadFixture.h"

#include <gtest/gtest.h>

namespace {

using ZQCommandThreadTest = ZQCommandThreadFixture;

TEST_F(ZQCommandThreadTest, StateNames)
{
    // Index i holds the expected name for state i; states 6, 8 and 9 share one fallback name.
    const char* names[] = {"命令待ち", "初期化中", "ロック解放待ち", "実行中", "正常終了",
                           "キャンセル", "状況不明", "異常終了", "状況不明", "状況不明"};
    for (int state = 0; state < 10; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(ZQCommandThread::StateName(state), names[state]);
    }
    // A negative state falls back to the same name as the unknown states above.
    EXPECT_EQ(ZQCommandThread::StateName(-1), "状況不明");
}

// The text is the title followed by the state name, an optional percent, a colon and the current
// item.
TEST_F(ZQCommandThreadTest, DisplayText)
{
    struct Row {
        const char* name;
        int state;
        int percent;
        const char* item;
        const char* text;
    } rows[] = {
        {"コピー", 3, 37, "a.txt", "コピー実行中(37 %):a.txt"},
        {"コピー", 3, 0, "a.txt", "コピー実行中:a.txt"},
        {"移動", 2, 50, "", "移動ロック解放待ち:"},
        {"削除", 4, 100, "(C:\\d)", "削除正常終了:(C:\\d)"},
        {"", 0, 0, "", "命令待ち:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto slot = NewSlot();
        slot->SetTitle(row.name);
        slot->SetState(row.state);
        slot->SetProgress(row.percent);
        slot->SetCurrentItem(row.item);
        EXPECT_EQ(slot->DisplayText(), row.text);
    }
}

// Each row starts from progress 12, so a changed percent shows what SetState did to it.
TEST_F(ZQCommandThreadTest, StateChangesCloseTheReportRaiseTheEventAndRedrawTheBar)
{
    struct Row {
        int state;
        int stored;
        int percent;
        const char* report;
        const char* status;
        bool busy;
    } rows[] = {
        {1, 1, 12, "", "初期化中", true},
        {3, 3, 12, "", "実行中", true},
        {4, 4, 100, "\r\n正常終了しました", "正常終了", false},
        {5, 5, 12, "\r\nキャンセルされました", "キャンセル", false},
        {6, 6, 12, "", "状況不明", false},
        {7, 7, 12, "\r\n異常終了しました", "異常終了", false},
        {9, 0, 12, "", "状況不明", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        auto slot = NewSlot();
        slot->SetTitle("コピー");
        slot->SetProgress(12);
        // Counts are taken before the change so each row checks exactly one new event and one
        // redraw.
        const auto before = events->Raised().size();
        const int refreshes = ui.ProgressRefreshes();
        slot->SetState(row.state);
        EXPECT_EQ(slot->GetState(), row.stored);
        EXPECT_EQ(slot->GetProgress(), row.percent);
        EXPECT_EQ(slot->GetReport().GetText(), row.report);
        EXPECT_EQ(slot->IsBusy(), row.busy);
        const auto raised = events->Raised();
        ASSERT_EQ(raised.size(), before + 1);
        // An event is the title, then the state name, each followed by "|".
        EXPECT_EQ(raised.back(), std::string("コピー|") + row.status + "|");
        EXPECT_EQ(ui.ProgressRefreshes(), refreshes + 1);
    }
}

TEST_F(ZQCommandThreadTest, FreshSlotTitleAndProgress)
{
    auto slot = NewSlot();
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kWaitingForCommand);
    EXPECT_EQ(slot->GetReport().GetTitle(), "結果報告");
    ASSERT_NE(slot->GetSource(), nullptr);
    // A fresh slot owns a placeholder source linked back to it, and has no destination.
    EXPECT_EQ(slot->GetSource()->GetCommandThread(), slot.get());
    EXPECT_EQ(slot->GetSource()->GetCapabilities(), 0u) << "an empty placeholder allows nothing";
    EXPECT_EQ(slot->GetDestination(), nullptr);
    slot->SetTitle("移動");
    EXPECT_EQ(slot->GetReport().GetTitle(), "移動／実行結果");
    // Negative progress is stored as 0.
    slot->SetProgress(-5);
    EXPECT_EQ(slot->GetProgress(), 0);
    slot->GetReport().AppendText("移動");
    slot->GetReport().AppendNewLine();
    EXPECT_EQ(slot->GetReport().GetText(), "移動\r\n");
}

TEST_F(ZQCommandThreadTest, WithoutNotifierNoEvents)
{
    // With no factory installed, a slot gets no notifier; state changes still apply but raise
    // nothing, even after RecreateNotifier.
    CommandNotifierFactoryHook().Install(nullptr);
    auto slot = NewSlot();
    slot->SetTitle("削除");
    slot->SetState(3);
    slot->RecreateNotifier();
    slot->SetState(4);
    EXPECT_TRUE(events->Raised().empty());
    EXPECT_EQ(slot->GetState(), 4);

    // A factory that throws makes CreateCommandNotifier return null instead of letting the
    // exception through.
    ZQFunctionNotifierFactory failing([]() -> std::unique_ptr<ZQCommandNotifier> { throw std::runtime_error("no bus"); });
    CommandNotifierFactoryHook().Install(&failing);
    EXPECT_EQ(CreateCommandNotifier(), nullptr) << "a failing factory means no notifier";
    auto other = NewSlot();
    other->SetState(1);
    EXPECT_EQ(other->GetState(), 1);
    // Uninstalls the local factory so the hook does not keep pointing at it after this test
    // returns.
    CommandNotifierFactoryHook().Install(nullptr);
}

TEST_F(ZQCommandThreadTest, ReplacedSnapshotsAreLinkedOpenedAndNeverRepacked)
{
    auto slot = NewSlot();
    auto first = Folder("T:\\first", ZQFileOperator::kLocalCapabilities);
    first->SetModified(true);
    ZQFakeFolder* raw = first.get();
    slot->SetSource(std::move(first));
    // SetSource links the new snapshot back to the slot.
    EXPECT_EQ(raw->GetCommandThread(), slot.get());
    slot->SetSource(Folder("T:\\second", ZQFileOperator::kLocalCapabilities));
    // The replaced snapshot was deleted with its modified flag cleared.
    EXPECT_EQ(log->Calls(), std::vector<std::string>{"~T:\\first"});
    slot->SetDestination(Folder("T:\\dest", ZQFileOperator::kLocalCapabilities));
    slot->SetMode(ZQCommandThread::kDestinationMode);
    EXPECT_EQ(slot->ActiveOperator(), slot->GetDestination());
    slot->SetMode(ZQCommandThread::kSourceMode);
    EXPECT_EQ(slot->ActiveOperator(), slot->GetSource());
    // A mode other than source or destination selects no operator.
    slot->SetMode(2);
    EXPECT_EQ(slot->ActiveOperator(), nullptr);
}

TEST_F(ZQCommandThreadTest, SlotArrayWalkAndBusyChecks)
{
    // Only indices 0 and 1 exist; Get gives null outside that range.
    EXPECT_EQ(ZQCommandThread::Get(2), nullptr);
    EXPECT_EQ(ZQCommandThread::Get(-1), nullptr);
    auto first = ZQCommandThread::First();
    auto second = ZQCommandThread::Next();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Once the walk passes the last slot, further Next calls keep returning null.
    EXPECT_EQ(ZQCommandThread::Next(), nullptr);
    EXPECT_EQ(ZQCommandThread::Next(), nullptr);
    EXPECT_EQ(ZQCommandThread::Get(0), first) << "Get builds a slot once";
    EXPECT_FALSE(ZQCommandThread::AnyCommandBusy());

    second->SetState(ZQCommandThread::kRunning);
    EXPECT_TRUE(ZQCommandThread::AnyCommandBusy());
    // SetPauseAll pauses busy slots only; the waiting first slot stays unpaused.
    ZQCommandThread::SetPauseAll(true);
    EXPECT_TRUE(second->IsPaused());
    EXPECT_FALSE(first->IsPaused()) << "only busy slots are paused";
    ZQCommandThread::SetPauseAll(false);
    EXPECT_FALSE(second->IsPaused());
    second->RequestCancel();
    EXPECT_TRUE(second->IsCancelRequested());
}

TEST_F(ZQCommandThreadTest, PickIdleTakesTheEarliestIdleSlotAndRebuildsIt)
{
    // PickIdle returns the index of the idle slot built earliest. It then replaces that slot with
    // a new one, so Get returns a different object. It returns -1 when every slot is busy.
    EXPECT_EQ(ZQCommandThread::PickIdle(), 0) << "slots not built yet count as earliest";

    // Slot 1 built before slot 0.
    auto one = ZQCommandThread::Get(1);
    auto zero = ZQCommandThread::Get(0);
    one->GetReport().AppendText("old report");
    // Slot 1 was built first, so it is picked over slot 0.
    EXPECT_EQ(ZQCommandThread::PickIdle(), 1);
    auto rebuilt = ZQCommandThread::Get(1);
    EXPECT_NE(rebuilt, one);
    EXPECT_EQ(rebuilt->GetReport().GetText(), "") << "the old report went with the old slot";
    EXPECT_EQ(one->GetReport().GetText(), "old report") << "whoever still holds the old slot keeps it alive";

    EXPECT_EQ(ZQCommandThread::PickIdle(), 0) << "now slot 0 is the earlier one";
    zero = ZQCommandThread::Get(0);
    zero->SetState(ZQCommandThread::kWaitingForLocks);
    EXPECT_EQ(ZQCommandThread::PickIdle(), 1) << "a busy slot is never picked";
    rebuilt = ZQCommandThread::Get(1);
    rebuilt->SetState(ZQCommandThread::kInitialising);
    // Both slots are busy, in states 2 and 1, so nothing can be picked.
    EXPECT_EQ(ZQCommandThread::PickIdle(), -1);
    rebuilt->SetState(ZQCommandThread::kFailed);
    EXPECT_EQ(ZQCommandThread::PickIdle(), 1) << "a finished slot is idle";
}

}  // namespace
