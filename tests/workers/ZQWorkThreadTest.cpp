/*
 * Tests ZQWorkThread's life cycle through ZQProbeThread, whose body is a test lambda and whose
 * objects keep the fixture's m_alive counter. A thread object either has an owner holding a
 * ZQWorkThreadRef from GetSelfRef, which deletes it last, or has no owner and deletes itself when
 * Run returns. The tests cover the stop request, plain, timed and pumping waits, exceptions thrown
 * by Run and reported through the UI service, and many short threads at once. The fixture
 * destructor checks that every object is gone, whichever path freed it.
 */
#include "workers/ZQWorkThread.h"

#include "common/ZQWinConstants.h"
#include "tests/workers/ZQProbeThread.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ZQWorkThreadTest : public testing::Test {
protected:
    // Runs after each test body, so threads that delete themselves are given time to finish before
    // the count is checked.
    ~ZQWorkThreadTest() override
    {
        // Every object a test made must be gone, whoever deleted it.
        EXPECT_TRUE(WaitUntil([this] { return m_alive == 0; })) << m_alive << " thread objects left";
    }

    /// A new thread object and an owner's reference to it.
    ZQWorkThreadRef Make(const std::string& name, ZQProbeThread::Body body)
    {
        // The returned copy becomes the owner; the object's own self-reference is the second
        // holder until the run ends.
        return (new ZQProbeThread(name, std::move(body), m_alive))->GetSelfRef();
    }

    std::atomic<int> m_alive{0};
    ZQScriptedUiService m_ui;
};

TEST_F(ZQWorkThreadTest, ThreadThatNobodyHoldsDeletesItselfWhenRunReturns)
{
    std::latch release(1);
    // The latch keeps Run blocked, so the object must still exist right after Start.
    auto* thread = new ZQProbeThread("solo", [&](ZQProbeThread&) { release.wait(); return true; }, m_alive);
    EXPECT_EQ(thread->GetSelfRef().UseCount(), 1);
    ASSERT_TRUE(thread->Start());
    EXPECT_EQ(m_alive, 1);
    // Once Run returns, nothing but the thread's own reference holds the object, so it deletes
    // itself and m_alive drops to 0.
    release.count_down();
    EXPECT_TRUE(WaitUntil([this] { return m_alive == 0; }));
}

TEST_F(ZQWorkThreadTest, OwnerOutlivesTheRunAndDeletesTheObjectLast)
{
    ZQWorkThreadRef owner = Make("owned", {});
    ASSERT_TRUE(owner->Start());
    ASSERT_TRUE(owner->StopAndWait());
    // The thread has let go of its own reference and of its copy.
    EXPECT_EQ(owner.UseCount(), 1);
    // After the run the self-reference is empty, which is why the owner's count is exactly 1.
    EXPECT_FALSE(owner->GetSelfRef());
    EXPECT_EQ(m_alive, 1);
    owner.Reset();
    EXPECT_EQ(m_alive, 0);
}

TEST_F(ZQWorkThreadTest, StopAndWaitRightAfterStartWaitsForRun)
{
    // Run ignores the stop request and ends only when another thread lets
    // it: only a real wait sees it finish.
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
    ZQWorkThreadRef owner = Make("slow", [&](ZQProbeThread&) {
        // The body ignores StopRequested, so StopAndWait can only return true by really waiting
        // for this loop to end.
        while (!released)
            std::this_thread::sleep_for(1ms);
        finished = true;
        return true;
    });
    ASSERT_TRUE(owner->Start());
    EXPECT_TRUE(owner->IsRunning());
    // The releaser sets the flag after 20 ms; `finished` being true afterwards proves that
    // StopAndWait blocked until then.
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        released = true;
    });
    EXPECT_TRUE(owner->StopAndWait());
    releaser.join();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(owner->IsRunning());
}

