#pragma once
// The user-interface service on Qt, and the one door of other threads into
// the main window. Made and destroyed on the user-interface thread after
// the Qt application, installed through UiServiceHook while the program runs.
//
// Called on the user-interface thread every request acts at once. Called
// from a worker, a message box or dialog first waits (100 ms sleeps) while
// the main window is blocked by a modal dialog, then goes to the
// user-interface thread and blocks the worker until it is answered; status
// texts, beeps and visitors are posted. Whatever a worker asks while there
// is no main window is dropped: boxes and dialogs answer IDCANCEL without
// showing, posted visitors are deleted without running. Requests still
// waiting when the main window goes are answered the same way, so a worker
// never waits for a window that is not there.

#include "common/ZQUiService.h"
#include "ui/framework/ZQFrameMessages.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QMainWindow;
class QWidget;
class ZQSyncCall;

class ZQQtUiService final : public QObject, public ZQUiService {
public:
    ZQQtUiService();
    ~ZQQtUiService() override;

    /// The service made last and not yet destroyed; null when none. Any
    /// thread.
    static ZQQtUiService* Instance();

    /// The window that owns boxes, shows status texts and receives the
    /// frame's messages; null for none. User-interface thread.
    void SetMainWindow(QMainWindow* window);
    QMainWindow* GetMainWindow() const;

    /// Hands `event` to the main window on the user-interface thread. The
    /// event is deleted after delivery, or undelivered when the main window
    /// has gone by then. False (the event deleted) when there is no main
    /// window now. Any thread.
    bool PostToMainWindow(std::unique_ptr<QEvent> event);

    /// Delivers `event` to the main window and returns once the window has
    /// handled it; the caller keeps the event. False when there was no main
    /// window to handle it. Any thread; does not wait for a modal dialog.
    bool SendToMainWindow(QEvent& event);

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, unsigned int type) override;
    int RunOnUIThread(const std::function<int()>& modal) override;
    bool Post(std::unique_ptr<ZQUiVisitor> visitor) override;
    void RefreshCommandProgress() override;
    void Beep(unsigned int type) override;
    void SetStatusText(const std::string& text) override;
    bool IsMainWindowBlocked() override;
    unsigned int GetAsyncKeys() override;
    /// The modifier keys (MK_SHIFT, MK_CONTROL, MK_ALT) held now, asked of
    /// the window system: seen also while another program's window has
    /// the keyboard, which GetAsyncKeys, answering as of our own last input
    /// event, does not see. User-interface thread.
    static unsigned int LiveModifierKeys();
    void ProcessPendingEvents() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnUiThread() const;
    /// `closed` has been hidden: when it was a modal dialog holding the
    /// keyboard, the window under it takes the keyboard.
    void HandKeyboardBack(const QWidget& closed);
    void WaitWhileBlocked();
    /// Runs `call` on the user-interface thread while there is a main
    /// window and blocks until it has run; false when it did not run.
    bool CallFromWorker(ZQFrameMessage message, std::function<void()> call);
    void AbandonPendingCalls();
    void Later(std::function<void()> call);

    QPointer<QMainWindow> m_window;
    std::atomic<bool> m_blocked{false};
    std::atomic<unsigned int> m_keys{0};
    std::atomic<bool> m_progressPending{false};

    // What workers may see of the main window, and their requests waiting
    // for the user-interface thread.
    mutable std::mutex m_lock;
    bool m_hasWindow = false;
    std::vector<std::weak_ptr<ZQSyncCall>> m_pending;
};
