#pragma once
// Files on the system clipboard: offering the targets of a folder object
// for copying or cutting (a COleDataSourceFile that renders on demand),
// reading the files another program or this one offers with the effect it
// prefers, and keeping them on the clipboard after the program has gone.
// The clipboard belongs to the user-interface thread: what leaves it is
// plain paths and an effect. User-interface thread only.

#include "platform/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class ZQFileList;

class ZQClipboard {
public:
    ZQClipboard() = delete;

    /// Puts the targets of `files` on the clipboard, with the effect 2 for
    /// a cut and 1 for a copy; 4, or 7 when there is no clipboard.
    static int PutFiles(std::unique_ptr<ZQFileList> files, bool cut);
    /// The files the clipboard offers and the effect it prefers: a cut
    /// moves (2), anything else copies (1), also a list that says nothing.
    /// Every entry of its list comes in its order (ZQDragData::EntriesFrom):
    /// a local file in program grammar, anything else as the text of its
    /// line, for the paste to name. False when it offers no entry.
    static bool ReadFiles(std::vector<std::string>& paths, plat::DWORD& effect);
    /// Whether the clipboard offers files now: what enables pasting.
    static bool OffersFiles();
    /// When the clipboard holds files this program offered, a plain copy of
    /// every format takes their place, so that they outlive the snapshot
    /// and the program. Before shut-down.
    static void KeepAfterExit();
};
