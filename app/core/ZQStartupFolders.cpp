/*
 * Turns the command line's folder switches into pane folders and opens them at start-up.
 * FromCommandLine only reads the switches; ParseStartupCommandLine restores both panes first and
 * then applies what was read.
 */
#include "app/core/ZQStartupFolders.h"

#include "app/core/ZQCommandLine.h"
#include "app/core/ZQStartupPanes.h"

ZQStartupFolders ZQStartupFolders::FromCommandLine(const ZQCommandLine& line, int currentPane, bool useCurrentDir,
                                                   const std::string& currentDir)
{
    ZQStartupFolders folders;
    folders.folder[0] = line.GetSwitchPath("/D1=");
    folders.folder[1] = line.GetSwitchPath("/D2=");
    folders.newTab[0] = line.GetSwitchPath("/NT1=");
    folders.newTab[1] = line.GetSwitchPath("/NT2=");
    ZQPath current = useCurrentDir ? ZQPath(currentDir) : line.GetSwitchPath("/D=");
    ZQPath currentNewTab = line.GetSwitchPath("/NT=");
    // Any pane index other than 0 counts as pane 1; e.g. currentPane 1 with "/D1=a /D=b" gives
    // folder[0]=a and folder[1]=b.
    int pane = currentPane == 0 ? 0 : 1;
    if (!current.IsEmpty())
        folders.folder[pane] = current;
    if (!currentNewTab.IsEmpty())
        folders.newTab[pane] = currentNewTab;
    return folders;
}

void ParseStartupCommandLine(const ZQCommandLine& line, ZQStartupPanes& panes, bool useCurrentDir,
                             const std::string& currentDir)
{
    panes.RestorePane(0);
    panes.RestorePane(1);
    // The current pane is read only after both restores, so "/D=" and "/NT=" go to the pane that
    // is current in the restored state.
    ZQStartupFolders folders =
        ZQStartupFolders::FromCommandLine(line, panes.GetActivePaneIndex(), useCurrentDir, currentDir);
    for (int pane = 0; pane < 2; ++pane) {
        if (folders.folder[pane].IsEmpty())
            continue;
        panes.ChangeFolderOfCurrentTab(pane, folders.folder[pane]);
        panes.SetActivePaneIndex(pane);
    }
    for (int pane = 0; pane < 2; ++pane)
        if (!folders.newTab[pane].IsEmpty())
            panes.NewTabWithFolder(pane, folders.newTab[pane]);
}
