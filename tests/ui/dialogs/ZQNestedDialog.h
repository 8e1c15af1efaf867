#pragma once
// Answers a dialog that another dialog opens from inside its own modal
// run: the action runs once a modal window built from template `id` is up.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `act` on the modal window named "dialog<id>" once it shows.
inline void WhenDialogShows(int id, std::function<void(QWidget&)> act)
{
    QTimer::singleShot(0, [id, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->objectName() != QStringLiteral("dialog%1").arg(id)) {
            WhenDialogShows(id, act);
            return;
        }
        act(*modal);
    });
}

/// The control `id` of a window built from a template, as a `Widget`.
template <class Widget>
Widget* Child(QWidget& window, int id)
{
    return window.findChild<Widget*>(QStringLiteral("id%1").arg(id));
}
