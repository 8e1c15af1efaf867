#pragma once
// One search of the search program, on a thread of its own: the walk, the
// queue of what it found and the tray it fills. While the walk goes on the
// queue is written into the tray every kFlushIntervalMs (one attempt; what
// cannot be written stays queued), so that the file manager shows the
// matches as they come. At the end it is written once more, and a tray
// that cannot be written then is tried again every kRetryMs, up to
// kFlushAttempts times, unless the search was aborted. What could still
// not be written, and a name no tray line can hold, is reported in the
// progress, never kept for a later search.
//
// Start, Abort and GetProgress are called from the user-interface thread.
// Pauses use the installed ZQClock, so that tests decide when time passes.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ZQSearchWalk;

struct ZQSearchRequest {
    std::string folder;
    std::string pattern;
    bool subfolders = true;
    ZQPath tray;
};

struct ZQSearchProgress {
    bool running = false;
    bool aborted = false;
    /// The walk stands still at a pause.
    bool held = false;
    int hits = 0;
    /// The folder being walked.
    std::string folder;
    /// After the end: the matches that are not in the tray.
    std::vector<std::string> unwritten;
    /// After the end: the folders that could not be listed, so that
    /// nothing in them was found.
    std::vector<std::string> unreadable;
    /// After the end: why the search stopped early, when it failed.
    std::string failure;
};

class ZQFileSearch {
public:
    static constexpr plat::DWORD kFlushIntervalMs = 1200;
    static constexpr plat::DWORD kRetryMs = 600;
    static constexpr int kFlushAttempts = 200;

    ZQFileSearch();
    /// Aborts a running search and waits for its end.
    ~ZQFileSearch();
    ZQFileSearch(const ZQFileSearch&) = delete;
    ZQFileSearch& operator=(const ZQFileSearch&) = delete;

    /// Starts a search with an empty queue; one at a time.
    void Start(ZQSearchRequest request);
    /// Ends the walk at its next name; what was found is still written,
    /// with one attempt: a tray that cannot take it is not waited for.
    void Abort();
    /// Holds the walk before its next name (while the user is asked
    /// whether to abort) until Resume or Abort.
    void Pause();
    void Resume();
    /// Waits for the search thread to end.
    void Wait();
    ZQSearchProgress GetProgress() const;

private:
    void Run() noexcept;
    void Walk();
    void Found(const std::string& path);
    void Entering(const std::string& folder);
    void FlushWhenDue();
    bool Flush();
    void FlushAtEnd();
    void Finish(const std::string& failure);

    ZQSearchRequest m_request;
    std::unique_ptr<ZQSearchWalk> m_walk;
    std::atomic<bool> m_abort{false};
    /// Set with m_abort: cuts the pause between two attempts short.
    plat::HANDLE m_abortEvent;
    bool m_paused = false;
    plat::DWORD m_lastFlush = 0;

    mutable std::mutex m_mutex;
    ZQSearchProgress m_progress;
    std::deque<std::string> m_queue;

    std::thread m_thread;
};
