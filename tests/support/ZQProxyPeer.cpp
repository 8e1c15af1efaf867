/*
 * Writes a launcher that execs the peer binary with the setup's names, delay and optional user,
 * then follows the running peer only through its log. The first line gives its pid, an "up" line
 * marks it listening, and other lines are messages. The wait methods poll that log, or /proc for
 * the pid, every 10 ms for at most 20 s.
 */
#include "tests/support/ZQProxyPeer.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr auto kLimit = std::chrono::seconds(20);

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A process whose parent has not reaped it yet has ended too.
bool HasEnded(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    // The state follows the last ')' because the command name in parentheses may hold one itself:
    // "1234 (peer) S ..." is running, a 'Z' there is a zombie, and an unreadable stat file counts
    // as ended.
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

}  // namespace

ZQProxyPeer::ZQProxyPeer(const Setup& setup)
{
    std::random_device random;
    m_folder = (fs::temp_directory_path() / ("zqy-peer-" + std::to_string(random()))).string();
    fs::create_directories(m_folder);
    // Mode 0711 lets a peer that has become another user reach the runtime folder inside this one
    // by path.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    m_log = m_folder + "/log";
    std::string user;
    if (setup.uid != 0) {
        const std::string runtime = m_folder + "/run";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        (void)!::chown(runtime.c_str(), setup.uid, setup.uid);
        // These two extra arguments are what makes the peer change user; for uid 0 they are left
        // out entirely.
        user = " " + std::to_string(setup.uid) + " " + Quoted(runtime);
    }
    const fs::path launcher = fs::path(m_folder) / kLauncherName;
    std::ofstream(launcher) << "#!/bin/sh\nexec " << Quoted(ZQY_PROXY_PEER) << " " << Quoted(setup.className) << " "
                            << Quoted(setup.mutexName) << " " << Quoted(m_log) << " " << setup.delayMs << user
                            << "\n";
    fs::permissions(launcher, fs::perms::owner_all);
}

ZQProxyPeer::~ZQProxyPeer()
{
    // A peer that never wrote its pid gives 0 and is not killed; one already ended, zombie
    // included, is left alone.
    if (const int pid = ProcessId(); pid > 0 && !HasEnded(pid))
        ::kill(pid, SIGKILL);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::vector<std::string> ZQProxyPeer::LogLines() const
{
    std::ifstream in(m_log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int ZQProxyPeer::ProcessId() const
{
    const std::vector<std::string> lines = LogLines();
    // Only a first line of the form "pid N" counts: "pid 4321" gives 4321, anything else gives 0.
    return !lines.empty() && lines.front().starts_with("pid ") ? std::stoi(lines.front().substr(4)) : 0;
}

bool ZQProxyPeer::Started() const
{
    return ProcessId() > 0;
}

bool ZQProxyPeer::WaitUntilUp() const
{
    return WaitUntil([&] {
        const std::vector<std::string> lines = LogLines();
        return std::find(lines.begin(), lines.end(), "up") != lines.end();
    });
}

std::vector<std::string> ZQProxyPeer::WaitForMessages(std::size_t count) const
{
    std::vector<std::string> messages;
    WaitUntil([&] {
        // The endpoint serves from its first moment, so a message may come
        // before the peer notes that it is up.
        messages = LogLines();
        std::erase_if(messages, [](const std::string& line) { return line == "up" || line.starts_with("pid "); });
        return messages.size() >= count;
    });
    return messages;
}

bool ZQProxyPeer::WaitUntilEnded() const
{
    const int pid = ProcessId();
    // A peer that never logged a pid counts as ended at once.
    return pid <= 0 || WaitUntil([&] { return HasEnded(pid); });
}
