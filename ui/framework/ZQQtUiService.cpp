#include "ui/framework/ZQQtUiService.h"

#include "common/ZQWinConstants.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/framework/ZQCommandEvent.h"
#include "ui/framework/ZQFrameMessages.h"
#include "ui/framework/ZQMessageBox.h"
#include "ui/framework/ZQThreadHandOver.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <thread>

// A worker's request waiting for the user-interface thread. It runs there
// at most once; if it is abandoned first (no main window, the window gone,
// the event never delivered) it never runs, and the worker is let go in
// every case.
class ZQSyncCall {
public:
    explicit ZQSyncCall(std::function<void()> call) : m_call(std::move(call)) {}

    /// User-interface thread: runs the call unless it was abandoned.
    void Run()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_state != State::Waiting)
                return;
            m_state = State::Running;
        }
        try {
            m_call();
        } catch (...) {
            // The worker gets the answer it started with (IDCANCEL); the
            // failure must not reach the event loop.
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_state = State::Done;
        m_ran = true;
        m_done.notify_all();
    }

    /// Lets the worker go without running the call; nothing once it runs.
    void Abandon()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_state != State::Waiting)
            return;
        m_state = State::Done;
        m_done.notify_all();
    }

    /// Worker: waits until the call has run or was abandoned; true when it ran.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_state == State::Done; });
        return m_ran;
    }

private:
    enum class State { Waiting, Running, Done };

    std::function<void()> m_call;
    std::mutex m_lock;
    std::condition_variable m_done;
    State m_state = State::Waiting;
    bool m_ran = false;
};

namespace {

std::atomic<ZQQtUiService*> g_instance{nullptr};

void PostEvent(QObject* receiver, QEvent* event)
{
    HandOverEvent(event);
    QCoreApplication::postEvent(receiver, event);
}

QEvent::Type PrivateEventType()
{
    return static_cast<QEvent::Type>(QEvent::registerEventType());
}

const QEvent::Type kVisitorEvent = PrivateEventType();
const QEvent::Type kForwardEvent = PrivateEventType();
const QEvent::Type kProgressEvent = PrivateEventType();
const QEvent::Type kCallEvent = PrivateEventType();

// A synchronous request; an event that is deleted undelivered (its
// receiver gone) lets its worker go.
class SyncCallEvent final : public QEvent {
public:
    SyncCallEvent(ZQFrameMessage message, std::shared_ptr<ZQSyncCall> call)
        : QEvent(FrameEventType(message)), m_call(std::move(call))
    {
    }
    ~SyncCallEvent() override { m_call->Abandon(); }
    ZQSyncCall& Call() { return *m_call; }

private:
    std::shared_ptr<ZQSyncCall> m_call;
};

bool IsSyncCall(QEvent::Type type)
{
    return type == FrameEventType(WM_THREAD_MESSAGEBOX) || type == FrameEventType(WM_THREAD_DOMODAL) ||
           type == FrameEventType(WM_VISIT_MAINFRAME);
}

// Owns the visitor until it has run, so a post that never runs is deleted
// all the same.
class VisitorEvent final : public QEvent {
public:
    explicit VisitorEvent(std::unique_ptr<ZQUiVisitor> visitor) : QEvent(kVisitorEvent), m_visitor(std::move(visitor)) {}
    void Visit() { m_visitor->Visit(); }

private:
    std::unique_ptr<ZQUiVisitor> m_visitor;
};

// A call for the user-interface thread that nobody waits for.
class CallEvent final : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), m_call(std::move(call)) {}
    void Run() { m_call(); }

private:
    std::function<void()> m_call;
};

// An event for the main window, handed over on the user-interface thread
// to whatever main window there is then.
class ForwardEvent final : public QEvent {
public:
    explicit ForwardEvent(std::unique_ptr<QEvent> inner) : QEvent(kForwardEvent), m_inner(std::move(inner)) {}
    QEvent& Inner() { return *m_inner; }

private:
    std::unique_ptr<QEvent> m_inner;
};

