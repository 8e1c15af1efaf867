// Runs the built zqy program as users and other programs do.

#include "app/core/ZQSingleInstance.h"
#include "automation/ZQAutomationNames.h"
#include "common/ZQQuillProxy.h"
#include "common/ZQServiceFile.h"
#include "platform/LastError.h"
#include "platform/Profile.h"
#include "platform/SyncApi.h"
#include "tests/support/ZQFakeWindow.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The environment of this process with `changes` ("NAME=value", or
/// "NAME" alone to leave it out) applied.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> block;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& change) { return nameOf(change) == nameOf(text); });
        if (!changed)
            block.push_back(text);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos)
            block.push_back(change);
    return block;
}

/// Starts `argv` (found on PATH when it has no slash) with `environment`,
/// standard error going to `errorFile` when one is given; 0 on failure.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, const std::string& errorFile = {})
{
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<char*> block;
    for (std::string& entry : environment)
        block.push_back(entry.data());
    block.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        ::posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), block.data()) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    return started ? pid : 0;
}

/// Runs `argv` to its end; its exit code, -1 when it did not run or ended
/// by a signal.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& changes = {})
{
    const pid_t pid = Spawn(argv, EnvironmentWith(changes));
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One zqy process, killed if the test leaves it running.
class Zqy {
public:
    /// `program` started with `args` and this process's environment with
    /// `changes`; its standard error goes to `errorFile` when one is given.
    explicit Zqy(std::vector<std::string> args, const std::vector<std::string>& changes = {},
                 const std::string& errorFile = {}, const std::string& program = ZQY_PROGRAM)
    {
        args.insert(args.begin(), program);
        m_pid = Spawn(args, EnvironmentWith(changes), errorFile);
        m_started = m_pid > 0;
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
            const std::string text = ReadStat(task->path() / "stat");
            const std::size_t close = text.rfind(')');
            if (close == std::string::npos || close + 2 >= text.size())
                continue;  // a thread that has just ended
            if (text[close + 2] != 'S')
                return false;
            any = true;
        }
        return any && !error;
    }

    /// A thread's stat line; empty for a thread that ended while it was
    /// read, whose read error the stream throws.
    static std::string ReadStat(const fs::path& path)
    {
        try {
            std::ifstream stat(path);
            return std::string((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            return {};
        }
    }

    pid_t m_pid = 0;
    bool m_started = false;
    std::optional<int> m_status;
};

/// Sets DISPLAY for a scope ("" unsets it): the desktop session whose
/// named objects this process then finds.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::string& display)
    {
        if (const char* old = std::getenv("DISPLAY"))
            m_old = old;
        Set(display);
    }
    ~ScopedDisplay() { Set(m_old.value_or("")); }
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    static void Set(const std::string& display)
    {
        if (display.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", display.c_str(), 1);
    }
    std::optional<std::string> m_old;
};

// Waits until a zqy main window answers on its endpoint in this process's
// desktop session.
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

/// The process whose program is the file `program`; 0 when none runs.
pid_t ProcessOf(const fs::path& program)
{
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(entry->path() / "exe", linkError);
        if (!linkError && exe == program)
            return static_cast<pid_t>(std::atoi(entry->path().filename().c_str()));
    }
    return 0;
}

/// A session bus that reads the service files of `services`, ended with
/// the object. The folder need not exist when the bus starts.
class PrivateBus {
public:
    PrivateBus(const std::string& home, const std::string& services) : m_socket(home + "/bus")
    {
        const std::string config = home + "/bus.conf";
        std::ofstream(config) << "<busconfig>\n  <type>session</type>\n  <listen>" << Address()
                              << "</listen>\n  <servicedir>" << services
                              << "</servicedir>\n  <policy context=\"default\">\n"
                              << "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n"
                              << "    <allow own=\"*\"/>\n  </policy>\n"
                              << "  <limit name=\"service_start_timeout\">120000</limit>\n</busconfig>\n";
        m_pid = Spawn({"dbus-daemon", "--nofork", "--config-file=" + config},
                      EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + Address()}));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (m_pid > 0 && !fs::exists(m_socket) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
    }
    ~PrivateBus()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool IsListening() const { return m_pid > 0 && fs::exists(m_socket); }
    std::string Address() const { return "unix:path=" + m_socket; }

private:
    std::string m_socket;
    pid_t m_pid = 0;
};

