#include "common/ZQProcessProxy.h"

#include "common/ZQConfigProxy.h"
#include "common/ZQQuillProxy.h"
#include "common/ZQTreeProxy.h"
#include "platform/Profile.h"
#include "platform/SyncApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQFakeClock.h"
#include "tests/support/ZQProxyPeer.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZQProcessProxyTest : public ::testing::Test {
protected:
    /// Makes the tree program's path name `launcher` in the host folder
    /// `folder`.
    static void InstallTreeProgram(const std::string& folder, const std::string& launcher)
    {
        // ExePath takes the folder in the program's own path form, converted from the host path;
        // vexroot names the launcher inside it, and the two are joined as
        // CommandLinesAreWholeProgramPaths shows.
        plat::WriteProfileString("", "ExePath", plat::FromHost(folder));
        plat::WriteProfileString("", "vexroot", launcher);
    }

    // delayMs goes to the peer: 300 is short enough for a waiting Start to see the window, while
    // 60000 outlasts the start wait. A uid of 0 keeps the current user; the root test passes
    // 12345.
    static ZQProxyPeer::Setup TreePeer(unsigned delayMs = 0, unsigned uid = 0)
    {
        return {ZQTreeProxy::kWindowClassName, ZQTreeProxy::kMutexName, delayMs, uid};
    }

    ZQPrivateHome m_home;
};

TEST_F(ZQProcessProxyTest, WithNothingRunningNothingAnswers)
{
    const ZQTreeProxy tree;
    const ZQQuillProxy quill;
    const ZQConfigProxy config;
    // The same checks run against all three proxies through the base class; SCOPED_TRACE names the
    // window class in any failure.
    const ZQProcessProxy* const proxies[] = {&tree, &quill, &config};
    for (const ZQProcessProxy* proxy : proxies) {
        SCOPED_TRACE(proxy->WindowClassName());
        EXPECT_FALSE(proxy->IsRunning());
        EXPECT_FALSE(proxy->Activate());
        EXPECT_FALSE(proxy->Restore());
        EXPECT_FALSE(proxy->Close());
        EXPECT_FALSE(proxy->SendDirectory("C:\\x"));
    }
    // No tree program ships here, so starting it fails.
    EXPECT_FALSE(tree.Start(true));
}

TEST_F(ZQProcessProxyTest, CommandLinesAreWholeProgramPaths)
{
    // With no profile keys each command line is the bare program name, as a single argument.
    EXPECT_EQ(ZQTreeProxy().CommandLine(), std::vector<std::string>{"vexroot.exe"});
    EXPECT_EQ(ZQQuillProxy().CommandLine(), std::vector<std::string>{"zqy"});
    EXPECT_EQ(ZQConfigProxy().CommandLine(), std::vector<std::string>{"vexset.exe"});
    // The folder and the vexroot value both hold blanks, and the result joins them with one
    // backslash: "C:\opt\zq y" and "vex root -x" give "C:\opt\zq y\vex root -x".
    plat::WriteProfileString("", "ExePath", "C:\\opt\\zq y");
    plat::WriteProfileString("", "vexroot", "vex root -x");
    // The quill proxy gets no key of its own here and still picks up ExePath.
    plat::WriteProfileString("", "vexset", "vexset");
    // A blank in a path never splits it into arguments.
    EXPECT_EQ(ZQTreeProxy().CommandLine(), std::vector<std::string>{"C:\\opt\\zq y\\vex root -x"});
    EXPECT_EQ(ZQQuillProxy().CommandLine(), std::vector<std::string>{"C:\\opt\\zq y\\zqy"});
    EXPECT_EQ(ZQConfigProxy().CommandLine(), std::vector<std::string>{"C:\\opt\\zq y\\vexset"});
}

