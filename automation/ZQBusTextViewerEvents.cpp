/*
 * Turns the viewer's callbacks into the events sender's text viewer signals, keeping the sender
 * alive through a shared pointer.
 */
#include "automation/ZQBusTextViewerEvents.h"

#include "automation/ZQAutomationEvents.h"

ZQBusTextViewerEvents::ZQBusTextViewerEvents(std::shared_ptr<ZQAutomationEvents> events) : m_events(std::move(events))
{
}

void ZQBusTextViewerEvents::OnViewerOpen(long open)
{
    // The viewer's long is narrowed to the int the sender takes.
    m_events->ForceFire_OnViewerOpen(static_cast<int>(open));
}

void ZQBusTextViewerEvents::OnCharNotify(const std::string& text)
{
    m_events->ForceFire_OnCharNotify(text);
}

void ZQBusTextViewerEvents::OnCursorReachedEdge(long edge)
{
    m_events->ForceFire_OnCursorReachedEdge(static_cast<int>(edge));
}
