/*
 * The posted constructor moves the visitor into m_owned and points m_visitor at it; the sent one
 * only stores the borrowed address.
 */
#include "ui/mainframe/ZQVisitMainFrameEvent.h"

#include "ui/mainframe/CMainFrameVisitor.h"

ZQVisitMainFrameEvent::ZQVisitMainFrameEvent(std::unique_ptr<CMainFrameVisitor> posted)
    : QEvent(FrameEventType(WM_VISIT_MAINFRAME)), m_owned(std::move(posted)), m_visitor(m_owned.get())
{
}

ZQVisitMainFrameEvent::ZQVisitMainFrameEvent(CMainFrameVisitor& sent)
    : QEvent(FrameEventType(WM_VISIT_MAINFRAME)), m_visitor(&sent)
{
}

ZQVisitMainFrameEvent::~ZQVisitMainFrameEvent() = default;
