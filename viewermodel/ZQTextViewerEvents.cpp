/*
 * Holds the hook for the viewer's event sink, with a sink that does nothing installed at the start
 * so events go nowhere until one is set.
 */
#include "viewermodel/ZQTextViewerEvents.h"

namespace {

class ZQNoViewerEvents final : public ZQTextViewerEvents {
public:
    void OnViewerOpen(long) override {}
    void OnCharNotify(const std::string&) override {}
    void OnCursorReachedEdge(long) override {}
};

// Defined before the hook, which is built from it in this order.
ZQNoViewerEvents g_standIn;
ZQHook<ZQTextViewerEvents> g_hook("ZQTextViewerEvents", g_standIn);

}  // namespace

ZQTextViewerEvents& TextViewerEvents()
{
    return g_hook.Get();
}

ZQHook<ZQTextViewerEvents>& TextViewerEventsHook()
{
    return g_hook;
}
