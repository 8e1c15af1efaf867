#pragma once
// The thread that raises the program's events for add-ins (ZQAddinEvents):
// idle, key presses, window size, Enter on files handed to add-ins, folder
// changes and the program's exit. Producers on the user-interface thread
// only record what happened and signal an event, so a slow add-in never
// stalls the user interface; the thread takes the entries one at a time
// and raises each without holding the lock.
//
// Key, Enter-key and folder entries are queued and raised in order; window
// sizes are not: the latest one is raised. When several events are
// signalled at once the thread serves them in this order: stop, idle, key,
// window size, Enter key, folder, exit. A stop ends the thread without
// raising what is still queued, but an exit notified before the stop is
// still raised. While the thread is not serving (not started, ended, or no
// add-in can be told), each queue keeps at most kHeldEntries entries and
// drops and counts the rest.
//
// Made and owned by the services object, which starts it once and stops it
// at shut-down. Producers may be called from any thread.

#include "platform/WinTypes.h"
#include "workers/ZQWorkThread.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class ZQAddinEvents;

class ZQNotifyAddin final : public ZQWorkThread {
public:
    /// What a queue keeps while nobody serves it.
    static constexpr std::size_t kHeldEntries = 256;

    /// What one turn of the thread's loop did.
    enum class Turn { Served, NothingYet, End };

    /// `events` raises the events (null: no add-in can be told; the events
    /// are then consumed without effect). The thread shares it.
    explicit ZQNotifyAddin(std::shared_ptr<ZQAddinEvents> events);
    ~ZQNotifyAddin() override;

    // Producers; true unless said otherwise.

    bool NotifyIdle();
    /// False when the entry was dropped.
    bool NotifyKey(int shiftFlags, int virtualKey);
    bool NotifyWindowSize(int type);
    /// False when the entry was dropped.
    bool NotifyEnterKey(int shiftFlags, const std::string& fullPath);
    /// False, recording nothing, while folder notices are suppressed, and
    /// when the entry was dropped.
    bool NotifyDirectoryChanged(int pane, const std::string& directory);
    /// Around the restoring of a pane's tabs: false at the start adds one
    /// to the suppression count, true at the end takes one off (never below
    /// 0). The new count.
    int SuppressDirectoryNotify(bool end);
    bool NotifyExit();

    /// Suppression count 0, then the thread starts.
    bool Start() override;
    /// Signals the stop event and sets the stop flag.
    bool RequestStop() override;

    /// One turn of the loop: waits up to `milliseconds` (plat::INFINITE: no
    /// limit) for the stop or an event and serves the one that comes first
    /// in the order above. End on a stop or a failed wait; an exit notified
    /// before the stop is raised first. Run turns it until the end; a test
    /// may turn it on a thread it did not start.
    Turn ServeNext(plat::DWORD milliseconds);

    /// Entries dropped because nobody served their queue.
    std::size_t GetDroppedCount() const;
    int GetSuppressionCount() const;

protected:
    bool Run() override;

private:
    // Wait indices: the stop first, so that it wins over pending events.
    enum Index { kStop, kIdle, kKey, kWindowSize, kEnterKey, kDirectory, kExit, kCount };

    struct KeyEntry {
        int shiftFlags;
        int virtualKey;
    };
    struct EnterKeyEntry {
        int shiftFlags;
        std::string fullPath;
    };
    struct DirectoryEntry {
        int pane;
        std::string directory;
    };

    /// Appends `entry` unless the queue is full while nobody serves it,
    /// then signals `index`. Under the lock.
    template <class Entry>
    bool Queue(std::deque<Entry>& queue, Entry entry, Index index);
    /// The oldest entry into `entry`; false when the queue is empty.
    template <class Entry>
    bool Take(std::deque<Entry>& queue, Entry& entry);
    void Serve(Index index);
    /// Raises the exit event when it was notified and not yet served.
    void ServePendingExit();

    const std::shared_ptr<ZQAddinEvents> m_events;
    std::array<plat::HANDLE, kCount> m_handles{};
    /// Set while Run serves the queues, so that they may grow.
    std::atomic<bool> m_serving{false};

    mutable std::mutex m_lock;
    std::deque<KeyEntry> m_keys;             // guarded by m_lock
    int m_windowSizeType = 0;                // guarded by m_lock
    std::deque<EnterKeyEntry> m_enterKeys;   // guarded by m_lock
    int m_suppression = 0;                   // guarded by m_lock
    std::deque<DirectoryEntry> m_directories;  // guarded by m_lock
    std::size_t m_dropped = 0;               // guarded by m_lock
};
