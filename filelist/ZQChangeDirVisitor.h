#pragma once
// Has the user-interface thread show a folder in the pane(s) a pane code
// names, with the cursor on a name: how automation and other threads ask
// for a folder change. Post it with ZQUi().Post; it does nothing when the
// folder factory does not exist.

#include "common/ZQPath.h"
#include "common/ZQUiVisitor.h"

#include <string>

class ZQChangeDirVisitor : public ZQUiVisitor {
public:
    /// `paneCode` as PostFileListVisitor takes it (ZQVisitorPost.h): 0, 1,
    /// both, the active or the other pane; any other code changes nothing.
    ZQChangeDirVisitor(int paneCode, const ZQPath& directory, const std::string& cursorName);

    /// Changes the current tab of each pane named, recorded in its history.
    void Visit() override;

private:
    int m_paneCode;
    ZQPath m_directory;
    std::string m_cursorName;
};
