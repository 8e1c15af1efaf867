#include "platform/ConsoleApi.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>

namespace {

using namespace plat;

// The handler gets each end signal, in order, on its own thread; once it
// is removed the signals end the process again.
TEST(ConsoleApiTest, EndSignalsReachTheHandlerUntilItIsRemoved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<DWORD> events;
    ASSERT_TRUE(SetConsoleCtrlHandler(
        [&](DWORD event) {
            std::lock_guard hold(lock);
            events.push_back(event);
            arrived.notify_all();
        },
        TRUE));
    std::raise(SIGINT);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    {
        std::unique_lock hold(lock);
        ASSERT_TRUE(arrived.wait_for(hold, std::chrono::seconds(30), [&] { return events.size() == 3; }));
    }
    EXPECT_EQ(events, (std::vector<DWORD>{CTRL_C_EVENT, CTRL_CLOSE_EVENT, CTRL_SHUTDOWN_EVENT}));
    ASSERT_TRUE(SetConsoleCtrlHandler({}, FALSE));
    EXPECT_EXIT(std::raise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
