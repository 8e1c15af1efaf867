/*
 * Forwards the list view object's bus calls to the host: a redraw of every window, the wallpaper
 * of a pane's file view or information view, and the pane's cursor line as rendered. The colour
 * properties are inline in the class. A pane that CheckPane rejects goes no further, so the host
 * only ever sees a pane it accepted.
 */
#include "automation/CZQListView.h"

#include "automation/ZQAutomationError.h"
#include "automation/ZQAutomationHost.h"
#include "ZQListViewAdaptor.h"

CZQListView::CZQListView(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    // The adaptors take this object as their parent, and Register exports them through
    // ExportAdaptors.
    new IZQListViewAdaptor(this);
    new _IZQListViewEventsAdaptor(this);
}

void CZQListView::RedrawAllViews()
{
    Host().RedrawAllViews();
}

void CZQListView::SetWallPaper(int nPane, const QString& FileName, int nFlags)
{
    SetWallPaperOf(nPane, false, FileName, nFlags);
}

void CZQListView::SetInfoWallPaper(int nPane, const QString& FileName, int nFlags)
{
    SetWallPaperOf(nPane, true, FileName, nFlags);
}

QString CZQListView::GetItemInfoStringOf(int nPane)
{
    std::string line;
    // The line stays empty when the pane is rejected or the host has no view or list, so the
    // client then gets "".
    if (CheckPane(nPane))
        Host().GetItemInfoString(nPane, line);
    return QString::fromStdString(line);
}

void CZQListView::SetWallPaperOf(int pane, bool infoView, const QString& file, int flags)
{
    if (!CheckPane(pane))
        return;
    // An empty name is passed as an empty string, which makes the host drop the wallpaper. When
    // the host refuses the file, the view stays as it was and the call fails with
    // kInvalidWallpaper.
    if (!Host().SetWallPaper(pane, infoView, file.isEmpty() ? std::string() : PathArgument(file), flags))
        Fail(ZQAutomationError::kInvalidWallpaper);
}
