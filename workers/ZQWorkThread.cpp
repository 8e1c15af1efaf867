#include "workers/ZQWorkThread.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"

#include <condition_variable>
#include <thread>
#include <utility>

namespace {

// How long a pumping wait sleeps before it serves the user-interface
// thread's queue again.
constexpr std::chrono::milliseconds kPumpSlice{10};

// The framework's own message box carries the application's title.
constexpr const char* kAppTitle = "zqy";

void ReportException(const std::string& threadName)
{
    try {
        ZQUi().MessageBox("some exception occured in:" + threadName, kAppTitle, MB_OK);
    } catch (...) {
        // Nobody left to tell; the thread still ends in order.
    }
}

}  // namespace

// Signalled once the thread procedure has finished with the object: until
// then the thread counts as running, so that whoever waited for it may
// rely on the thread holding no reference any more.
class ZQWorkThread::Completion {
public:
    void Signal()
    {
        {
            std::lock_guard guard(m_lock);
            m_ended = true;
        }
        m_changed.notify_all();
    }

    bool Ended()
    {
        std::lock_guard guard(m_lock);
        return m_ended;
    }

    /// True once signalled; false when `timeout` passed first.
    bool Wait(std::optional<std::chrono::milliseconds> timeout)
    {
        std::unique_lock lock(m_lock);
        if (!timeout) {
            m_changed.wait(lock, [this] { return m_ended; });
            return true;
        }
        return m_changed.wait_for(lock, *timeout, [this] { return m_ended; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_ended = false;
};

ZQWorkThread::ZQWorkThread(std::string name) : m_priority(THREAD_PRIORITY_NORMAL), m_name(std::move(name))
{
    m_self.Reset(this);
}

ZQWorkThread::~ZQWorkThread()
{
    // Deleted directly while only its own reference holds it (never
    // started): that reference must not delete it a second time.
    m_self.Abandon(this);
}

void ZQWorkThread::SetPriority(int priority)
{
    m_priority = priority;
}

void ZQWorkThread::SetName(const std::string& name)
{
    std::lock_guard guard(m_lock);
    m_name = name;
}

bool ZQWorkThread::Start()
{
    auto completion = std::make_shared<Completion>();
    m_stop = false;
    {
        // Running from here, so that a StopAndWait right after Start waits.
        std::lock_guard guard(m_lock);
        m_completion = completion;
    }
    try {
        std::thread(&ZQWorkThread::ThreadProc, this, m_self, completion).detach();
    } catch (...) {
        std::lock_guard guard(m_lock);
        m_completion.reset();
        return false;
    }
    return true;
}

bool ZQWorkThread::RequestStop()
{
    m_stop = true;
    return true;
}

bool ZQWorkThread::IsRunning()
{
    std::shared_ptr<Completion> completion = CurrentCompletion();
    return completion && !completion->Ended();
}

bool ZQWorkThread::StopAndWait(std::optional<std::chrono::milliseconds> timeout)
{
    std::shared_ptr<Completion> completion = CurrentCompletion();
    if (!completion || completion->Ended())
        return true;
    RequestStop();
    return completion->Wait(timeout);
}

bool ZQWorkThread::StopAndWaitPumping()
{
    std::shared_ptr<Completion> completion = CurrentCompletion();
    if (!completion || completion->Ended())
        return true;
    RequestStop();
    do {
        ZQUi().ProcessPendingEvents();
    } while (!completion->Wait(kPumpSlice));
    return true;
}

std::string ZQWorkThread::GetName()
{
    std::lock_guard guard(m_lock);
    return m_name;
}

bool ZQWorkThread::StopRequested()
{
    return m_stop;
}

void ZQWorkThread::ThreadProc(ZQWorkThread* self, ZQWorkThreadRef keepAlive, std::shared_ptr<Completion> completion)
{
    // Nothing here is expected to throw; a thread procedure still lets
    // nothing escape, and signals its end in every case.
    try {
        self->RunCatching();
        self->m_self.Reset();
        // When nobody else holds the object, this deletes it.
        keepAlive.Reset();
    } catch (...) {
    }
    try {
        completion->Signal();
    } catch (...) {
    }
}

void ZQWorkThread::RunCatching()
{
    try {
        Run();
    } catch (...) {
        ReportException(GetName());
    }
}

std::shared_ptr<ZQWorkThread::Completion> ZQWorkThread::CurrentCompletion()
{
    std::lock_guard guard(m_lock);
    return m_completion;
}
