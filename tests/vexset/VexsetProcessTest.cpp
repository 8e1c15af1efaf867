// The built vexset as the bus and the user start it.

#include "common/KeyBind.h"
#include "common/ZQConfigProxy.h"
#include "common/ZQServiceFile.h"
#include "platform/LastError.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/commands/ZQConfigClient.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Ran {
    /// The exit status; none when the program did not end within the limit
    /// (it is then killed) or ended by a signal.
    std::optional<int> status;
    std::string output;
};

/// Runs `argv` with this process's environment to its end, collecting what
/// it writes to its standard output.
Ran RunProgram(std::vector<std::string> argv, std::chrono::seconds limit = 120s)
{
    Ran ran;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return ran;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const bool started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    const auto deadline = Clock::now() + limit;
    int status = 0;
    bool ended = !started;
    while (started && !ended && Clock::now() < deadline) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (::poll(&ready, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got > 0)
                ran.output.append(buffer, static_cast<std::size_t>(got));
        }
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (started && !ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    char buffer[4096];
    for (ssize_t got; ended && (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        ran.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    if (started && ended && WIFEXITED(status))
        ran.status = WEXITSTATUS(status);
    return ran;
}

/// A call of `method` with `arguments` (dbus-send's typed form) on a bus of
/// its own that the call's end takes down.
Ran CallOnPrivateBus(const std::string& method, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"dbus-run-session", "--",
                                     "dbus-send", "--session", "--print-reply", "--reply-timeout=120000",
                                     "--dest=vmr.zqy.Vexset", "/ZQConfig", "vmr.zqy.Vexset.IZQConfig." + method};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv);
}

bool WaitUntilNotRunning()
{
    const auto deadline = Clock::now() + 60s;
    while (ZQConfigProxy().IsRunning()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// A session bus started before the program is registered, reading service
/// files from the private home's data folder, which does not exist yet.
class RunningBus {
public:
    explicit RunningBus(const std::string& home) : m_socket(home + "/bus")
    {
        const std::string services = home + "/.local/share/dbus-1/services";
        const std::string config = home + "/bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << m_socket
                              << "</listen><servicedir>" << services
                              << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              << "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        std::vector<std::string> argv = {"dbus-daemon", "--nofork", "--config-file=" + config};
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        if (::posix_spawnp(&m_pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            m_pid = 0;
        const auto deadline = Clock::now() + 20s;
        while (m_pid > 0 && !fs::exists(m_socket) && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
    }
    ~RunningBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("running"));
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    RunningBus(const RunningBus&) = delete;
    RunningBus& operator=(const RunningBus&) = delete;

    std::string Address() const { return "unix:path=" + m_socket; }
    QDBusConnection Connect() const
    {
        return QDBusConnection::connectToBus(QString::fromStdString(Address()), QStringLiteral("running"));
    }

private:
    std::string m_socket;
    pid_t m_pid = 0;
};

/// Runs `argv` as a client of the bus at `address`.
Ran RunOnBus(const std::string& address, std::vector<std::string> argv)
{
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = old ? old : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    Ran ran = RunProgram(std::move(argv));
    if (old)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return ran;
}

class VexsetProcessTest : public ::testing::Test {
protected:
    fs::path ServiceFile() const { return fs::path(m_home.Home()) / ".local/share/dbus-1/services/vmr.zqy.Vexset.service"; }

    ZQPrivateHome m_home;
    ZQTempTree m_tree;
};

TEST_F(VexsetProcessTest, RegisteredTheBusStartsItWithTheEmbeddingSwitchAndItAnswers)
{
    m_tree.Add("keys.key", KeyBind::FormatFile(std::vector<ZQAccel>{{0x09, 'C', 32785}, {0x05, 'Z', 32785}}));
    plat::WriteProfileString("Options", "KeyFileName", plat::FromHost(m_tree.Host("keys.key")));

    ASSERT_EQ(RunProgram({VEXSET_PROGRAM, "-regserver"}).status, 0);
    std::ifstream in(ServiceFile());
    std::ostringstream text;
    text << in.rdbuf();
    const ZQServiceFile service(ZQServiceFile::kVexsetService, "-Embedding");
    EXPECT_EQ(text.str(), service.Contents(fs::canonical(VEXSET_PROGRAM).string()));
    EXPECT_TRUE(text.str().ends_with("' -Embedding\n")) << text.str();

    const Ran function = CallOnPrivateBus("GetFunctionStringOf", {"int32:2", "int32:67"});
    ASSERT_EQ(function.status, 0) << function.output;
    EXPECT_NE(function.output.find("string \"ファイルコピー\""), std::string::npos) << function.output;
    const Ran key = CallOnPrivateBus("GetKeyCodeOf", {"string:ファイルコピー"});
    ASSERT_EQ(key.status, 0) << key.output;
    EXPECT_NE(key.output.find("int32 1\n   int32 90"), std::string::npos) << key.output;
    // Each server ended with the bus that started it.
    EXPECT_TRUE(WaitUntilNotRunning());

    ASSERT_EQ(RunProgram({VEXSET_PROGRAM, "/UnregServer"}).status, 0);
    EXPECT_FALSE(fs::exists(ServiceFile()));
    const Ran unknown = CallOnPrivateBus("GetFunctionStringOf", {"int32:2", "int32:67"});
    EXPECT_NE(unknown.status, 0) << "nothing starts it any more";
    EXPECT_EQ(RunProgram({VEXSET_PROGRAM, "/UnregServer"}).status, 0) << "removing no file is no failure";
}

// Registered after the bus started, the program is at once what the bus
// can start and what the file manager's installation check finds; and no
// longer once unregistered.
TEST_F(VexsetProcessTest, ARegistrationOnARunningBusIsSeenAtOnce)
{
    EnsureTestApplication();
    RunningBus running(m_home.Home());
    QDBusConnection bus = running.Connect();
    ASSERT_TRUE(bus.isConnected());
    const QString service = QString::fromLatin1(ZQServiceFile::kVexsetService);
    ASSERT_FALSE(ZQConfigClient::IsInstalled(bus));

    ASSERT_EQ(RunOnBus(running.Address(), {VEXSET_PROGRAM, "-RegServer"}).status, 0);
    EXPECT_TRUE(bus.interface()->activatableServiceNames().value().contains(service));
    EXPECT_TRUE(ZQConfigClient::IsInstalled(bus));

    ASSERT_EQ(RunOnBus(running.Address(), {VEXSET_PROGRAM, "-UnregServer"}).status, 0);
    EXPECT_FALSE(bus.interface()->activatableServiceNames().value().contains(service));
    EXPECT_FALSE(ZQConfigClient::IsInstalled(bus));
}

// A registration that cannot be written says so on standard error and
// ends with a code that is not 0.
TEST_F(VexsetProcessTest, ARegistrationThatFailsSaysSoAndEndsNonZero)
{
    // A file where the services folder belongs.
    fs::create_directories(ServiceFile().parent_path().parent_path());
    std::ofstream(ServiceFile().parent_path()) << "in the way";
    const Ran reg = RunProgram({"sh", "-c", std::string("exec '") + VEXSET_PROGRAM + "' -RegServer 2>&1"});
    EXPECT_EQ(reg.status, 1);
    EXPECT_NE(reg.output.find("セッションバスに登録できません"), std::string::npos) << reg.output;
    // The reason is the file in the way, never the text of success.
    EXPECT_NE(reg.output.find(plat::FormatMessage(plat::ERROR_ALREADY_EXISTS)), std::string::npos) << reg.output;
    EXPECT_EQ(reg.output.find(plat::FormatMessage(plat::ERROR_SUCCESS)), std::string::npos) << reg.output;
}

// Started by the bus server for a caller on another display, the program
// shows the one dialog asked for and ends: 0 once it has closed, 1 for a
// method it does not have.
TEST_F(VexsetProcessTest, TheDialogSwitchShowsOneDialogAndEnds)
{
    EXPECT_EQ(RunProgram({VEXSET_PROGRAM, "-Dialog", "ShowMouseOptionDlg", "0"}).status, 0);
    EXPECT_EQ(RunProgram({VEXSET_PROGRAM, "-Dialog", "ShowNothing", "0"}).status, 1);
}

}  // namespace
