#pragma once
// The user-interface service on Qt. Made and destroyed on the
// user-interface thread, installed with SetUiService while the program
// runs. Called on that thread it acts at once; called from a worker it
// waits while the main window is blocked by a modal dialog, then hands the
// call to the user-interface thread and blocks until it is answered (boxes,
// dialogs), or posts it (visitors, status texts, beeps). A posted visitor
// is owned by its event, so it is deleted also when it never runs.

#include "common/ZQUiService.h"

#include <QObject>
#include <QPointer>

#include <atomic>

class QMainWindow;

class ZQQtUiService final : public QObject, public ZQUiService {
public:
    ZQQtUiService();
    ~ZQQtUiService() override;

    /// The window that owns boxes and shows status texts; null for none.
    void SetMainWindow(QMainWindow* window);

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, unsigned int type) override;
    int RunOnUIThread(const std::function<int()>& modal) override;
    bool Post(std::unique_ptr<ZQUiVisitor> visitor) override;
    void RefreshCommandProgress() override;
    void Beep(unsigned int type) override;
    void SetStatusText(const std::string& text) override;
    bool IsMainWindowBlocked() override;
    unsigned int GetAsyncKeys() override;
    void ProcessPendingEvents() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnUiThread() const;
    /// Runs `call` on the user-interface thread and waits for it; false
    /// when there is no application to run it.
    bool CallOnUiThread(const std::function<void()>& call);
    void Later(std::function<void()> call);
    BoxAnswer ShowBox(const std::string& text, const std::string& caption, unsigned int type);

    QPointer<QMainWindow> m_window;
    std::atomic<bool> m_blocked{false};
    std::atomic<unsigned int> m_keys{0};
};
