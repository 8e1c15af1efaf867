#include "workers/ZQThreadList.h"

#include "workers/ZQWorkThread.h"
#include "tests/workers/ZQProbeThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>

namespace {

class ZQThreadListTest : public testing::Test {
protected:
    ~ZQThreadListTest() override
    {
        m_release.count_down();
        m_list.reset();
        EXPECT_TRUE(WaitUntil([this] { return m_alive == 0; })) << m_alive << " thread objects left";
    }

    /// Registers a new thread whose Run returns at once, or when `blocks`,
    /// at the end of the test.
    ZQWorkThread* Register(const std::string& name, bool blocks = false)
    {
        ZQProbeThread::Body body = [this, blocks](ZQProbeThread&) {
            if (blocks)
                m_release.wait();
            return true;
        };
        auto* thread = new ZQProbeThread(name, body, m_alive);
        m_list->Add(thread->GetSelfRef());
        return thread;
    }

    /// Purges until `alive` objects are left (a thread deletes its own
    /// reference shortly after Run returns).
    bool PurgeUntilAlive(int alive)
    {
        return WaitUntil([&] {
            m_list->Purge();
            return m_alive == alive;
        });
    }

    std::atomic<int> m_alive{0};
    std::latch m_release{1};
    std::unique_ptr<ZQThreadList> m_list = std::make_unique<ZQThreadList>();
};

TEST_F(ZQThreadListTest, PurgeDeletesOnlyWhatTheRegistryAloneHolds)
{
    ZQWorkThread* created = Register("created");
    ZQWorkThread* running = Register("running", true);
    ZQWorkThread* ended = Register("ended");
    ZQWorkThread* owned = Register("owned");
    ZQWorkThreadRef owner = owned->GetSelfRef();
    ASSERT_TRUE(running->Start());
    ASSERT_TRUE(ended->Start());
    ASSERT_TRUE(owned->Start());
    ASSERT_TRUE(owner->StopAndWait());

    // Created (itself and the registry), running (itself, its thread and the
    // registry) and ended but owned (the owner and the registry) stay.
    ASSERT_TRUE(PurgeUntilAlive(3));
    EXPECT_EQ(m_list->RunningNames(), "created running owned ");

    owner.Reset();
    m_list->Purge();
    EXPECT_EQ(m_list->RunningNames(), "created running ");
    EXPECT_EQ(m_alive, 2);

    ASSERT_TRUE(created->Start());
    ASSERT_TRUE(PurgeUntilAlive(1));
    EXPECT_EQ(m_list->RunningNames(), "running ");
    EXPECT_TRUE(m_list->AnyRunning());
}

TEST_F(ZQThreadListTest, AnyRunningPurgesFirst)
{
    EXPECT_FALSE(m_list->AnyRunning());
    EXPECT_EQ(m_list->RunningNames(), "");

    ZQWorkThreadRef owner = Register("tray")->GetSelfRef();
    ASSERT_TRUE(owner->Start());
    ASSERT_TRUE(owner->StopAndWait());
    EXPECT_TRUE(m_list->AnyRunning());
    owner.Reset();
    EXPECT_FALSE(m_list->AnyRunning());
    EXPECT_EQ(m_alive, 0);
}

TEST_F(ZQThreadListTest, RunningNamesFollowRegistrationOrderWithABlankAfterEach)
{
    ZQWorkThread* first = Register("first", true);
    ZQWorkThread* nameless = Register("", true);
    ZQWorkThread* last = Register("最後", true);
    EXPECT_EQ(m_list->RunningNames(), "first  最後 ");
    for (ZQWorkThread* thread : {first, nameless, last})
        ASSERT_TRUE(thread->Start());
}

TEST(ZQThreadListProcessTest, RegistryLivesFromFirstUseUntilShutdown)
{
    std::atomic<int> alive{0};
    ZQThreadList* list = ZQThreadList::Get();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ZQThreadList::Get(), list);

    // A thread that runs until it is asked to stop.
    std::atomic<bool> running{false};
    auto* thread = new ZQProbeThread(
        "late",
        [&](ZQProbeThread& self) {
            running = true;
            while (!self.StopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        },
        alive);
    const ZQWorkThreadRef held = thread->GetSelfRef();
    list->Add(held);
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(WaitUntil([&] { return running.load(); }));

    // Shutdown stops it and waits until it has ended before it lets go.
    EXPECT_TRUE(ZQThreadList::Shutdown());
    EXPECT_FALSE(held->IsRunning());
    EXPECT_EQ(ZQThreadList::Get(), nullptr);
    EXPECT_FALSE(ZQThreadList::Shutdown());
}

}  // namespace
