#pragma once
// The base of every background thread other than the command threads. Owns
// the thread, its name, priority, stop request and running state, and keeps
// itself alive while its thread runs through a counted reference to itself
// (GetSelfRef): whoever lets go of the last reference deletes the object,
// which for a thread nobody else holds is the ending thread itself.
//
// Use: create the object with new, copy GetSelfRef to own or register it
// (ZQThreadList), hand it its payload, Start. Run bodies poll StopRequested.
//
// The thread is a detached std::thread; the object keeps a completion state
// shared with it, so waiting needs neither the thread nor the object to live
// on. The priority is recorded for the program's bookkeeping only: the
// threads all run at the scheduler's normal priority.

#include "workers/ZQWorkThreadRef.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZQWorkThread {
public:
    explicit ZQWorkThread(std::string name);
    virtual ~ZQWorkThread();
    ZQWorkThread(const ZQWorkThread&) = delete;
    ZQWorkThread& operator=(const ZQWorkThread&) = delete;

    /// Stored for the next Start.
    virtual void SetPriority(int priority);
    virtual void SetName(const std::string& name);

    /// Clears the stop request and starts Run on a new thread without
    /// waiting for it. The thread counts as running from here until it has
    /// ended. False (and nothing running) when no thread can be made.
    virtual bool Start();
    /// Asks Run to end; true.
    virtual bool RequestStop();
    /// True from Start until the thread has ended: Run has returned and the
    /// thread has let go of its references to the object.
    virtual bool IsRunning();
    /// When running: asks Run to stop and waits until the thread has ended
    /// or `timeout` has passed (none: no limit). True when not running or
    /// ended, false on time-out. Never on a thread that Run may be waiting
    /// for (the user-interface thread: see StopAndWaitPumping).
    virtual bool StopAndWait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    /// As StopAndWait without limit, but while it waits the user-interface
    /// thread goes on serving what workers ask of it (ZQUiService::
    /// ProcessPendingEvents), so a Run that needs an answer from it cannot
    /// deadlock with the wait. True once the thread has ended.
    virtual bool StopAndWaitPumping();
    virtual std::string GetName();
    virtual bool StopRequested();

    int GetPriority() const { return m_priority; }
    /// The object's reference to itself, held from construction until Run
    /// has returned; copy it to keep the object alive.
    const ZQWorkThreadRef& GetSelfRef() const { return m_self; }

protected:
    /// The thread's body; its result is for the subclass's own use. An
    /// exception that leaves it is reported to the user and the thread then
    /// ends as if Run had returned.
    virtual bool Run() = 0;

private:
    class Completion;

    static void ThreadProc(ZQWorkThread* self, ZQWorkThreadRef keepAlive, std::shared_ptr<Completion> completion);
    void RunCatching();
    std::shared_ptr<Completion> CurrentCompletion();

    // Null until the first Start; not yet ended while the thread runs.
    std::shared_ptr<Completion> m_completion;  // guarded by m_lock
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_priority;
    std::string m_name;  // guarded by m_lock
    ZQWorkThreadRef m_self;
    std::mutex m_lock;
};
