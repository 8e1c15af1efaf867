#include "common/ZQTreeProxy.h"

#include "platform/Profile.h"
#include "platform/SyncApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ZQTreeProxyTest, WithoutTheTreeProgramNothingAnswers)
{
    ZQPrivateHome home;
    ZQTreeProxy tree;
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_FALSE(tree.Activate());
    EXPECT_FALSE(tree.Close());
    EXPECT_FALSE(tree.SendDirectory("C:\\x"));
    // No tree program ships here, so starting it fails.
    EXPECT_FALSE(tree.Start());
}

TEST(ZQTreeProxyTest, ARunningTreeProgramIsSeenAndReceivesTheFolder)
{
    ZQPrivateHome home;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> messages;
    plat::HANDLE mutex = plat::CreateMutex(ZQTreeProxy::kMutexName);
    plat::HANDLE window = plat::CreateWindowEndpoint(ZQTreeProxy::kWindowClassName, [&](const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        messages.push_back(text);
        arrived.notify_all();
    });
    ASSERT_NE(mutex, nullptr);
    ASSERT_NE(window, nullptr);
    ZQTreeProxy tree;
    EXPECT_TRUE(tree.IsRunning());
    EXPECT_FALSE(tree.SendDirectory(""));
    EXPECT_TRUE(tree.SendDirectory("C:\\日本語 フォルダ"));
    EXPECT_TRUE(tree.Activate());
    {
        std::unique_lock<std::mutex> hold(lock);
        arrived.wait_for(hold, 10s, [&] { return messages.size() >= 2; });
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], std::string(ZQTreeProxy::kDirectoryMessage) + "C:\\日本語 フォルダ");
        EXPECT_EQ(messages[1], "Activate");
    }
    plat::CloseWindowEndpoint(window);
    plat::CloseMutex(mutex);
    EXPECT_FALSE(tree.IsRunning());
}

TEST(ZQTreeProxyTest, TheProgramPathComesFromTheRegistry)
{
    ZQPrivateHome home;
    EXPECT_EQ(ZQTreeProxy::ProgramPath(), "vexroot.exe");
    plat::WriteProfileString("", "ExePath", "C:\\opt\\zqy");
    plat::WriteProfileString("", "vexroot", "vexroot");
    EXPECT_EQ(ZQTreeProxy::ProgramPath(), "C:\\opt\\zqy\\vexroot");
}

}  // namespace