TEST_F(ZQWorkThreadTest, WaitsOnAThreadThatWasNeverStartedReturnAtOnce)
{
    struct Row {
        const char* wait;
        bool (*call)(ZQWorkThread&);
    };
    const Row rows[] = {
        {"StopAndWait", [](ZQWorkThread& t) { return t.StopAndWait(); }},
        {"StopAndWait with time-out", [](ZQWorkThread& t) { return t.StopAndWait(0ms); }},
        {"StopAndWaitPumping", [](ZQWorkThread& t) { return t.StopAndWaitPumping(); }},
    };
    // Each of the three waits is tried on a fresh, never-started object: it must return true at
    // once and must not leave a stop request behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wait);
        auto* thread = new ZQProbeThread("idle", {}, m_alive);
        EXPECT_FALSE(thread->IsRunning());
        EXPECT_TRUE(row.call(*thread));
        EXPECT_FALSE(thread->StopRequested());
        delete thread;
    }
    // None of the waits may have pumped UI events for a thread that never ran.
    EXPECT_EQ(m_ui.PendingEventCalls(), 0);
}

TEST_F(ZQWorkThreadTest, StopAndWaitAsksRunToStopAndWaitsForIt)
{
    std::latch entered(1);
    ZQWorkThreadRef owner = Make("poller", [&](ZQProbeThread& self) {
        entered.count_down();
        while (!self.StopRequested())
            std::this_thread::sleep_for(1ms);
        return true;
    });
    ASSERT_TRUE(owner->Start());
    // Waiting for `entered` makes sure Run is inside its loop before the test checks that no stop
    // was requested yet.
    entered.wait();
    EXPECT_FALSE(owner->StopRequested());
    EXPECT_TRUE(owner->StopAndWait());
    EXPECT_FALSE(owner->IsRunning());
}

TEST_F(ZQWorkThreadTest, StopAndWaitGivesUpAfterItsTimeOut)
{
    std::latch release(1);
    ZQWorkThreadRef owner = Make("stuck", [&](ZQProbeThread&) { release.wait(); return true; });
    ASSERT_TRUE(owner->Start());
    // The 20 ms time-out passes while Run is stuck, so the wait reports false, the thread keeps
    // running and the stop request stays set.
    EXPECT_FALSE(owner->StopAndWait(20ms));
    EXPECT_TRUE(owner->IsRunning());
    EXPECT_TRUE(owner->StopRequested());
    release.count_down();
    // After the release, an unbounded wait succeeds, and the fixture's check then finds the object
    // gone.
    EXPECT_TRUE(owner->StopAndWait());
}

TEST_F(ZQWorkThreadTest, StartClearsAnEarlierStopRequest)
{
    ZQWorkThreadRef owner = Make("again", {});
    // A stop request made before Start must be cleared by Start, otherwise a body that polls it
    // would end at once.
    owner->RequestStop();
    EXPECT_TRUE(owner->StopRequested());
    ASSERT_TRUE(owner->Start());
    EXPECT_FALSE(owner->StopRequested());
    EXPECT_TRUE(owner->StopAndWait());
}

TEST_F(ZQWorkThreadTest, PumpingWaitServesTheUiThreadUntilTheThreadHasEnded)
{
    // The worker needs the waiting thread to run its posted work before it
    // can end; a wait that did not serve it would never return.
    std::thread::id visitedOn;
    std::atomic<bool> finished{false};
    ZQWorkThreadRef owner = Make("asker", [&](ZQProbeThread&) {
        std::latch served(1);
        // The worker blocks until the waiting thread runs this posted task, so a wait that does
        // not pump the UI would deadlock.
        PostToUiThread([&] {
            visitedOn = std::this_thread::get_id();
            served.count_down();
        });
        served.wait();
        // Sleeping after being served shows that StopAndWaitPumping keeps waiting after pumping
        // once, until the thread has really ended.
        std::this_thread::sleep_for(60ms);
        finished = true;
        return true;
    });
    ASSERT_TRUE(owner->Start());
    EXPECT_TRUE(owner->StopAndWaitPumping());
    EXPECT_TRUE(finished);
    EXPECT_FALSE(owner->IsRunning());
    // The posted task must have run on the test thread, the one inside StopAndWaitPumping.
    EXPECT_EQ(visitedOn, std::this_thread::get_id());
    EXPECT_GE(m_ui.PendingEventCalls(), 1);
}

