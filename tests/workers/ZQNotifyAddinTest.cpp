/*
 * Tests ZQNotifyAddin, which queues key, window-size, enter-key and directory notices plus idle
 * and exit signals, and raises them on an events object when its loop turns. Most tests never
 * start the thread and instead turn the loop with ServeNext(0), reading raised events as text
 * lines from ZQRecordingAddinEvents. Others start the thread through its self reference. The tests
 * pin down the fixed serving order, the suppression of directory notices, what a stop does to
 * queued entries and the exit, and the cap on entries held while no thread serves.
 */
#include "workers/ZQNotifyAddin.h"

#include "platform/ChangeApi.h"
#include "tests/support/ZQRecordingAddinEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Turn = ZQNotifyAddin::Turn;
using Lines = std::vector<std::string>;

class ZQNotifyAddinTest : public testing::Test {
protected:
    /// Turns the loop until nothing is left; the turns' results.
    std::vector<Turn> Drain(ZQNotifyAddin& notifier)
    {
        std::vector<Turn> turns;
        // With a zero wait, ServeNext answers NothingYet once nothing is signalled, so draining
        // never blocks; End stops it even if more is queued.
        for (Turn turn; (turn = notifier.ServeNext(0)) != Turn::NothingYet;) {
            turns.push_back(turn);
            if (turn == Turn::End)
                break;
        }
        return turns;
    }

    /// A notifier whose thread the test starts; the reference owns it.
    ZQWorkThreadRef MakeStartable() { return (new ZQNotifyAddin(m_events))->GetSelfRef(); }

    // Shared by m_notifier and by each notifier MakeStartable builds, so one recorder sees the
    // events of either.
    std::shared_ptr<ZQRecordingAddinEvents> m_events = std::make_shared<ZQRecordingAddinEvents>();
    // Its thread never starts: the test turns the loop itself.
    ZQNotifyAddin m_notifier{m_events};
};

ZQNotifyAddin& Of(const ZQWorkThreadRef& ref)
{
    // The reference must hold a ZQNotifyAddin, or the cast is invalid.
    return static_cast<ZQNotifyAddin&>(*ref.Get());
}

TEST_F(ZQNotifyAddinTest, QueuedEntriesComeInOrderAndSizesOnlyAsTheLatest)
{
    // Keys are raised as their character codes: 'A' is 65, 'B' 66 and 0x0D 13.
    EXPECT_TRUE(m_notifier.NotifyKey(1, 'A'));
    EXPECT_TRUE(m_notifier.NotifyKey(0, 'B'));
    EXPECT_TRUE(m_notifier.NotifyKey(6, 0x0D));
    // Window sizes are not queued: the second call replaces the first, so only "size 0" is raised.
    EXPECT_TRUE(m_notifier.NotifyWindowSize(2));
    EXPECT_TRUE(m_notifier.NotifyWindowSize(0));
    EXPECT_TRUE(m_notifier.NotifyEnterKey(0, "C:\\作業\\一.txt"));
    EXPECT_TRUE(m_notifier.NotifyEnterKey(1, "C:\\作業\\二.txt"));
    EXPECT_TRUE(m_notifier.NotifyDirectoryChanged(1, "C:\\tmp"));
    EXPECT_TRUE(m_notifier.NotifyDirectoryChanged(0, "D:\\データ"));

    // One turn per signalled event, each draining its whole queue.
    EXPECT_EQ(Drain(m_notifier), std::vector<Turn>(4, Turn::Served));
    EXPECT_EQ(m_events->Taken(), (Lines{"key 1 65", "key 0 66", "key 6 13", "size 0", "enter 0 C:\\作業\\一.txt",
                                        "enter 1 C:\\作業\\二.txt", "dir 1 C:\\tmp", "dir 0 D:\\データ"}));
}

TEST_F(ZQNotifyAddinTest, EventsSignalledTogetherAreServedInTheirFixedOrder)
{
    // Signalled in reverse of the serving order; the turns still raise idle, key, size, enter, dir
    // and then exit.
    m_notifier.NotifyExit();
    m_notifier.NotifyDirectoryChanged(0, "C:\\");
    m_notifier.NotifyEnterKey(1, "C:\\a.txt");
    m_notifier.NotifyWindowSize(1);
    m_notifier.NotifyKey(0, 'Q');
    m_notifier.NotifyIdle();

    Drain(m_notifier);
    EXPECT_EQ(m_events->Taken(), (Lines{"idle", "key 0 81", "size 1", "enter 1 C:\\a.txt", "dir 0 C:\\", "exit"}));
}

TEST_F(ZQNotifyAddinTest, FolderNoticesWaitWhileSuppressed)
{
    // Each call returns the count after it: false adds one, true takes one away but not below
    // zero. Traced: 0, 1, 2, 1, 0, 0.
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(true), 0);
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(false), 1);
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(false), 2);
    // While the count is above zero a notice is refused; it is never raised and is not counted as
    // dropped.
    EXPECT_FALSE(m_notifier.NotifyDirectoryChanged(0, "C:\\restored"));
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(true), 1);
    EXPECT_FALSE(m_notifier.NotifyDirectoryChanged(1, "C:\\restored"));
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(true), 0);
    EXPECT_EQ(m_notifier.SuppressDirectoryNotify(true), 0);
    EXPECT_TRUE(m_notifier.NotifyDirectoryChanged(1, "C:\\after"));

    Drain(m_notifier);
    EXPECT_EQ(m_events->Taken(), Lines{"dir 1 C:\\after"});
    EXPECT_EQ(m_notifier.GetDroppedCount(), 0u);
}

