#pragma once
// What the built-in text viewer tells automation clients while it shows a
// file: that it opened or closed, the character the cursor passed over,
// and that the cursor ran into an edge of the text. Automation implements
// it and the composition root installs it (TextViewerEventsHook); until
// then the events go nowhere. The viewer calls it on the user-interface
// thread; replace it only while the viewer is closed.

#include "common/ZQHook.h"

#include <string>

/// The edges of OnCursorReachedEdge.
enum ZQEdgeType : long {
    ZQ_EDGE_TOP = 0,
    ZQ_EDGE_LEFT = 1,
    ZQ_EDGE_RIGHT = 2,
    ZQ_EDGE_BOTTOM = 3,
};

class ZQTextViewerEvents {
public:
    virtual ~ZQTextViewerEvents() = default;

    /// 1 when a file is shown, 0 when the viewer closes.
    virtual void OnViewerOpen(long open) = 0;
    /// The text the cursor passed over with one step left or right (one
    /// character; empty at the very start or end of the file).
    virtual void OnCharNotify(const std::string& text) = 0;
    /// One of ZQEdgeType.
    virtual void OnCursorReachedEdge(long edge) = 0;
};

/// The installed sink, or the stand-in that drops every event.
ZQTextViewerEvents& TextViewerEvents();

ZQHook<ZQTextViewerEvents>& TextViewerEventsHook();
