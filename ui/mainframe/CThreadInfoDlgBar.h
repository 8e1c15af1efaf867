#pragma once
// The thread-information bar at the bottom of the main window: the cancel
// button (command 32858) and one progress bar per command slot, 1352 for
// slot 0 and 1481 for slot 1. A double-click on a bar asks the main window
// for that slot's report (1478, 32902). Commands go to the window the bar
// is in as posted command events; the bar never knows the frame.

#include "common/sigslot.h"

#include <QWidget>

#include <string>

class CProgressBar;
class QPushButton;

class CThreadInfoDlgBar final : public QWidget {
public:
    static constexpr int kSlot0BarId = 1352;
    static constexpr int kSlot1BarId = 1481;

    explicit CThreadInfoDlgBar(QWidget* parent = nullptr);

    /// Shows a slot's display text, with the name in it readable, and its
    /// percentage; slots other than 0 and 1 are ignored.
    void SetSlot(int slot, const std::string& text, int percent);
    CProgressBar* GetBar(int slot) const;

    QSize sizeHint() const override;

    /// The keys that leave the bar (Backspace, Tab, Enter, Escape, Up,
    /// Down) ask for the focus to go back to the main window.
    sigslot::signal0 ReturnFocus;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout();
    void PostCommand(int id);
    bool IsLeavingKey(int key) const;

    QPushButton* m_cancel;
    CProgressBar* m_bars[2];
};
