/*
 * Answers the text viewer object's bus calls from the host. It also lets a client raise the
 * viewer's three signals through the shared events sender, the same calls the viewer's own events
 * path uses.
 */
#include "automation/CZQTextViewer.h"

#include "automation/ZQAutomationEvents.h"
#include "automation/ZQAutomationHost.h"
#include "ZQTextViewerAdaptor.h"

CZQTextViewer::CZQTextViewer(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    new IZQTextViewerAdaptor(this);
    new _IZQTextViewerEventsAdaptor(this);
}

bool CZQTextViewer::IsOpen()
{
    return Host().IsViewerOpen();
}

QString CZQTextViewer::GetCurrentLine()
{
    return QString::fromStdString(Host().GetViewerCurrentLine());
}

void CZQTextViewer::ForceFire_OnViewerOpen(int nOpen)
{
    // This is the same sender call that ZQBusTextViewerEvents makes, so a receiver gets an
    // identical OnViewerOpen signal whoever raised it.
    Events().ForceFire_OnViewerOpen(nOpen);
}

void CZQTextViewer::ForceFire_OnCharNotify(const QString& bstrChar)
{
    Events().ForceFire_OnCharNotify(bstrChar.toStdString());
}

void CZQTextViewer::ForceFire_OnCursorReachedEdge(int Edge)
{
    Events().ForceFire_OnCursorReachedEdge(Edge);
}
