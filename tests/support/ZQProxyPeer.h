#pragma once
// A program for a process proxy to reach, run as a real process of its
// own (zq_proxy_peer): it holds a named mutex, listens as a window, and
// logs every message it receives. A launcher script in a folder of its own
// starts it, so that a proxy's argv (the launcher's path alone) starts it
// with the names given. The test reads the log back; a peer still running
// when the object goes is killed.

#include <cstddef>
#include <string>
#include <vector>

class ZQProxyPeer {
public:
    struct Setup {
        std::string className;
        std::string mutexName;
        /// How long the peer holds only its mutex before it listens.
        unsigned delayMs = 0;
        /// Another user to run as (0: this one), with its own runtime folder.
        unsigned uid = 0;
    };

    explicit ZQProxyPeer(const Setup& setup);
    ~ZQProxyPeer();
    ZQProxyPeer(const ZQProxyPeer&) = delete;
    ZQProxyPeer& operator=(const ZQProxyPeer&) = delete;

    /// The host folder holding the launcher, and the launcher's name.
    const std::string& Folder() const { return m_folder; }
    static constexpr const char* kLauncherName = "peer";

    /// Waits (at most 20 s) until the peer holds its mutex and listens.
    bool WaitUntilUp() const;
    /// The messages received, once `count` have arrived or 20 s passed.
    std::vector<std::string> WaitForMessages(std::size_t count) const;
    /// Waits (at most 20 s) until the peer's process has ended.
    bool WaitUntilEnded() const;
    /// Whether the peer has started at all.
    bool Started() const;

private:
    std::vector<std::string> LogLines() const;
    int ProcessId() const;

    std::string m_folder;
    std::string m_log;
};