TEST_F(ZQProcessProxyTest, StartsWaitsForTheWindowAndSteersIt)
{
    ZQProxyPeer peer(TreePeer(300));
    // A program name with a blank reaches the system as one argument.
    fs::create_symlink(fs::path(peer.Folder()) / ZQProxyPeer::kLauncherName, fs::path(peer.Folder()) / "vex root");
    InstallTreeProgram(peer.Folder(), "vex root");
    const ZQTreeProxy tree;

    ASSERT_TRUE(tree.Start(true));
    // The start waited for the window, which listens later than the mutex.
    EXPECT_TRUE(plat::FindWindow(ZQTreeProxy::kWindowClassName));
    EXPECT_TRUE(tree.IsRunning());
    EXPECT_TRUE(tree.Activate());
    EXPECT_TRUE(tree.Restore());
    // An empty folder is refused, and the peer records nothing for it, since only four messages
    // are expected below.
    EXPECT_FALSE(tree.SendDirectory(""));
    EXPECT_TRUE(tree.SendDirectory("C:\\日本語 フォルダ\\ソ"));
    EXPECT_TRUE(tree.Close());
    // Messages arrive in the order sent; the folder message is kDirectoryMessage followed by the
    // path unchanged, non-ASCII text included.
    EXPECT_EQ(peer.WaitForMessages(4),
              (std::vector<std::string>{"Activate", "Restore",
                                        std::string(ZQProcessProxy::kDirectoryMessage) + "C:\\日本語 フォルダ\\ソ",
                                        "Close"}));
    // IsRunning and Activate turn false only once the peer has ended after Close.
    ASSERT_TRUE(peer.WaitUntilEnded());
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_FALSE(tree.Activate());
}

TEST_F(ZQProcessProxyTest, AWaitingStartGivesUpAfterThreeSeconds)
{
    ZQProxyPeer peer(TreePeer(60000));
    InstallTreeProgram(peer.Folder(), ZQProxyPeer::kLauncherName);
    ZQFakeClock clock;
    auto started = std::async(std::launch::async, [] { return ZQTreeProxy().Start(true); });
    // Waiting for the first fake sleep ensures Start is already polling before time moves.
    ASSERT_TRUE(clock.WaitForSleeps(1));
    // One millisecond short of kStartWaitMs, Start must still be waiting rather than giving up.
    clock.Advance(ZQProcessProxy::kStartWaitMs - 1);
    // Still waiting, for the last millisecond.
    ASSERT_TRUE(clock.WaitForSleeps(2));
    // A zero-length wait polls the future without blocking, and it must still be pending.
    EXPECT_EQ(started.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    clock.Advance(1);
    // The program started; it only has no window yet.
    EXPECT_TRUE(started.get());
    EXPECT_FALSE(plat::FindWindow(ZQTreeProxy::kWindowClassName));
}

TEST_F(ZQProcessProxyTest, AWaitingStartEndsWithAProgramThatEnded)
{
    ZQTempTree tree({"bin/"});
    tree.Add("bin/quits", "#!/bin/sh\nexit 0\n");
    // owner_all makes the script executable so it can be launched.
    fs::permissions(tree.Host("bin/quits"), fs::perms::owner_all);
    InstallTreeProgram(tree.Host("bin"), "quits");
    // The clock never moves: only the program's end lets the start return.
    ZQFakeClock clock;
    // The script exits at once, so the wait must notice the ended process, or this call would
    // block forever on the frozen clock.
    EXPECT_TRUE(ZQTreeProxy().Start(true));
}

// Becomes another user: run by the part of the suite that runs as root.
class ZQProcessProxyRootTest : public ZQProcessProxyTest {};

TEST_F(ZQProcessProxyRootTest, AnotherUsersProgramIsNeitherSeenNorReached)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user takes root";
    // The peer runs as uid 12345, so its window and mutex belong to another user.
    ZQProxyPeer peer(TreePeer(0, 12345));
    InstallTreeProgram(peer.Folder(), ZQProxyPeer::kLauncherName);
    const ZQTreeProxy tree;
    // Start(false) returns without waiting for the window, so WaitUntilUp waits on the peer
    // itself.
    ASSERT_TRUE(tree.Start(false));
    ASSERT_TRUE(peer.WaitUntilUp());
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_FALSE(tree.Activate());
    EXPECT_FALSE(tree.SendDirectory("C:\\x"));
    // This user's own instance is not blocked by the other's names.
    ZQProxyPeer own(TreePeer());
    InstallTreeProgram(own.Folder(), ZQProxyPeer::kLauncherName);
    ASSERT_TRUE(tree.Start(true));
    EXPECT_TRUE(tree.IsRunning());
    EXPECT_TRUE(tree.Close());
    EXPECT_TRUE(own.WaitUntilEnded());
}

TEST_F(ZQProcessProxyTest, DirectoryMessagesCarryTheirFolder)
{
    const std::string lead = ZQProcessProxy::kDirectoryMessage;
    // DirectoryOf strips the kDirectoryMessage lead; a bare lead or any other message gives an
    // empty folder.
    EXPECT_EQ(ZQProcessProxy::DirectoryOf(lead + "C:\\日本語"), "C:\\日本語");
    EXPECT_EQ(ZQProcessProxy::DirectoryOf(lead), "");
    EXPECT_EQ(ZQProcessProxy::DirectoryOf("Activate"), "");
}

}  // namespace
