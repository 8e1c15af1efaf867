/*
 * Filters events application-wide but lets each one through: only widgets whose top-level window
 * is the frame are looked at, and the services object and the add-in notifier are fetched per
 * event, so either may be absent and is then skipped.
 */
#include "app/ZQAddinInputFilter.h"

#include "app/core/ZQAppServices.h"
#include "ui/framework/ZQKeyMap.h"
#include "workers/ZQNotifyAddin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

ZQAddinInputFilter::ZQAddinInputFilter(QWidget& frame) : m_frame(frame)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ZQAddinInputFilter::~ZQAddinInputFilter()
{
    // The application may already be gone when the filter is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

int ZQAddinInputFilter::ShiftFlags(Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Shift gives 2 | 1 = 3.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int ZQAddinInputFilter::SizeType(Qt::WindowStates states)
{
    // Minimised wins when both minimised and maximised are set.
    if (states & Qt::WindowMinimized)
        return 1;
    return states & Qt::WindowMaximized ? 2 : 0;
}

bool ZQAddinInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !InFrame(*widget))
        return false;
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key a child ignores goes on to its parent and passes the filter again; checking the
        // first receiver reports each press once.
        if (IsFirstReceiver(*widget))
            OnKeyPress(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::KeyRelease:
        if (services && !static_cast<const QKeyEvent*>(event)->isAutoRepeat())
            services->SetInputHappened();
        break;
    case QEvent::MouseButtonRelease:
        // Releases of any button other than left or right do not count as input.
        if (services && static_cast<const QMouseEvent*>(event)->button() & (Qt::LeftButton | Qt::RightButton))
            services->SetInputHappened();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (widget == &m_frame)
            if (ZQNotifyAddin* notifier = ZQAppServices::ExistingAddinNotifier())
                notifier->NotifyWindowSize(SizeType(m_frame.windowState()));
        break;
    default:
        break;
    }
    return false;
}

bool ZQAddinInputFilter::IsFirstReceiver(const QWidget& receiver) const
{
    const QWidget* focus = QApplication::focusWidget();
    return &receiver == (focus ? focus : &m_frame);
}

bool ZQAddinInputFilter::InFrame(const QWidget& widget) const
{
    return widget.window() == &m_frame;
}

void ZQAddinInputFilter::OnKeyPress(const QKeyEvent& key)
{
    if (key.isAutoRepeat())
        return;
    const int virtualKey = ZQKeyMap::FromEvent(key).vk;
    ZQNotifyAddin* notifier = ZQAppServices::ExistingAddinNotifier();
    // Keys the key map gives no virtual key (0) for are not reported.
    if (notifier && virtualKey != 0)
        notifier->NotifyKey(ShiftFlags(key.modifiers()), virtualKey);
}
