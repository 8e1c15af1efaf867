#include "app/core/ZQSingleInstance.h"

#include "platform/SyncApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Plays the running instance's main window.
class FakeMainWindow {
public:
    FakeMainWindow()
    {
        m_endpoint = plat::CreateWindowEndpoint(kMainWindowClassName, [this](const std::string& message) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(message);
            m_arrived.notify_all();
        });
    }
    ~FakeMainWindow() { plat::CloseWindowEndpoint(m_endpoint); }

    bool Listening() const { return m_endpoint != nullptr; }

    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::seconds(5), [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    plat::HANDLE m_endpoint = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
};

class ZQSingleInstanceTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

TEST_F(ZQSingleInstanceTest, SecondInstanceRaisesTheFirstAndEnds)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(true));
    EXPECT_TRUE(first.HoldsMutex());
    FakeMainWindow window;
    ASSERT_TRUE(window.Listening());

    ZQSingleInstance second;
    EXPECT_FALSE(second.Check(true));
    EXPECT_FALSE(second.HoldsMutex());
    EXPECT_EQ(window.WaitFor(2), (std::vector<std::string>{kActivateMessage, kRestoreMessage}));
}

TEST_F(ZQSingleInstanceTest, WithTheOptionOffBothRunAndALaterOneDefers)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(false));
    ZQSingleInstance second;
    EXPECT_TRUE(second.Check(false));
    EXPECT_TRUE(second.HoldsMutex());

    // An instance started with the option off still counts as running.
    ZQSingleInstance third;
    EXPECT_FALSE(third.Check(true));
}

TEST_F(ZQSingleInstanceTest, DefersAlsoToAnInstanceWithoutAWindowYet)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(true));
    ZQSingleInstance second;
    EXPECT_FALSE(second.Check(true));
}

TEST_F(ZQSingleInstanceTest, AnInstanceThatEndedLeavesNothingBehind)
{
    {
        ZQSingleInstance first;
        ASSERT_TRUE(first.Check(true));
    }
    ZQSingleInstance next;
    EXPECT_TRUE(next.Check(true));
    EXPECT_TRUE(next.HoldsMutex());
}

}  // namespace
