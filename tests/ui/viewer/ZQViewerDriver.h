#pragma once
// Drives the built-in viewer and the dialogs it opens in a test: the
// actions run from inside the modal runs, once the window is up; whatever
// they do, the viewer is closed afterwards so that a failed check never
// leaves a test waiting.

#include "ui/viewer/CTextViewer3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

/// Runs `act` inside the next modal run of `viewer`, once it shows and is
/// active, and closes the viewer after it.
inline void WhenViewerShown(CTextViewer3& viewer, std::function<void()> act)
{
    QTimer::singleShot(0, &viewer, [&viewer, act] {
        if (!viewer.isVisible()) {
            WhenViewerShown(viewer, act);
            return;
        }
        viewer.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&viewer));
        act();
        viewer.OnCommand(CTextViewer3::ID_TV_CLOSE);
    });
}

/// Runs `act` on the next modal window of class `Window` (a dialog of the
/// program is matched by its object name "dialog<N>" when `name` is given),
/// once it shows. Gives up after about five seconds.
template <class Window>
void WhenModal(std::function<void(Window*)> act, const std::string& name = {}, int tries = 500)
{
    QTimer::singleShot(10, [act, name, tries] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        const bool named = window && (name.empty() || window->objectName().toStdString() == name);
        if (!named || !window->isVisible()) {
            if (tries > 0)
                WhenModal<Window>(act, name, tries - 1);
            else
                ADD_FAILURE() << "no modal window " << name;
            return;
        }
        act(window);
    });
}

/// The control `id` of a dialog window of the program.
template <class Widget>
Widget* ControlOf(QWidget* dialog, int id)
{
    return dialog->findChild<Widget*>(QStringLiteral("id%1").arg(id));
}
