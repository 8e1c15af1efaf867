#pragma once
// A session bus of one end-to-end session's own, so that what the programs
// under test register and call never reaches the machine's bus.

#include "tests/e2e/ZQE2ESession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

/// A session bus for one session's programs, ended with the test. It reads
/// the service files of the session's home, and the programs it starts get
/// the session's display once Share has run.
class ZQPrivateBus {
public:
    /// Starts the bus daemon; before the session's Start, so that zqy finds
    /// the bus from its first moment.
    explicit ZQPrivateBus(ZQE2ESession& s) : m_socket(s.Home() + "/bus")
    {
        const std::string address = "unix:path=" + m_socket;
        s.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", address);
        std::vector<std::string> environment = {"HOME=" + s.Home(), "XDG_DATA_HOME=" + s.Home() + "/.local/share",
                                                "XDG_CONFIG_HOME=" + s.Home() + "/.config"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name != "HOME" && !name.starts_with("XDG_") && !name.starts_with("DBUS_"))
                environment.push_back(text);
        }
        std::vector<std::string> argv = {"dbus-daemon", "--nofork", "--config-file=" + WriteConfig(s.Home(), address)};
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        std::vector<char*> block;
        for (std::string& entry : environment)
            block.push_back(entry.data());
        block.push_back(nullptr);
        if (::posix_spawnp(&m_pid, "dbus-daemon", nullptr, nullptr, args.data(), block.data()) != 0)
            m_pid = 0;
    }
    ~ZQPrivateBus()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    ZQPrivateBus(const ZQPrivateBus&) = delete;
    ZQPrivateBus& operator=(const ZQPrivateBus&) = delete;

    /// Waits until the bus listens.
    bool WaitUntilListening() const
    {
        const auto deadline = std::chrono::steady_clock::now() + ZQE2ESession::kDeadline;
        while (m_pid > 0 && !std::filesystem::exists(m_socket)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_pid > 0;
    }

    /// Hands the running session's display and drives to what the bus
    /// starts.
    static bool Share(ZQE2ESession& s)
    {
        return s.Run({"dbus-update-activation-environment", "DISPLAY", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                      "QT_QPA_PLATFORM", "ZQY_DRIVES", "LSAN_OPTIONS"});
    }

private:
    /// A session bus that starts only the programs registered in the
    /// session's home, none of the machine's own; its path.
    static std::string WriteConfig(const std::string& home, const std::string& address)
    {
        const std::string services = home + "/.local/share/dbus-1/services";
        std::filesystem::create_directories(services);
        const std::string path = home + "/bus.conf";
        std::ofstream(path) << "<busconfig>\n  <type>session</type>\n  <listen>" << address << "</listen>\n  <servicedir>" << services
                            << "</servicedir>\n  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                            << "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
        return path;
    }

    std::string m_socket;
    pid_t m_pid = 0;
};
