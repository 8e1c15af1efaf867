#include "vexset/ZQDialogOwner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace {

/// The caller's window id is an X window's; only there can it be taken.
bool HasForeignWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

ZQDialogOwner::ZQDialogOwner(WId owner)
{
    if (owner == 0 || !HasForeignWindows())
        return;
    m_owner.reset(QWindow::fromWinId(owner));
    if (m_owner)
        QCoreApplication::instance()->installEventFilter(this);
}

ZQDialogOwner::~ZQDialogOwner()
{
    if (!m_owner)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    // Windows still shown must not point at a window that is going.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->transientParent() == m_owner.get())
            window->setTransientParent(nullptr);
}

bool ZQDialogOwner::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped, which is when the
    // hint is written.
    if (event->type() != QEvent::Show)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWindow* window = widget && widget->isWindow() ? widget->windowHandle() : nullptr;
    if (window && window != m_owner.get() && !window->transientParent())
        window->setTransientParent(m_owner.get());
    return false;
}
