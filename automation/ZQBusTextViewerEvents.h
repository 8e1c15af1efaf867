#pragma once
// The built-in text viewer's events for automation clients: opened and
// closed, the character passed over, the edge reached, as signals of the
// text viewer object.

#include "viewermodel/ZQTextViewerEvents.h"

#include <memory>

class ZQAutomationEvents;

class ZQBusTextViewerEvents final : public ZQTextViewerEvents {
public:
    explicit ZQBusTextViewerEvents(std::shared_ptr<ZQAutomationEvents> events);

    void OnViewerOpen(long open) override;
    void OnCharNotify(const std::string& text) override;
    void OnCursorReachedEdge(long edge) override;

private:
    const std::shared_ptr<ZQAutomationEvents> m_events;
};
