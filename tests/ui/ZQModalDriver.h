#pragma once
// Answers the next modal window a command opens, from inside its modal
// loop: the action runs once the window shows; a dialog's control is
// reached by its id.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `act` on the next modal window once it shows.
inline void WhenModalShows(std::function<void(QWidget&)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            WhenModalShows(act);
            return;
        }
        act(*modal);
    });
}

/// The control `id` of a dialog built from a template, as a `Widget`.
template <class Widget>
Widget* ControlOf(QWidget& window, int id)
{
    return window.findChild<Widget*>(QStringLiteral("id%1").arg(id));
}
