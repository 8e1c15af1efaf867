/*
 * Carries out the user-interface service on Qt. Boxes, modal work and status text asked for from
 * any thread run on the thread that owns this object. On that thread they run at once. A worker's
 * modal call first waits while the main window is blocked, then blocks on a queued invocation,
 * while fire-and-forget work is only queued. An application-wide event filter keeps the shared
 * state that workers read: whether the main window is blocked, and the keys left by the last
 * input. Posted visitors travel as a custom event that owns them and runs in event().
 */
#include "app/ZQQtUiService.h"

#include "common/ZQWinConstants.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Registered once at static start-up. event() compares against it to separate visitor events from
// all others.
const QEvent::Type kVisitorEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Owns the visitor until it has run, so a post that never runs (its
// receiver gone first) still deletes it.
class ZQVisitorEvent final : public QEvent {
public:
    explicit ZQVisitorEvent(std::unique_ptr<ZQUiVisitor> visitor) : QEvent(kVisitorEvent), m_visitor(std::move(visitor)) {}
    void Visit() { m_visitor->Visit(); }

private:
    std::unique_ptr<ZQUiVisitor> m_visitor;
};

// One MK_ bit for each flag. For example, Shift held with the left button gives MK_SHIFT |
// MK_LBUTTON.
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

struct BoxButton {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The order of the list is the order the buttons are added, and the default-button index counts in
// that order. Any type outside the five listed gives a lone OK.
std::vector<BoxButton> ButtonsOf(unsigned int type)
{
    const BoxButton ok{IDOK, "OK", QMessageBox::AcceptRole};
    const BoxButton cancel{IDCANCEL, "キャンセル", QMessageBox::RejectRole};
    const BoxButton yes{IDYES, "はい(&Y)", QMessageBox::YesRole};
    const BoxButton no{IDNO, "いいえ(&N)", QMessageBox::NoRole};
    const BoxButton abort{IDABORT, "中止(&A)", QMessageBox::RejectRole};
    const BoxButton retry{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole};
    const BoxButton ignore{IDIGNORE, "無視(&I)", QMessageBox::ActionRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(unsigned int type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// With the Win32 value 0x100 of MB_DEFBUTTON2, this gives index 1, the second button.
std::size_t DefaultButtonOf(unsigned int type)
{
    return (type & MB_DEFMASK) >> 8;
}

}  // namespace

// Filtering on the application sees every object's events. Without an application, m_keys never
// changes.
ZQQtUiService::ZQQtUiService()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ZQQtUiService::~ZQQtUiService()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

// A new window starts unblocked. Block events count only for the window set here.
void ZQQtUiService::SetMainWindow(QMainWindow* window)
{
    m_window = window;
    m_blocked = false;
}

ZQUiService::BoxAnswer ZQQtUiService::MessageBox(const std::string& text, const std::string& caption, unsigned int type)
{
    // Shown directly on this thread, because a blocking queued call to the caller's own thread
    // would deadlock.
    if (OnUiThread())
        return ShowBox(text, caption, type);
    // The worker polls every 100 ms while a modal window blocks the main window. If there is no
    // application to run the box, the answer stays IDCANCEL with no keys.
    while (IsMainWindowBlocked())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    BoxAnswer answer{IDCANCEL, 0};
    CallOnUiThread([&] { answer = ShowBox(text, caption, type); });
    return answer;
}

int ZQQtUiService::RunOnUIThread(const std::function<int()>& modal)
{
    if (OnUiThread())
        return modal();
    while (IsMainWindowBlocked())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int result = IDCANCEL;
    CallOnUiThread([&] { result = modal(); });
    return result;
}

// Qt deletes the event after delivery, or with this object if it is never delivered. Either way,
// the owned visitor goes with it.
bool ZQQtUiService::Post(std::unique_ptr<ZQUiVisitor> visitor)
{
    if (!visitor || !QCoreApplication::instance())
        return false;
    QCoreApplication::postEvent(this, new ZQVisitorEvent(std::move(visitor)));
    return true;
}

void ZQQtUiService::RefreshCommandProgress()
{
    // No command slots exist yet, so there is no progress to redraw.
}

void ZQQtUiService::Beep(unsigned int)
{
    Later([] { QApplication::beep(); });
}

void ZQQtUiService::SetStatusText(const std::string& text)
{
    // m_window is read when the call runs, not when it is queued.
    Later([this, text] {
        if (m_window)
            m_window->statusBar()->showMessage(QString::fromStdString(text));
    });
}

bool ZQQtUiService::IsMainWindowBlocked()
{
    return m_blocked;
}

// Only this thread queries the window system. Workers get the state the last key or mouse event
// left.
unsigned int ZQQtUiService::GetAsyncKeys()
{
    if (OnUiThread())
        return KeysOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
    return m_keys;
}

void ZQQtUiService::ProcessPendingEvents()
{
    if (OnUiThread())
        QCoreApplication::processEvents();
}

// Returning true marks the visitor event as handled. Qt then deletes it, and the visitor with it.
bool ZQQtUiService::event(QEvent* event)
{
    if (event->type() != kVisitorEvent)
        return QObject::event(event);
    try {
        static_cast<ZQVisitorEvent*>(event)->Visit();
    } catch (...) {
        // A visitor's failure must not reach the event loop; the posting
        // worker has moved on and cannot be told.
    }
    return true;
}

// The filter only observes: every event goes on to the base class, which does not stop it.
bool ZQQtUiService::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        if (watched == m_window)
            m_blocked = event->type() == QEvent::WindowBlocked;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // Workers cannot ask the window system; they get the state that
        // the last input left.
        auto* input = static_cast<QInputEvent*>(event);
        // A mouse press or release carries the button state after that event. Key events take the
        // application's current buttons.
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

bool ZQQtUiService::OnUiThread() const
{
    return QThread::currentThread() == thread();
}

// The worker waits until `call` has run. The result is false with no application or when the
// invocation fails.
bool ZQQtUiService::CallOnUiThread(const std::function<void()>& call)
{
    if (!QCoreApplication::instance())
        return false;
    return QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
}

// From a worker the call is queued and Later returns at once. With no application it is dropped.
void ZQQtUiService::Later(std::function<void()> call)
{
    if (OnUiThread())
        call();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

ZQUiService::BoxAnswer ZQQtUiService::ShowBox(const std::string& text, const std::string& caption, unsigned int type)
{
    // An empty caption becomes the program name. Plain text shows markup characters in names
    // exactly as typed.
    QMessageBox box(IconOf(type), QString::fromStdString(caption.empty() ? "zq/y" : caption),
                    QString::fromStdString(text), QMessageBox::NoButton, m_window);
    box.setTextFormat(Qt::PlainText);
    std::vector<BoxButton> buttons = ButtonsOf(type);
    std::vector<QPushButton*> made;
    for (const BoxButton& button : buttons)
        made.push_back(box.addButton(QString::fromUtf8(button.text), button.role));
    std::size_t fallback = DefaultButtonOf(type);
    // An index past the last button falls back to the first. For example, MB_DEFBUTTON3 on a
    // Yes/No box selects Yes.
    box.setDefaultButton(made[fallback < made.size() ? fallback : 0]);
    // Escape gives cancel where there is one and the only button of a
    // one-button box; in the other boxes Qt picks the No or Abort button.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].id == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(made[i]);
    box.exec();
    // The keys are read once the box has closed, without mouse buttons. The id stays IDCANCEL
    // unless a listed button is the clicked one.
    BoxAnswer answer{IDCANCEL, KeysOf(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton)};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == made[i])
            answer.id = buttons[i].id;
    return answer;
}
