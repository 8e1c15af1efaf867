#pragma once
// Changes the folder of the pane or panes a pane code names (0, 1, both,
// the active one, the other one) and puts the cursor on a name there,
// recorded in the history. Posted by the drive bars and automation.

#include "common/ZQPath.h"
#include "ui/mainframe/CMainFrameVisitor.h"

#include <string>

class ZQChangeDirVisitor final : public CMainFrameVisitor {
public:
    explicit ZQChangeDirVisitor(int paneCode = 0, const ZQPath& directory = ZQPath(),
                                const std::string& cursorName = {});

    int GetPaneCode() const { return m_paneCode; }
    const ZQPath& GetDirectory() const { return m_directory; }
    const std::string& GetCursorName() const { return m_cursorName; }

    /// True; a code that names no pane changes nothing.
    bool Visit(CMainFrame& frame) override;

private:
    int m_paneCode;
    ZQPath m_directory;
    std::string m_cursorName;
};
