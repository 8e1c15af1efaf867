/*
 * Checks ZQTreeProxy against a ZQFakeWindow, which holds the tree program's window class and mutex
 * name and records the messages it receives, and checks the program path read from the profile.
 */
#include "common/ZQTreeProxy.h"

#include "platform/Profile.h"
#include "tests/support/ZQFakeWindow.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    ZQTreeProxy tree;
    {
        // The window lives only in this block, so after the block the proxy must no longer see the
        // program.
        ZQFakeWindow window(ZQTreeProxy::kWindowClassName, ZQTreeProxy::kMutexName);
        ASSERT_TRUE(window.IsUp());
        EXPECT_TRUE(tree.IsRunning());
        // The empty folder is refused and never recorded, so only two messages are expected.
        EXPECT_FALSE(tree.SendDirectory(""));
        EXPECT_TRUE(tree.SendDirectory("C:\\日本語 フォルダ"));
        EXPECT_TRUE(tree.Activate());
        EXPECT_EQ(window.WaitFor(2), (std::vector<std::string>{
                                         std::string(ZQTreeProxy::kDirectoryMessage) + "C:\\日本語 フォルダ", "Activate"}));
    }
    EXPECT_FALSE(tree.IsRunning());
}

TEST(ZQTreeProxyTest, TheProgramPathComesFromTheRegistry)
{
    ZQPrivateHome home;
    // With no profile keys the path is the bare program name; once they are set, ExePath and
    // vexroot are joined with a backslash.
    EXPECT_EQ(ZQTreeProxy::ProgramPath(), "vexroot.exe");
    plat::WriteProfileString("", "ExePath", "C:\\opt\\zqy");
    plat::WriteProfileString("", "vexroot", "vexroot");
    EXPECT_EQ(ZQTreeProxy::ProgramPath(), "C:\\opt\\zqy\\vexroot");
}

}  // namespace
