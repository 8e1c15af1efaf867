/*
 * Forwards UI notifications to add-in events on a thread of its own. Notify* calls from other
 * threads record their data under m_lock and set an auto-reset event. Keys, enter keys and
 * directory changes queue up; window size keeps only its latest value. Run waits on all the
 * events, and Serve turns each signalled one into ZQAddinEvents calls, draining its whole queue. A
 * pending exit is still fired when the stop wins the wait.
 */
#include "workers/ZQNotifyAddin.h"

#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "workers/ZQAddinEvents.h"

ZQNotifyAddin::ZQNotifyAddin(std::shared_ptr<ZQAddinEvents> events)
    : ZQWorkThread("notify addin"), m_events(std::move(events))
{
    // Stop is manual-reset, so it stays signalled for every later wait until Start resets it. The
    // others are auto-reset, so one wake may stand for several queued entries.
    m_handles[kStop] = plat::CreateEvent(plat::TRUE, plat::FALSE);
    for (int index = kIdle; index < kCount; ++index)
        m_handles[index] = plat::CreateEvent(plat::FALSE, plat::FALSE);
}

ZQNotifyAddin::~ZQNotifyAddin()
{
    for (plat::HANDLE handle : m_handles) {
        // A handle whose creation failed is null and is skipped.
        if (handle != nullptr)
            plat::CloseHandle(handle);
    }
}

bool ZQNotifyAddin::NotifyIdle()
{
    // Idle is not queued: several idles before the thread serves fire OnIdle once.
    plat::SetEvent(m_handles[kIdle]);
    return true;
}

bool ZQNotifyAddin::NotifyKey(int shiftFlags, int virtualKey)
{
    std::lock_guard hold(m_lock);
    return Queue(m_keys, KeyEntry{shiftFlags, virtualKey}, kKey);
}

bool ZQNotifyAddin::NotifyWindowSize(int type)
{
    {
        std::lock_guard hold(m_lock);
        // Only the latest type is kept; two resizes before serving fire once, with the second
        // type.
        m_windowSizeType = type;
    }
    plat::SetEvent(m_handles[kWindowSize]);
    return true;
}

bool ZQNotifyAddin::NotifyEnterKey(int shiftFlags, const std::string& fullPath)
{
    std::lock_guard hold(m_lock);
    return Queue(m_enterKeys, EnterKeyEntry{shiftFlags, fullPath}, kEnterKey);
}

bool ZQNotifyAddin::NotifyDirectoryChanged(int pane, const std::string& directory)
{
    std::lock_guard hold(m_lock);
    // While suppressed, a change is refused with false and is not counted in m_dropped.
    if (m_suppression > 0)
        return false;
    return Queue(m_directories, DirectoryEntry{pane, directory}, kDirectory);
}

// Calls nest: each begin (end == false) needs one end, and the count never goes below zero.
// Returns the count after the change.
int ZQNotifyAddin::SuppressDirectoryNotify(bool end)
{
    std::lock_guard hold(m_lock);
    if (!end)
        ++m_suppression;
    else if (m_suppression > 0)
        --m_suppression;
    return m_suppression;
}

bool ZQNotifyAddin::NotifyExit()
{
    plat::SetEvent(m_handles[kExit]);
    return true;
}

bool ZQNotifyAddin::Start()
{
    {
        std::lock_guard hold(m_lock);
        m_suppression = 0;
    }
    // Cleared so that an earlier stop does not end the new run at once.
    plat::ResetEvent(m_handles[kStop]);
    return ZQWorkThread::Start();
}

bool ZQNotifyAddin::RequestStop()
{
    // Set before the base request so that a wait blocked in ServeNext wakes up.
    plat::SetEvent(m_handles[kStop]);
    return ZQWorkThread::RequestStop();
}

std::size_t ZQNotifyAddin::GetDroppedCount() const
{
    std::lock_guard hold(m_lock);
    return m_dropped;
}