unsigned int KeysOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    unsigned int keys = 0;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    return keys;
}

}  // namespace

ZQQtUiService::ZQQtUiService()
{
    RegisterFrameEventTypes();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    g_instance = this;
}

ZQQtUiService::~ZQQtUiService()
{
    ZQQtUiService* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
    SetMainWindow(nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

ZQQtUiService* ZQQtUiService::Instance()
{
    return g_instance;
}

void ZQQtUiService::SetMainWindow(QMainWindow* window)
{
    m_window = window;
    m_blocked = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hasWindow = window != nullptr;
    }
    if (!window)
        AbandonPendingCalls();
}

QMainWindow* ZQQtUiService::GetMainWindow() const
{
    return m_window;
}

bool ZQQtUiService::PostToMainWindow(std::unique_ptr<QEvent> event)
{
    if (!event)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_hasWindow)
            return false;
    }
    PostEvent(this, new ForwardEvent(std::move(event)));
    return true;
}

bool ZQQtUiService::SendToMainWindow(QEvent& event)
{
    if (!OnUiThread())
        return CallFromWorker(WM_VISIT_MAINFRAME, [this, &event] { QCoreApplication::sendEvent(m_window, &event); });
    if (!m_window)
        return false;
    QCoreApplication::sendEvent(m_window, &event);
    return true;
}

ZQUiService::BoxAnswer ZQQtUiService::MessageBox(const std::string& text, const std::string& caption, unsigned int type)
{
    // A box over a modal dialog belongs to the dialog, so that it comes up
    // in front of it.
    auto show = [&] {
        QWidget* owner = QApplication::activeModalWidget();
        return ZQMessageBox::Show(owner ? owner : m_window.data(), text, caption, type);
    };
    if (OnUiThread())
        return show();
    WaitWhileBlocked();
    BoxAnswer answer{IDCANCEL, 0};
    CallFromWorker(WM_THREAD_MESSAGEBOX, [&] { answer = show(); });
    return answer;
}

int ZQQtUiService::RunOnUIThread(const std::function<int()>& modal)
{
    if (OnUiThread())
        return modal();
    WaitWhileBlocked();
    int result = IDCANCEL;
    CallFromWorker(WM_THREAD_DOMODAL, [&] { result = modal(); });
    return result;
}

bool ZQQtUiService::Post(std::unique_ptr<ZQUiVisitor> visitor)
{
    if (!visitor)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_hasWindow)
            return false;
    }
    PostEvent(this, new VisitorEvent(std::move(visitor)));
    return true;
}

void ZQQtUiService::RefreshCommandProgress()
{
    if (OnUiThread()) {
        if (m_window) {
            ZQCommandEvent refresh(kCmdThreadProgress);
            QCoreApplication::sendEvent(m_window, &refresh);
        }
        return;
    }
    // Posted, not sent: a worker must never wait for a redraw (the
    // user-interface thread may be waiting for that worker to end), and
    // refreshes that pile up meanwhile are one redraw.
    if (m_progressPending.exchange(true))
        return;
    PostEvent(this, new QEvent(kProgressEvent));
}

void ZQQtUiService::Beep(unsigned int)
{
    Later([] { QApplication::beep(); });
}

void ZQQtUiService::SetStatusText(const std::string& text)
{
    Later([this, text] {
        if (m_window)
            m_window->statusBar()->showMessage(QString::fromStdString(text));
    });
}

bool ZQQtUiService::IsMainWindowBlocked()
{
    return m_blocked;
}

unsigned int ZQQtUiService::GetAsyncKeys()
{
    // On this thread the keys as of the input event being handled, like the
    // buttons: Shift+Enter released before its event is handled (a busy
    // moment, or a quick hand) must still edit rather than view.
    if (OnUiThread())
        return KeysOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
    return m_keys;
}

