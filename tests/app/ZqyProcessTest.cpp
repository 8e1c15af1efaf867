// Runs the built zqy program as users and other programs do.

#include "common/ZQServiceFile.h"
#include "app/ZQSingleInstance.h"
#include "common/ZQQuillProxy.h"
#include "platform/Profile.h"
#include "platform/SyncApi.h"
#include "tests/support/ZQFakeWindow.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One zqy process, killed if the test leaves it running.
class Zqy {
public:
    explicit Zqy(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZQY_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_started = ::posix_spawn(&m_pid, ZQY_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0;
    }
    ~Zqy()
    {
        if (m_started && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    /// The exit code once the process ended within `limit`; none while it
    /// runs, -1 when it ended by a signal.
    std::optional<int> WaitExit(std::chrono::milliseconds limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_started && !m_status) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            else if (std::chrono::steady_clock::now() > deadline)
                break;
            else
                std::this_thread::sleep_for(20ms);
        }
        return m_status;
    }

    bool Started() const { return m_started; }

    /// Waits until every thread of the program has slept for a stretch:
    /// the work it started with (the panes' first folders, the start-up
    /// tray) has ended, and a close is no longer refused for it. False
    /// when the program ended or did not settle within a minute.
    bool WaitUntilSettled()
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline && !WaitExit(0ms)) {
            const auto now = std::chrono::steady_clock::now();
            if (!AllThreadsSleep())
                quietSince = now;
            else if (now - quietSince >= 300ms)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

private:
    /// None of the threads runs, waits to run or waits for the disk.
    bool AllThreadsSleep() const
    {
        std::error_code error;
        bool any = false;
        const fs::path tasks = "/proc/" + std::to_string(m_pid) + "/task";
        for (fs::directory_iterator task(tasks, error), end; !error && task != end; task.increment(error)) {
            std::ifstream stat(task->path() / "stat");
            const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            const std::size_t close = text.rfind(')');
            if (close == std::string::npos || close + 2 >= text.size())
                continue;  // a thread that has just ended
            if (text[close + 2] != 'S')
                return false;
            any = true;
        }
        return any && !error;
    }

    pid_t m_pid = 0;
    bool m_started = false;
    std::optional<int> m_status;
};

// Waits until a zqy main window answers on its endpoint.
bool WaitForMainWindow(Zqy& zqy)
{
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline && !zqy.WaitExit(0ms)) {
        if (plat::FindWindow(ZQQuillProxy::kWindowClassName))
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Closes the main window as another instance does, once the program has
// settled: a window that still reads its first folders refuses to close.
bool CloseWhenSettled(Zqy& zqy)
{
    return zqy.WaitUntilSettled() &&
           plat::SendWindowMessage(ZQQuillProxy::kWindowClassName, ZQProcessProxy::kCloseMessage);
}

class ZqyProcessTest : public ::testing::Test {
protected:
    ZqyProcessTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // No session bus: the program must start without automation.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    ZQPrivateHome m_home;
};

TEST_F(ZqyProcessTest, RegistrationWritesAndRemovesTheServiceFileAndEndsWithoutAWindow)
{
    const fs::path file = fs::path(m_home.Home()) / ".local/share/dbus-1/services/vmr.zqy.Quillzap.service";
    Zqy reg({"/D=/tmp/x", "-regserver"});
    ASSERT_TRUE(reg.Started());
    EXPECT_EQ(reg.WaitExit(60s), 0);
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ZQServiceFile(ZQServiceFile::kQuillzapService).Contents(fs::canonical(ZQY_PROGRAM).string()));

    Zqy notLast({"-RegServer", "/NODLL"});
    ASSERT_TRUE(WaitForMainWindow(notLast));
    EXPECT_TRUE(CloseWhenSettled(notLast));
    EXPECT_EQ(notLast.WaitExit(60s), 0);

    Zqy unreg({"/UnregServer"});
    EXPECT_EQ(unreg.WaitExit(60s), 0);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ZqyProcessTest, SecondInstanceRaisesTheFirstHandsItTheFolderAndEnds)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(true));
    ZQFakeWindow window(ZQQuillProxy::kWindowClassName);

    Zqy second({"/D=C:\\"});
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitExit(60s), 0);
    EXPECT_EQ(window.WaitFor(3), (std::vector<std::string>{ZQProcessProxy::kActivateMessage,
                                                           ZQProcessProxy::kRestoreMessage,
                                                           std::string(ZQProcessProxy::kDirectoryMessage) + "C:\\"}));
}

TEST_F(ZqyProcessTest, RunsUntilItsWindowClosesAndAnotherStartDefersToIt)
{
    Zqy first({"/NOADDIN"});
    ASSERT_TRUE(WaitForMainWindow(first));
    Zqy second({});
    EXPECT_EQ(second.WaitExit(60s), 0);
    EXPECT_FALSE(first.WaitExit(0ms));

    EXPECT_TRUE(CloseWhenSettled(first));
    EXPECT_EQ(first.WaitExit(60s), 0);
    EXPECT_FALSE(plat::FindWindow(ZQQuillProxy::kWindowClassName));
}

TEST_F(ZqyProcessTest, WithTheOptionOffBothInstancesRun)
{
    ASSERT_TRUE(plat::WriteProfileInt("Options", "Forbid2ndInst", 0));
    Zqy first({});
    ASSERT_TRUE(WaitForMainWindow(first));
    Zqy second({});
    // Settled means it runs its own window rather than deferring and ending.
    EXPECT_TRUE(second.WaitUntilSettled());
    EXPECT_FALSE(first.WaitExit(0ms));

    // The first took the main window's name; closing it leaves the second.
    EXPECT_TRUE(CloseWhenSettled(first));
    EXPECT_EQ(first.WaitExit(60s), 0);
    EXPECT_FALSE(second.WaitExit(0ms));
}

}  // namespace
