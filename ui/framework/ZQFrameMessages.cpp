/*
 * Reserves the frame's message numbers with Qt once per process and reports whether every one was
 * granted.
 */
#include "ui/framework/ZQFrameMessages.h"

bool RegisterFrameEventTypes()
{
    static const bool registered = [] {
        bool all = true;
        for (ZQFrameMessage message : {WM_THREAD_MESSAGEBOX, WM_THREAD_DOMODAL, WM_ACTIVATE_PANE, WM_VISIT_MAINFRAME})
            all = QEvent::registerEventType(message) == message && all;
        return all;
    }();
    return registered;
}