TEST_F(ZQWorkThreadTest, ExceptionInRunIsReportedAndTheThreadEndsInOrder)
{
    struct Row {
        const char* name;
        std::function<void()> thrower;
        const char* text;
    };
    // Three kinds of throw, a std::exception, an int and std::bad_alloc, each give the same text
    // "some exception occured in:" followed by the thread name; the empty name ends the text at
    // the colon.
    const Row rows[] = {
        {"tray runner", [] { throw std::runtime_error("boom"); }, "some exception occured in:tray runner"},
        {"", [] { throw 42; }, "some exception occured in:"},
        {"パス変更", [] { throw std::bad_alloc(); }, "some exception occured in:パス変更"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh `ui` for each row, so that the row's single box is read from it.
        ZQScriptedUiService ui;
        ZQWorkThreadRef owner = Make(row.name, [&](ZQProbeThread&) -> bool {
            row.thrower();
            return true;
        });
        ASSERT_TRUE(owner->Start());
        ASSERT_TRUE(owner->StopAndWait(10s));
        EXPECT_FALSE(owner->IsRunning());
        // Even after a throw, the thread drops its self-reference, so the owner ends up alone at
        // count 1.
        EXPECT_FALSE(owner->GetSelfRef());
        EXPECT_EQ(owner.UseCount(), 1);
        std::vector<ZQScriptedUiService::ShownBox> boxes = ui.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, row.text);
        EXPECT_EQ(boxes[0].caption, "zqy");
        EXPECT_EQ(boxes[0].type, MB_OK);
    }
}

TEST_F(ZQWorkThreadTest, UnownedThreadThatThrowsIsStillDeleted)
{
    // With no owner and a throwing body, the object must still delete itself after reporting the
    // error in one box.
    auto* thread = new ZQProbeThread("thrower", [](ZQProbeThread&) -> bool { throw std::logic_error("x"); }, m_alive);
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(WaitUntil([this] { return m_alive == 0; }));
    EXPECT_EQ(m_ui.Boxes().size(), 1u);
}

TEST_F(ZQWorkThreadTest, NameAndPriorityAreKeptForTheNextStart)
{
    auto* thread = new ZQProbeThread("first", {}, m_alive);
    // A new object starts at THREAD_PRIORITY_NORMAL; the setters store their values without a
    // running thread.
    EXPECT_EQ(thread->GetPriority(), THREAD_PRIORITY_NORMAL);
    thread->SetPriority(THREAD_PRIORITY_LOWEST);
    thread->SetName("second");
    EXPECT_EQ(thread->GetPriority(), THREAD_PRIORITY_LOWEST);
    EXPECT_EQ(thread->GetName(), "second");
    delete thread;
}

TEST_F(ZQWorkThreadTest, ManyShortThreadsEndAndAreDeleted)
{
    // Half owned and waited for, half left to delete themselves.
    std::atomic<int> runs{0};
    std::vector<ZQWorkThreadRef> owners;
    for (int i = 0; i < 400; ++i) {
        auto* thread = new ZQProbeThread("short", [&](ZQProbeThread&) { ++runs; return true; }, m_alive);
        // Even indices (200 of the 400) are kept and waited for; odd ones have no owner and free
        // themselves.
        if (i % 2 == 0)
            owners.push_back(thread->GetSelfRef());
        ASSERT_TRUE(thread->Start());
    }
    for (ZQWorkThreadRef& owner : owners)
        EXPECT_TRUE(owner->StopAndWait());
    owners.clear();
    // Owned objects were freed by clear(); the self-deleting ones may finish later, hence the
    // wait.
    EXPECT_TRUE(WaitUntil([this] { return m_alive == 0; }));
    EXPECT_EQ(runs, 400);
}

}  // namespace
