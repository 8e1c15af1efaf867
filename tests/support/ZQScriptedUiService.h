#pragma once
// A ZQUiService for tests: boxes take their answers from a queue and are
// recorded, modal runs take queued results (or run the callable in place),
// posted work waits until the test runs it. Installs itself for its lifetime
// and puts back what was installed before. Thread-safe.
//
// The thread that constructs it plays the user-interface thread: as in the
// running program, posted work runs only there, so a worker that pumps while
// it waits (ZQWorkThread::StopAndWaitPumping) never runs a visitor itself.

#include "common/ZQUiService.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ZQScriptedUiService final : public ZQUiService {
public:
    struct ShownBox {
        std::string text;
        std::string caption;
        unsigned int type = 0;
    };

    ZQScriptedUiService();
    ~ZQScriptedUiService() override;
    ZQScriptedUiService(const ZQScriptedUiService&) = delete;
    ZQScriptedUiService& operator=(const ZQScriptedUiService&) = delete;

    /// The next box gets this answer; with the queue empty a box answers
    /// IDCANCEL with no keys.
    void QueueAnswer(int id, unsigned int keys = 0);
    /// The next RunOnUIThread returns `result` without running its callable;
    /// with the queue empty the callable runs on the user-interface thread:
    /// at once when called there, else when that thread next runs the posted
    /// work, while the caller waits (as a worker's dialog waits in the
    /// running program).
    void QueueModalResult(int result);
    void SetMainWindowBlocked(bool blocked);
    /// Runs `hook` (outside the service's lock) at every progress refresh,
    /// on the thread that asked for it: a test can act in the middle of a
    /// command, at a point the command reports.
    void SetProgressHook(std::function<void()> hook);
    void SetAsyncKeys(unsigned int keys);

    std::vector<ShownBox> Boxes() const;
    std::vector<std::string> StatusTexts() const;
    std::vector<unsigned int> Beeps() const;
    int ProgressRefreshes() const;
    /// ProcessPendingEvents counts its calls and, on the user-interface
    /// thread only, runs the posted work, as that thread would while it pumps.
    int PendingEventCalls() const;
    int PostedCount() const;

    /// Runs the posted work in order of posting (also what it posts
    /// meanwhile) and returns how many ran. Only the user-interface thread
    /// may call it; anywhere else it is a fault of the test and aborts.
    int RunPosted();

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, unsigned int type) override;
    int RunOnUIThread(const std::function<int()>& modal) override;
    bool Post(std::unique_ptr<ZQUiVisitor> visitor) override;
    void RefreshCommandProgress() override;
    void Beep(unsigned int type) override;
    void SetStatusText(const std::string& text) override;
    bool IsMainWindowBlocked() override;
    unsigned int GetAsyncKeys() override;
    void ProcessPendingEvents() override;

private:
    bool OnUiThread() const;

    mutable std::mutex m_lock;
    const std::thread::id m_uiThread;
    ZQUiService* m_previous = nullptr;
    std::deque<BoxAnswer> m_answers;
    std::deque<int> m_modalResults;
    std::deque<std::unique_ptr<ZQUiVisitor>> m_posted;
    std::vector<ShownBox> m_boxes;
    std::vector<std::string> m_statusTexts;
    std::vector<unsigned int> m_beeps;
    std::function<void()> m_progressHook;
    bool m_blocked = false;
    unsigned int m_keys = 0;
    int m_progressRefreshes = 0;
    int m_pendingEventCalls = 0;
};
