#pragma once
// The folders that the command line asks start-up to open: "/D1=", "/D2="
// for each pane's current tab and "/NT1=", "/NT2=" for a new tab in each,
// with "/D=" and "/NT=" standing for the current pane's.

#include "common/ZQPath.h"

#include <string>

class ZQCommandLine;
class ZQStartupPanes;

struct ZQStartupFolders {
    ZQPath folder[2];
    ZQPath newTab[2];

    /// Reads the six path switches. With `useCurrentDir` (the option
    /// UseCrntDirOpen) the "/D=" value is `currentDir` whatever was given.
    /// A non-empty "/D=" or "/NT=" value replaces the one of
    /// `currentPane`.
    static ZQStartupFolders FromCommandLine(const ZQCommandLine& line, int currentPane, bool useCurrentDir,
                                            const std::string& currentDir);
};

/// Start-up's command-line step: both panes are restored, then pane 0's
/// and pane 1's folders are opened (each making its pane current, so with
/// both pane 1 ends current), then the new tabs of pane 0 and pane 1.
void ParseStartupCommandLine(const ZQCommandLine& line, ZQStartupPanes& panes, bool useCurrentDir,
                             const std::string& currentDir);
