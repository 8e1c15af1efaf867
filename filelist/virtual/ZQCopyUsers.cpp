/*
 * Keeps each holder handed to Hold, with its programs' handles, in one process-wide Watcher
 * thread, made by the first Hold that has programs. The thread waits on a wake-up event plus as
 * many program handles as one wait takes, and checks the rest every so often. After each wake it
 * drops ended programs, takes out each holder whose programs have all ended, and tells it outside
 * the lock. Hold, StillOpen and Finish reach the watcher only under g_watcherLock, which is always
 * taken before the watcher's own lock. Finish takes the watcher away, stops it and tells every
 * holder still left on the calling thread.
 */
#include "filelist/virtual/ZQCopyUsers.h"

#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "workers/ZQWorkThread.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// One wait takes this many handles besides the wake-up event; more
// programs than that are looked at every so often instead.
constexpr std::size_t kHandlesPerWait = plat::MAXIMUM_WAIT_OBJECTS - 1;
// How often programs left out of the wait are checked; used only while some program does not fit
// in it.
constexpr plat::DWORD kPollMs = 200;

struct Program {
    plat::HANDLE handle;
    std::string key;
};

struct Waiting {
    std::vector<Program> programs;
    std::unique_ptr<ZQCopyUsers::Holder> holder;
};

// A zero timeout turns the wait into a check: a process handle is signalled once the process has
// ended.
bool HasEnded(const Program& program)
{
    return plat::WaitForSingleObject(program.handle, 0) == plat::WAIT_OBJECT_0;
}

// Drops the programs of `waiting` that have ended; true when none is left.
bool DropEnded(Waiting& waiting)
{
    std::erase_if(waiting.programs, [](const Program& program) {
        if (!HasEnded(program))
            return false;
        plat::CloseHandle(program.handle);
        return true;
    });
    return waiting.programs.empty();
}

// Tells holders whose programs ended, one after the other, on its own thread.
class Watcher final : public ZQWorkThread {
public:
    Watcher() : ZQWorkThread("ZQCopyUsers watcher"), m_wake(plat::CreateEvent(plat::FALSE, plat::FALSE)) {}
    ~Watcher() override
    {
        for (Waiting& waiting : m_waiting) {
            for (const Program& program : waiting.programs)
                plat::CloseHandle(program.handle);
        }
        if (m_wake)
            plat::CloseHandle(m_wake);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    void Add(Waiting waiting)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_waiting.push_back(std::move(waiting));
        }
        // The event wakes Run out of its wait, so that it rebuilds its handle list with the new
        // programs.
        plat::SetEvent(m_wake);
    }

    std::vector<ZQCopyUsers::Open> Describe()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<ZQCopyUsers::Open> open;
        for (const Waiting& waiting : m_waiting)
            open.push_back({waiting.holder->Describe(), waiting.holder->KeptIn()});
        return open;
    }

    /// Stops the thread and hands over whoever still waits.
    std::vector<Waiting> Finish()
    {
        RequestStop();
        // Without the event, Run would stay in an INFINITE wait and never see the stop request;
        // m_waiting is taken only after the thread has ended, so no holder is told by both
        // threads.
        plat::SetEvent(m_wake);
        StopAndWaitPumping();
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_waiting, {});
    }

protected:
    bool Run() override
    {
        while (!StopRequested()) {
            std::vector<plat::HANDLE> handles{m_wake};
            bool polling = false;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                for (const Waiting& waiting : m_waiting) {
                    for (const Program& program : waiting.programs) {
                        // With N = kHandlesPerWait: the wake event and N programs fill the list to
                        // N + 1 handles; the next program finds the size above N, so it and every
                        // later one are left out, and the wait times out after kPollMs instead of
                        // waiting forever, letting TellEnded check them.
                        polling = polling || handles.size() > kHandlesPerWait;
                        if (!polling)
                            handles.push_back(program.handle);
                    }
                }
            }
            // The result is not looked at: whether a handle fired or the wait timed out, TellEnded
            // checks every program again with HasEnded.
            plat::WaitForMultipleObjects(static_cast<plat::DWORD>(handles.size()), handles.data(), plat::FALSE,
                                         polling ? kPollMs : plat::INFINITE);
            if (StopRequested())
                break;
            TellEnded();
        }
        return true;
    }