unsigned int ZQQtUiService::LiveModifierKeys()
{
    return KeysOf(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton);
}

void ZQQtUiService::ProcessPendingEvents()
{
    if (OnUiThread())
        QCoreApplication::processEvents();
}

bool ZQQtUiService::event(QEvent* event)
{
    TakeOverEvent(event);
    const QEvent::Type type = event->type();
    if (IsSyncCall(type)) {
        auto& call = static_cast<SyncCallEvent*>(event)->Call();
        if (m_window)
            call.Run();
        else
            call.Abandon();
        return true;
    }
    if (type == kVisitorEvent) {
        try {
            if (m_window)
                static_cast<VisitorEvent*>(event)->Visit();
        } catch (...) {
            // A visitor's failure must not reach the event loop; the
            // posting worker has moved on and cannot be told.
        }
        return true;
    }
    if (type == kForwardEvent) {
        if (m_window)
            QCoreApplication::sendEvent(m_window, &static_cast<ForwardEvent*>(event)->Inner());
        return true;
    }
    if (type == kProgressEvent) {
        m_progressPending = false;
        RefreshCommandProgress();
        return true;
    }
    if (type == kCallEvent) {
        try {
            static_cast<CallEvent*>(event)->Run();
        } catch (...) {
            // As for a visitor: the caller has moved on.
        }
        return true;
    }
    return QObject::event(event);
}

bool ZQQtUiService::eventFilter(QObject* watched, QEvent* event)
{
    TakeOverEvent(event);
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        if (watched == m_window)
            m_blocked = event->type() == QEvent::WindowBlocked;
        break;
    case QEvent::Hide:
        if (watched->isWidgetType())
            HandKeyboardBack(*static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // Workers cannot ask the window system; they get the state that
        // the last input left.
        auto* input = static_cast<QInputEvent*>(event);
        Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            buttons = static_cast<QMouseEvent*>(event)->buttons();
        m_keys = KeysOf(input->modifiers(), buttons);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ZQQtUiService::HandKeyboardBack(const QWidget& closed)
{
    // A window manager gives the keyboard back to the window under a
    // dialog that closed; without one the keyboard would go nowhere, and
    // the main window would not answer a key until clicked. Only when the
    // dialog had it: a dialog that ends while the user works in another
    // program takes nothing from that program.
    if (!closed.isWindow() || !closed.isModal() || !m_window || !m_window->isVisible()
        || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    QWidget* under = QApplication::activeModalWidget();
    (under ? under : m_window.data())->activateWindow();
}

bool ZQQtUiService::OnUiThread() const
{
    return QThread::currentThread() == thread();
}

void ZQQtUiService::WaitWhileBlocked()
{
    // Not atomic with the request that follows: a dialog may open in
    // between, and the request then comes up over it.
    while (IsMainWindowBlocked())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool ZQQtUiService::CallFromWorker(ZQFrameMessage message, std::function<void()> call)
{
    auto pending = std::make_shared<ZQSyncCall>(std::move(call));
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_hasWindow)
            return false;
        std::erase_if(m_pending, [](const std::weak_ptr<ZQSyncCall>& waiting) { return waiting.expired(); });
        m_pending.push_back(pending);
    }
    PostEvent(this, new SyncCallEvent(message, pending));
    return pending->Wait();
}

void ZQQtUiService::AbandonPendingCalls()
{
    std::vector<std::weak_ptr<ZQSyncCall>> pending;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pending.swap(m_pending);
    }
    for (const std::weak_ptr<ZQSyncCall>& waiting : pending)
        if (std::shared_ptr<ZQSyncCall> call = waiting.lock())
            call->Abandon();
}

void ZQQtUiService::Later(std::function<void()> call)
{
    if (OnUiThread())
        call();
    else
        PostEvent(this, new CallEvent(std::move(call)));
}