int ZQNotifyAddin::GetSuppressionCount() const
{
    std::lock_guard hold(m_lock);
    return m_suppression;
}

bool ZQNotifyAddin::Run()
{
    // While false, the queues are capped at kHeldEntries, so entries sent before Run, or with no
    // event sink, cannot grow without bound.
    m_serving = m_events != nullptr;
    try {
        while (ServeNext(plat::INFINITE) == Turn::Served && !StopRequested()) {
        }
        // Also covers the loop ending through StopRequested, when the stop event was never seen.
        ServePendingExit();
    } catch (...) {
        // An add-in event that failed beyond the automation layer's own
        // handling ends the loop, as the thread's only way to fail.
    }
    m_serving = false;
    return true;
}

ZQNotifyAddin::Turn ZQNotifyAddin::ServeNext(plat::DWORD milliseconds)
{
    const plat::DWORD result = plat::WaitForMultipleObjects(kCount, m_handles.data(), plat::FALSE, milliseconds);
    if (result == plat::WAIT_TIMEOUT)
        return Turn::NothingYet;
    // A wait failure, or any result outside the handle range, ends the thread just as a stop does.
    if (result >= plat::WAIT_OBJECT_0 + kCount || result == plat::WAIT_OBJECT_0 + kStop) {
        ServePendingExit();
        return Turn::End;
    }
    Serve(static_cast<Index>(result - plat::WAIT_OBJECT_0));
    return Turn::Served;
}

void ZQNotifyAddin::Serve(Index index)
{
    // Without anyone to tell, the event is consumed and the queues wait.
    if (!m_events)
        return;
    switch (index) {
    case kIdle:
        m_events->ForceFire_OnIdle();
        break;
    case kKey:
        // Take locks once per entry, so the lock is not held while the add-in runs. Entries added
        // during firing are drained by the same loop.
        for (KeyEntry key; Take(m_keys, key);)
            m_events->ForceFire_OnKeyPressed(key.shiftFlags, key.virtualKey);
        break;
    case kWindowSize: {
        int type;
        {
            std::lock_guard hold(m_lock);
            type = m_windowSizeType;
        }
        m_events->ForceFire_OnWindowSizeChanged(type);
        break;
    }
    case kEnterKey:
        for (EnterKeyEntry enter; Take(m_enterKeys, enter);)
            m_events->ForceFire_OnEnterKeyPressed(enter.shiftFlags, enter.fullPath);
        break;
    case kDirectory:
        for (DirectoryEntry change; Take(m_directories, change);)
            m_events->ForceFire_OnDirectoryChanged(change.directory, change.pane);
        break;
    case kExit:
        m_events->ForceFire_OnZQExit();
        break;
    case kStop:
    // Unreachable here: ServeNext ends the loop on kStop instead of serving it.
    case kCount:
        break;
    }
}

void ZQNotifyAddin::ServePendingExit()
{
    // The main window's destruction notifies the exit just before it stops
    // the thread; the stop, served first, must not swallow it.
    if (plat::WaitForSingleObject(m_handles[kExit], 0) == plat::WAIT_OBJECT_0)
        Serve(kExit);
}

template <class Entry>
bool ZQNotifyAddin::Queue(std::deque<Entry>& queue, Entry entry, Index index)
{
    // Called with m_lock held. The cap applies only while not serving; a dropped entry sets no
    // event.
    if (!m_serving && queue.size() >= kHeldEntries) {
        ++m_dropped;
        return false;
    }
    queue.push_back(std::move(entry));
    // The event is set after the push, so a wake always finds the entry.
    plat::SetEvent(m_handles[index]);
    return true;
}

template <class Entry>
bool ZQNotifyAddin::Take(std::deque<Entry>& queue, Entry& entry)
{
    std::lock_guard hold(m_lock);
    if (queue.empty())
        return false;
    entry = std::move(queue.front());
    queue.pop_front();
    return true;
}
