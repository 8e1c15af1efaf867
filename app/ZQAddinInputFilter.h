#pragma once
// Tells the add-in notifier what the user does in the main window: every
// key pressed there (not its auto-repeats), with the Shift, Ctrl and Alt
// flags held, and the window's size type when it is resized, maximised or
// minimised. A key or a left or right mouse button released there is the
// input after which the idle step tells the add-ins that the program is
// idle. Watches the whole application, since keys reach the window's
// focused child first. User-interface thread only.

#include <QObject>

class QKeyEvent;
class QWidget;

class ZQAddinInputFilter final : public QObject {
public:
    /// Installs itself on the application for `frame`'s events.
    explicit ZQAddinInputFilter(QWidget& frame);
    ~ZQAddinInputFilter() override;

    /// 1 Shift, 2 Ctrl, 4 Alt, added.
    static int ShiftFlags(Qt::KeyboardModifiers modifiers);
    /// SIZE_RESTORED 0, SIZE_MINIMIZED 1, SIZE_MAXIMIZED 2.
    static int SizeType(Qt::WindowStates states);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The key went to `receiver` first: its focus widget, or the window
    /// itself when nothing there has the focus.
    bool IsFirstReceiver(const QWidget& receiver) const;
    bool InFrame(const QWidget& widget) const;
    void OnKeyPress(const QKeyEvent& key);

    QWidget& m_frame;
};
