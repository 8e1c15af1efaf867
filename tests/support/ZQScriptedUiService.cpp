/*
 * Stands in as the UI service for the object's life, answering dialogs from queues the test fills
 * and recording boxes, status texts, beeps and progress refreshes under one lock. The constructing
 * thread counts as the UI thread. Work that workers post, modal runs included, waits in m_posted
 * until that thread calls RunPosted or ProcessPendingEvents, so a test whose worker asks for a
 * modal without a queued result must drain the queue, or the worker stays blocked.
 */
#include "tests/support/ZQScriptedUiService.h"

#include "common/ZQWinConstants.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>

namespace {

// A worker's modal run, handed to the user-interface thread.
class ModalVisitor final : public ZQUiVisitor {
public:
    explicit ModalVisitor(const std::function<int()>& modal) : m_modal(modal) {}
    // A visitor dropped without being run, for example one still queued when the queue is
    // destroyed, settles its future with IDCANCEL so that the waiting worker is released.
    ~ModalVisitor() override
    {
        if (!m_ran)
            m_result.set_value(IDCANCEL);
    }
    std::future<int> Result() { return m_result.get_future(); }
    void Visit() override
    {
        m_ran = true;
        m_result.set_value(m_modal());
    }

private:
    // Refers to the caller's function, which stays alive because RunOnUIThread blocks on the
    // future until Visit or the destructor settles it.
    const std::function<int()>& m_modal;
    std::promise<int> m_result;
    bool m_ran = false;
};

} // namespace

ZQScriptedUiService::ZQScriptedUiService()
    : m_uiThread(std::this_thread::get_id()), m_previous(UiServiceHook().Install(this))
{
}

ZQScriptedUiService::~ZQScriptedUiService()
{
    UiServiceHook().Install(m_previous);
}

void ZQScriptedUiService::QueueAnswer(int id, unsigned int keys)
{
    std::lock_guard guard(m_lock);
    m_answers.push_back({id, keys});
}

void ZQScriptedUiService::QueueModalResult(int result)
{
    std::lock_guard guard(m_lock);
    m_modalResults.push_back(result);
}

void ZQScriptedUiService::SetMainWindowBlocked(bool blocked)
{
    std::lock_guard guard(m_lock);
    m_blocked = blocked;
}

void ZQScriptedUiService::SetAsyncKeys(unsigned int keys)
{
    std::lock_guard guard(m_lock);
    m_keys = keys;
}

std::vector<ZQScriptedUiService::ShownBox> ZQScriptedUiService::Boxes() const
{
    std::lock_guard guard(m_lock);
    return m_boxes;
}

std::vector<std::string> ZQScriptedUiService::StatusTexts() const
{
    std::lock_guard guard(m_lock);
    return m_statusTexts;
}

std::vector<unsigned int> ZQScriptedUiService::Beeps() const
{
    std::lock_guard guard(m_lock);
    return m_beeps;
}

int ZQScriptedUiService::ProgressRefreshes() const
{
    std::lock_guard guard(m_lock);
    return m_progressRefreshes;
}

int ZQScriptedUiService::PendingEventCalls() const
{
    std::lock_guard guard(m_lock);
    return m_pendingEventCalls;
}

int ZQScriptedUiService::PostedCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_posted.size());
}

bool ZQScriptedUiService::OnUiThread() const
{
    return std::this_thread::get_id() == m_uiThread;
}

int ZQScriptedUiService::RunPosted()
{
    if (!OnUiThread()) {
        std::fputs("ZQScriptedUiService::RunPosted called off the user-interface thread\n", stderr);
        std::abort();
    }
    int ran = 0;
    for (;;) {
        // Each visitor is taken under the lock and run outside it, so a visitor may post more work
        // or call the service's other methods. Work posted meanwhile runs in the same call, and
        // the count of all visitors run is returned.
        std::unique_ptr<ZQUiVisitor> next;
        {
            std::lock_guard guard(m_lock);
            if (m_posted.empty())
                return ran;
            next = std::move(m_posted.front());
            m_posted.pop_front();
        }
        next->Visit();
        ++ran;
    }
}

ZQUiService::BoxAnswer ZQScriptedUiService::MessageBox(const std::string& text, const std::string& caption,
                                                       unsigned int type)
{
    std::lock_guard guard(m_lock);
    m_boxes.push_back({text, caption, type});
    // Each box takes the next queued answer in order; with none left it gets IDCANCEL and no keys.
    if (m_answers.empty())
        return {IDCANCEL, 0};
    BoxAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ZQScriptedUiService::RunOnUIThread(const std::function<int()>& modal)
{
    {
        std::lock_guard guard(m_lock);
        // A queued result is returned without running modal at all.
        if (!m_modalResults.empty()) {
            int result = m_modalResults.front();
            m_modalResults.pop_front();
            return result;
        }
    }
    // On the UI thread the modal runs directly, since posting it and then waiting would never
    // return.
    if (OnUiThread())
        return modal();
    auto visitor = std::make_unique<ModalVisitor>(modal);
    std::future<int> result = visitor->Result();
    Post(std::move(visitor));
    return result.get();
}

bool ZQScriptedUiService::Post(std::unique_ptr<ZQUiVisitor> visitor)
{
    std::lock_guard guard(m_lock);
    m_posted.push_back(std::move(visitor));
    return true;
}

void ZQScriptedUiService::SetProgressHook(std::function<void()> hook)
{
    std::lock_guard guard(m_lock);
    m_progressHook = std::move(hook);
}

void ZQScriptedUiService::RefreshCommandProgress()
{
    std::function<void()> hook;
    {
        std::lock_guard guard(m_lock);
        ++m_progressRefreshes;
        // The hook is copied and then called after the lock is released, so it may call back into
        // the service without deadlocking.
        hook = m_progressHook;
    }
    if (hook)
        hook();
}

void ZQScriptedUiService::Beep(unsigned int type)
{
    std::lock_guard guard(m_lock);
    m_beeps.push_back(type);
}

void ZQScriptedUiService::SetStatusText(const std::string& text)
{
    std::lock_guard guard(m_lock);
    m_statusTexts.push_back(text);
}

bool ZQScriptedUiService::IsMainWindowBlocked()
{
    std::lock_guard guard(m_lock);
    return m_blocked;
}

unsigned int ZQScriptedUiService::GetAsyncKeys()
{
    std::lock_guard guard(m_lock);
    return m_keys;
}

void ZQScriptedUiService::ProcessPendingEvents()
{
    {
        std::lock_guard guard(m_lock);
        ++m_pendingEventCalls;
    }
    // Off the UI thread the call is only counted.
    if (OnUiThread())
        RunPosted();
}