private:
    void TellEnded()
    {
        std::vector<std::unique_ptr<ZQCopyUsers::Holder>> ended;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            for (auto it = m_waiting.begin(); it != m_waiting.end();) {
                if (!DropEnded(*it)) {
                    ++it;
                    continue;
                }
                // Holders whose programs all ended are moved out under the lock and told after it
                // is released, so Add and Describe are not held up while ProgramsEnded runs.
                ended.push_back(std::move(it->holder));
                it = m_waiting.erase(it);
            }
        }
        for (std::unique_ptr<ZQCopyUsers::Holder>& holder : ended) {
            // A holder that fails has nobody else to tell: the next one is
            // still told.
            try {
                holder->ProgramsEnded();
            } catch (...) {
            }
            // Each holder is destroyed on this thread right after it is told.
            holder.reset();
        }
    }

    plat::HANDLE m_wake;
    std::mutex m_lock;
    std::vector<Waiting> m_waiting;
};

std::mutex g_watcherLock;
ZQWorkThreadRef g_watcher;

}  // namespace

void ZQCopyUsers::Hold(std::vector<plat::PROCESS_INFORMATION> programs, std::unique_ptr<Holder> holder)
{
    Waiting waiting{{}, std::move(holder)};
    for (const plat::PROCESS_INFORMATION& program : programs)
        waiting.programs.push_back({program.hProcess, plat::GetProcessKey(program.dwProcessId)});
    // With no programs, the holder goes out of scope here without either call.
    if (waiting.programs.empty())
        return;
    // Add runs under g_watcherLock, which Finish also takes to move g_watcher out. So this holder
    // either comes back from the stopped watcher or goes to a newly started one.
    std::lock_guard<std::mutex> hold(g_watcherLock);
    if (!g_watcher) {
        auto* watcher = new Watcher;
        // The reference is taken before Start, and reset before the delete when Start fails.
        ZQWorkThreadRef ref = watcher->GetSelfRef();
        if (!watcher->Start()) {
            // Nothing can watch: the copies are left to the folder objects,
            // as they were before any program got them.
            ref.Reset();
            delete watcher;
            for (const Program& program : waiting.programs)
                plat::CloseHandle(program.handle);
            return;
        }
        g_watcher = ref;
    }
    static_cast<Watcher*>(g_watcher.Get())->Add(std::move(waiting));
}

std::vector<ZQCopyUsers::Open> ZQCopyUsers::StillOpen()
{
    std::lock_guard<std::mutex> hold(g_watcherLock);
    if (!g_watcher)
        return {};
    return static_cast<Watcher*>(g_watcher.Get())->Describe();
}

void ZQCopyUsers::Finish()
{
    ZQWorkThreadRef finishing;
    {
        std::lock_guard<std::mutex> hold(g_watcherLock);
        // With g_watcher moved out, a Hold made during the wait below starts a new watcher.
        finishing = std::move(g_watcher);
    }
    if (!finishing)
        return;
    std::vector<Waiting> left = static_cast<Watcher*>(finishing.Get())->Finish();
    for (Waiting& waiting : left) {
        try {
            // Ended programs are dropped first, so OutlivedBy gets the keys of programs still
            // running only; when none is left, the holder gets ProgramsEnded instead.
            if (DropEnded(waiting)) {
                waiting.holder->ProgramsEnded();
                continue;
            }
            std::vector<std::string> keys;
            for (const Program& program : waiting.programs) {
                keys.push_back(program.key);
                plat::CloseHandle(program.handle);
            }
            waiting.programs.clear();
            waiting.holder->OutlivedBy(keys);
        } catch (...) {
            // The next holder is still told.
        }
    }
}
