#pragma once
// The private messages of the main frame, kept as Qt event types with
// their message numbers. Workers' message boxes and modal dialogs are
// served by ZQQtUiService; the frame handles WM_ACTIVATE_PANE and
// WM_VISIT_MAINFRAME, which reach it through ZQQtUiService's
// PostToMainWindow and SendToMainWindow. The visitors of file lists and of
// the folder factory (0x8084, 0x8085) travel as ZQUiVisitor work posted by
// the file-list layer.

#include <QEvent>

enum ZQFrameMessage : int {
    WM_THREAD_MESSAGEBOX = 0x8080,
    WM_THREAD_DOMODAL = 0x8081,
    WM_ACTIVATE_PANE = 0x8086,
    WM_VISIT_MAINFRAME = 0x8087,
};

constexpr QEvent::Type FrameEventType(ZQFrameMessage message)
{
    return static_cast<QEvent::Type>(message);
}

/// Reserves the message numbers in Qt's registry of event types, so that
/// no other part of the program is handed one of them. True when all were
/// free the first time. ZQQtUiService's constructor calls it.
bool RegisterFrameEventTypes();
