#pragma once
// The part of the folder factory that start-up drives: rebuilding the
// panes' tabs and opening the folders named on the command line. Panes are
// 0 (left or upper) and 1 (right or lower).

#include "common/ZQPath.h"

class ZQStartupPanes {
public:
    virtual ~ZQStartupPanes() = default;

    /// Rebuilds a pane's tabs from the saved state.
    virtual void RestorePane(int pane) = 0;
    /// The pane that is current now.
    virtual int GetActivePaneIndex() = 0;
    /// Shows `folder` in the pane's current tab, recorded in the history.
    virtual void ChangeFolderOfCurrentTab(int pane, const ZQPath& folder) = 0;
    /// Makes the pane current without telling anyone.
    virtual void SetActivePaneIndex(int pane) = 0;
    /// Adds a tab at the end of the pane and shows `folder` in it, recorded
    /// in the history.
    virtual void NewTabWithFolder(int pane, const ZQPath& folder) = 0;
};
