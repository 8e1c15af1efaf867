#pragma once
// WM_ACTIVATE_PANE: the frame makes pane 0 or 1 the active one. Posted by
// the frame to itself (PostToMainWindow) when the folder factory reports a
// new active pane, so that the switch happens after the report's caller
// has finished.

#include "ui/framework/ZQFrameMessages.h"

class ZQActivatePaneEvent final : public QEvent {
public:
    explicit ZQActivatePaneEvent(int pane) : QEvent(FrameEventType(WM_ACTIVATE_PANE)), m_pane(pane) {}
    int Pane() const { return m_pane; }

private:
    int m_pane;
};