// Every test has a home, a runtime folder and settings of its own (the
// private home), and no session bus but its own: tests running side by
// side share no instance lock, no settings file and no bus.
class ZqyProcessTest : public ::testing::Test {
protected:
    ZqyProcessTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // An address where nothing listens: the program must start without
        // automation, and no bus is found or launched for the display.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", NoBus().c_str(), 1);
    }

    std::string NoBus() const { return "unix:path=" + m_home.Home() + "/run/no-bus"; }
    fs::path ServiceFile() const
    {
        return fs::path(m_home.Home()) / ".local/share/dbus-1/services/vmr.zqy.Quillzap.service";
    }

    ZQPrivateHome m_home;
};

TEST_F(ZqyProcessTest, RegistrationWritesAndRemovesTheServiceFileAndEndsWithoutAWindow)
{
    Zqy reg({"/D=/tmp/x", "-regserver"});
    ASSERT_TRUE(reg.Started());
    EXPECT_EQ(reg.WaitExit(60s), 0);
    EXPECT_EQ(ReadFile(ServiceFile()),
              ZQServiceFile(ZQAutomationNames::kService).Contents(fs::canonical(ZQY_PROGRAM).string()));

    // Not last on the line, the switch starts the program as usual; while
    // it runs, registering and unregistering still do their work.
    Zqy notLast({"-RegServer", "/NODLL"});
    ASSERT_TRUE(WaitForMainWindow(notLast));
    Zqy unregWhileRunning({"/UnregServer"});
    EXPECT_EQ(unregWhileRunning.WaitExit(60s), 0);
    EXPECT_FALSE(fs::exists(ServiceFile()));
    Zqy regWhileRunning({"-RegServer"});
    EXPECT_EQ(regWhileRunning.WaitExit(60s), 0);
    EXPECT_TRUE(fs::exists(ServiceFile()));
    EXPECT_TRUE(CloseWhenSettled(notLast));
    EXPECT_EQ(notLast.WaitExit(60s), 0);

    Zqy unreg({"/UnregServer"});
    EXPECT_EQ(unreg.WaitExit(60s), 0);
    EXPECT_FALSE(fs::exists(ServiceFile()));
}

// A registration that cannot be done says so on standard error, naming the
// file, and ends with a code that is not 0.
TEST_F(ZqyProcessTest, ARegistrationThatFailsSaysSoAndEndsNonZero)
{
    const std::string errors = m_home.Home() + "/stderr.txt";
    // A file where the services folder belongs: the reason is that file,
    // never the text of success.
    fs::create_directories(ServiceFile().parent_path().parent_path());
    std::ofstream(ServiceFile().parent_path()) << "in the way";
    for (const char* asked : {"/REGSERVER", "-regserver"}) {
        SCOPED_TRACE(asked);
        Zqy reg({asked}, {}, errors);
        EXPECT_EQ(reg.WaitExit(60s), 1);
        const std::string told = ReadFile(errors);
        EXPECT_NE(told.find("セッションバスに登録できません"), std::string::npos) << told;
        EXPECT_NE(told.find(plat::FormatMessage(plat::ERROR_ALREADY_EXISTS)), std::string::npos) << told;
        EXPECT_EQ(told.find(plat::FormatMessage(plat::ERROR_SUCCESS)), std::string::npos) << told;
    }

    // A folder with something in it where the file belongs.
    fs::remove(ServiceFile().parent_path());
    fs::create_directories(ServiceFile() / "inside");
    Zqy unreg({"/UnregServer"}, {}, errors);
    EXPECT_EQ(unreg.WaitExit(60s), 1);
    const std::string told = ReadFile(errors);
    EXPECT_NE(told.find("セッションバスの登録を解除できません"), std::string::npos) << told;
    EXPECT_NE(told.find("vmr.zqy.Quillzap.service"), std::string::npos) << told;
}

