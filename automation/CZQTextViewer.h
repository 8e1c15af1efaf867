#pragma once
// The text viewer object at /ZQTextViewer: whether the built-in viewer
// shows a file, the text of its cursor line, and its events, which the
// viewer raises and a client may raise too.

#include "automation/CZQAutomationObject.h"

class CZQTextViewer final : public CZQAutomationObject {
public:
    CZQTextViewer(ZQAutomationHost& host, ZQAutomationEvents& events);

    bool IsOpen();
    QString GetCurrentLine();
    void ForceFire_OnViewerOpen(int nOpen);
    void ForceFire_OnCharNotify(const QString& bstrChar);
    /// `Edge`: ZQEdgeType.
    void ForceFire_OnCursorReachedEdge(int Edge);
};