TEST_F(ZQNotifyAddinTest, AStopEndsWithoutWhatIsQueuedButRaisesANotifiedExit)
{
    m_notifier.NotifyKey(0, 'A');
    m_notifier.NotifyIdle();
    m_notifier.NotifyExit();
    m_notifier.RequestStop();

    // A pending stop ends the turn at once: the queued key and idle are never raised, but the exit
    // signalled earlier still is.
    EXPECT_EQ(m_notifier.ServeNext(0), Turn::End);
    EXPECT_EQ(m_events->Taken(), Lines{"exit"});
    // The stop stays signalled; the exit is not raised twice.
    EXPECT_EQ(m_notifier.ServeNext(0), Turn::End);
    EXPECT_EQ(m_events->Taken(), Lines{});
}

TEST_F(ZQNotifyAddinTest, QueuesNobodyServesKeepAFixedNumberOfEntriesAndCountTheRest)
{
    // Fills each of the three queues to kHeldEntries while no thread serves; the next entry to
    // each is refused and counted, giving 3.
    for (std::size_t i = 0; i < ZQNotifyAddin::kHeldEntries; ++i) {
        ASSERT_TRUE(m_notifier.NotifyKey(0, 'K'));
        ASSERT_TRUE(m_notifier.NotifyEnterKey(0, "C:\\e"));
        ASSERT_TRUE(m_notifier.NotifyDirectoryChanged(0, "C:\\d"));
    }
    EXPECT_FALSE(m_notifier.NotifyKey(0, 'X'));
    EXPECT_FALSE(m_notifier.NotifyEnterKey(0, "C:\\x"));
    EXPECT_FALSE(m_notifier.NotifyDirectoryChanged(0, "C:\\x"));
    EXPECT_EQ(m_notifier.GetDroppedCount(), 3u);

    Drain(m_notifier);
    Lines lines = m_events->Taken();
    // Only the held entries are served; the refused ones are gone.
    EXPECT_EQ(lines.size(), 3 * ZQNotifyAddin::kHeldEntries);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "key 0 75"), static_cast<long>(ZQNotifyAddin::kHeldEntries));
    // Drained, the queues take entries again.
    EXPECT_TRUE(m_notifier.NotifyKey(0, 'Y'));
}

TEST_F(ZQNotifyAddinTest, WithoutAnyoneToTellEventsAreConsumedAndEntriesWait)
{
    // With no events object the turns still consume signals: the key and the exit each give a
    // Served turn though nobody is told.
    ZQWorkThreadRef ref = (new ZQNotifyAddin(nullptr))->GetSelfRef();
    ZQNotifyAddin& notifier = Of(ref);
    notifier.NotifyKey(0, 'A');
    notifier.NotifyExit();
    EXPECT_EQ(Drain(notifier), (std::vector<Turn>{Turn::Served, Turn::Served}));
    ASSERT_TRUE(ref->Start());
    // The 'A' queued before still waits, so kHeldEntries - 1 more fill the queue and 'B' is
    // refused even with the thread running.
    for (std::size_t i = 1; i < ZQNotifyAddin::kHeldEntries; ++i)
        notifier.NotifyKey(0, 'A');
    EXPECT_FALSE(notifier.NotifyKey(0, 'B'));
    EXPECT_TRUE(ref->StopAndWait());
    EXPECT_EQ(notifier.GetDroppedCount(), 1u);
}

TEST_F(ZQNotifyAddinTest, TheThreadRaisesEventsAsTheyComeAndTheExitBeforeItsStop)
{
    ZQWorkThreadRef ref = MakeStartable();
    ZQNotifyAddin& notifier = Of(ref);
    // This raises the count to 1, but after Start it reads 0.
    notifier.SuppressDirectoryNotify(false);
    ASSERT_TRUE(ref->Start());
    EXPECT_EQ(notifier.GetSuppressionCount(), 0);

    notifier.NotifyKey(2, 'C');
    // WaitFor blocks until the recorder holds that many events, so each notice is known to be
    // raised before the next is sent.
    ASSERT_TRUE(m_events->WaitFor(1));
    notifier.NotifyDirectoryChanged(1, "C:\\x");
    ASSERT_TRUE(m_events->WaitFor(2));
    // What the main window's destruction does: the exit, then at once the stop.
    notifier.NotifyExit();
    EXPECT_TRUE(ref->StopAndWait());
    // The exit sent just before the stop is still raised, and it comes last.
    EXPECT_EQ(m_events->Taken(), (Lines{"key 2 67", "dir 1 C:\\x", "exit"}));
}

TEST_F(ZQNotifyAddinTest, WhileTheThreadServesTheQueuesHaveNoLimit)
{
    ZQWorkThreadRef ref = MakeStartable();
    ZQNotifyAddin& notifier = Of(ref);
    // HoldFirst makes the recorder block inside the first event until Release.
    m_events->HoldFirst();
    ASSERT_TRUE(ref->Start());
    notifier.NotifyKey(0, 'A');
    // The thread is now inside the first event, serving.
    ASSERT_TRUE(m_events->WaitFor(1));
    // More than the cap, and every entry is accepted: a thread busy inside an event counts as
    // serving, so no limit applies.
    const std::size_t more = ZQNotifyAddin::kHeldEntries + 10;
    for (std::size_t i = 0; i < more; ++i)
        EXPECT_TRUE(notifier.NotifyKey(0, 'B'));
    m_events->Release();
    // Once released, all 1 + more events are raised and nothing was dropped.
    ASSERT_TRUE(m_events->WaitFor(1 + more));
    EXPECT_TRUE(ref->StopAndWait());
    EXPECT_EQ(notifier.GetDroppedCount(), 0u);
}

}  // namespace