// A bus that runs already when the program registers knows it at once,
// and no longer once it unregisters: the registration has the bus read
// its service files again.
TEST_F(ZqyProcessTest, ARegistrationIsSeenByARunningBusAtOnce)
{
    const PrivateBus bus(m_home.Home(), ServiceFile().parent_path().string());
    ASSERT_TRUE(bus.IsListening());
    const std::vector<std::string> onBus = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
    const auto activatable = [&] {
        return RunToEnd({"sh", "-c",
                         "dbus-send --bus='" + bus.Address() + "' --print-reply --dest=org.freedesktop.DBus "
                         "/org/freedesktop/DBus org.freedesktop.DBus.ListActivatableNames | grep -q vmr.zqy.Quillzap"}) == 0;
    };
    ASSERT_FALSE(activatable());
    Zqy reg({"-RegServer"}, onBus);
    ASSERT_EQ(reg.WaitExit(60s), 0);
    EXPECT_TRUE(activatable());
    Zqy unreg({"/UnregServer"}, onBus);
    ASSERT_EQ(unreg.WaitExit(60s), 0);
    EXPECT_FALSE(activatable());
}

// The program, installed under a folder whose path holds a quote and
// blanks, registers itself, and a real bus starts it from that path.
TEST_F(ZqyProcessTest, AServiceFileUnderAQuotedPathStartsTheProgramOnARealBus)
{
    // Beside the built program, so that a hard link can stand for a copy.
    const fs::path folder = fs::path(ZQY_PROGRAM).parent_path() /
                            ("it's a 'quoted' dir " + fs::path(m_home.Home()).filename().string());
    fs::create_directories(folder);
    const fs::path program = folder / "zqy";
    std::error_code error;
    fs::create_hard_link(ZQY_PROGRAM, program, error);
    if (error)
        fs::copy_file(ZQY_PROGRAM, program, error);
    ASSERT_FALSE(error) << error.message();
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{folder};

    Zqy reg({"-RegServer"}, {}, {}, program.string());
    ASSERT_EQ(reg.WaitExit(60s), 0);
    ASSERT_TRUE(fs::exists(ServiceFile()));

    const PrivateBus bus(m_home.Home(), ServiceFile().parent_path().string());
    ASSERT_TRUE(bus.IsListening());
    const std::string address = bus.Address();

    // The bus answers only once the program it started owns the name.
    EXPECT_EQ(RunToEnd({"dbus-send", "--bus=" + address, "--print-reply", "--reply-timeout=120000",
                   "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.StartServiceByName",
                   "string:vmr.zqy.Quillzap", "uint32:0"}),
              0);
    const pid_t started = ProcessOf(fs::canonical(program));
    EXPECT_GT(started, 0) << "the bus started another program";
    if (started > 0)
        ::kill(started, SIGKILL);
}

// A second start in the same desktop session brings the first forward and
// ends; it hands over no folder of its command line.
TEST_F(ZqyProcessTest, SecondInstanceRaisesTheFirstAndEndsHandingNothing)
{
    ZQSingleInstance first;
    ASSERT_TRUE(first.Check(true));
    ZQFakeWindow window(ZQQuillProxy::kWindowClassName);

    Zqy second({"/D=C:\\", "/NT2=C:\\"});
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitExit(60s), 0);
    EXPECT_EQ(window.WaitFor(3), (std::vector<std::string>{ZQProcessProxy::kActivateMessage,
                                                           ZQProcessProxy::kRestoreMessage}));
}

// Two desktop sessions of one user (two displays, one runtime folder) get
// an instance each; a second start within a session defers to its own.
TEST_F(ZqyProcessTest, EachDesktopSessionHasAnInstanceOfItsOwn)
{
    Zqy first({"/NOADDIN"}, {"DISPLAY=:81"});
    {
        ScopedDisplay session(":81");
        ASSERT_TRUE(WaitForMainWindow(first));
    }
    Zqy other({"/NOADDIN"}, {"DISPLAY=:82"});
    {
        ScopedDisplay session(":82");
        ASSERT_TRUE(WaitForMainWindow(other));
    }
    Zqy again({}, {"DISPLAY=:81.0"});
    EXPECT_EQ(again.WaitExit(60s), 0);
    EXPECT_FALSE(first.WaitExit(0ms));
    EXPECT_FALSE(other.WaitExit(0ms));

    for (auto [zqy, display] : {std::pair{&first, ":81"}, std::pair{&other, ":82"}}) {
        ScopedDisplay session(display);
        EXPECT_TRUE(CloseWhenSettled(*zqy));
        EXPECT_EQ(zqy->WaitExit(60s), 0);
    }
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
