/*
 * Tests ZQSingleInstance::Check, which answers true when the process may go on and false when
 * another instance already runs. With the option on, a later instance gets false, holds no lock
 * and sends the activate and restore messages to a window of the quill proxy's class. With the
 * option off, instances run side by side, yet each still counts as running. Destroying an instance
 * frees its lock, and with no runtime folder Check answers true holding none.
 */
#include "app/core/ZQSingleInstance.h"

#include "common/ZQQuillProxy.h"
#include "platform/LastError.h"
#include "tests/support/ZQFakeWindow.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ZQSingleInstanceTest : public ::testing::Test {
protected:
    // Built again for each test, so every test starts with its own ZQPrivateHome.
    ZQPrivateHome m_home;
};

TEST_F(ZQSingleInstanceTest, SecondInstanceRaisesTheFirstAndEnds)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(true));
    EXPECT_TRUE(first.HoldsMutex());
    ZQFakeWindow window(ZQQuillProxy::kWindowClassName);
    ASSERT_TRUE(window.IsUp());

    ZQSingleInstance second;
    EXPECT_FALSE(second.Check(true));
    EXPECT_FALSE(second.HoldsMutex());
    // The window must have got exactly the activate message and then the restore message, in that
    // order.
    EXPECT_EQ(window.WaitFor(2), (std::vector<std::string>{ZQProcessProxy::kActivateMessage,
                                                           ZQProcessProxy::kRestoreMessage}));
}

TEST_F(ZQSingleInstanceTest, WithTheOptionOffBothRunAndALaterOneDefers)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(false));
    ZQSingleInstance second;
    EXPECT_TRUE(second.Check(false));
    // With the option off, the second instance takes the lock as well instead of deferring to the
    // first.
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
    // The closing brace above destroyed first, so nothing of its lock keeps next from taking it.
    ZQSingleInstance next;
    EXPECT_TRUE(next.Check(true));
    EXPECT_TRUE(next.HoldsMutex());
}

// Without any private runtime folder there is no lock to hold: the
// instance runs, and tells its caller it holds none (start-up says why a
// second start will not find it).
TEST_F(ZQSingleInstanceTest, WithoutARuntimeFolderItRunsHoldingNoLock)
{
    // Saved so it can be set back at the end; the cleanup below follows only EXPECT checks, which
    // never return early, so it always runs.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    plat::InjectFault("GetTempPath", plat::ERROR_ACCESS_DENIED, "/tmp/zqy-");
    plat::InjectFault("GetTempPath", plat::ERROR_ACCESS_DENIED, "/zqy-run-");
    ZQSingleInstance alone;
    EXPECT_TRUE(alone.Check(true));
    EXPECT_FALSE(alone.HoldsMutex());
    plat::ClearFaults();
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
