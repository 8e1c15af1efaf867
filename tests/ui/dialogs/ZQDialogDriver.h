#pragma once
// Drives a modal dialog in a test: the actions run once the dialog's window
// is up and active, from inside its DoModal; a control is reached by its id.

#include "ui/framework/ZQDialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `act` inside the next DoModal of `dialog`, once its window shows.
inline void WhenShown(ZQDialog& dialog, std::function<void()> act)
{
    QTimer::singleShot(0, [&dialog, act] {
        if (!dialog.GetWindow() || !dialog.GetWindow()->isVisible()) {
            WhenShown(dialog, act);
            return;
        }
        // Focus moves only within the active window.
        dialog.GetWindow()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.GetWindow()));
        act();
    });
}

/// The control `id` of the running dialog, as a `Widget`.
template <class Widget>
Widget* Control(const ZQDialog& dialog, int id)
{
    return qobject_cast<Widget*>(dialog.GetDlgItem(id));
}

/// A key press on the control `id`, which gets the focus first.
inline void KeyOn(const ZQDialog& dialog, int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* widget = dialog.GetDlgItem(id);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
}

/// A left click on the button `id`.
inline void Click(const ZQDialog& dialog, int id, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* widget = dialog.GetDlgItem(id);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, modifiers);
}

/// A left click on the box of the check box or radio button `id` (a click
/// far right of its text, in a wide cell, would miss it).
inline void Toggle(const ZQDialog& dialog, int id)
{
    QWidget* widget = dialog.GetDlgItem(id);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}
