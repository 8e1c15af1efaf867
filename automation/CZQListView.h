#pragma once
// The list view object at /ZQListView: the eight display colours of the
// main window (COLORREF), a redraw of every window, the panes' wallpapers
// (a file that is no bitmap the views can show fails and changes nothing)
// and the cursor line as the file view renders it.

#include "automation/CZQAutomationObject.h"
#include "automation/ZQAutomationHost.h"

class CZQListView final : public CZQAutomationObject {
public:
    CZQListView(ZQAutomationHost& host, ZQAutomationEvents& events);

    uint get_ColorNormal() { return Host().GetColor(kNormal); }
    void put_ColorNormal(uint newVal) { Host().SetColor(kNormal, newVal); }
    uint get_ColorBack() { return Host().GetColor(kBack); }
    void put_ColorBack(uint newVal) { Host().SetColor(kBack, newVal); }
    uint get_ColorDirectory() { return Host().GetColor(kDirectory); }
    void put_ColorDirectory(uint newVal) { Host().SetColor(kDirectory, newVal); }
    uint get_ColorHidden() { return Host().GetColor(kHidden); }
    void put_ColorHidden(uint newVal) { Host().SetColor(kHidden, newVal); }
    uint get_ColorReadOnly() { return Host().GetColor(kReadOnly); }
    void put_ColorReadOnly(uint newVal) { Host().SetColor(kReadOnly, newVal); }
    uint get_ColorSystem() { return Host().GetColor(kSystem); }
    void put_ColorSystem(uint newVal) { Host().SetColor(kSystem, newVal); }
    uint get_ColorVirtualBack() { return Host().GetColor(kVirtualBack); }
    void put_ColorVirtualBack(uint newVal) { Host().SetColor(kVirtualBack, newVal); }
    uint get_ColorInfo() { return Host().GetColor(kInfo); }
    void put_ColorInfo(uint newVal) { Host().SetColor(kInfo, newVal); }

    void RedrawAllViews();
    void SetWallPaper(int nPane, const QString& FileName, int nFlags);
    void SetInfoWallPaper(int nPane, const QString& FileName, int nFlags);
    QString GetItemInfoStringOf(int nPane);

private:
    // The main window's colours, in the order it keeps them.
    enum Color { kNormal, kBack, kDirectory, kHidden, kReadOnly, kSystem, kVirtualBack, kInfo };

    void SetWallPaperOf(int pane, bool infoView, const QString& file, int flags);
};
