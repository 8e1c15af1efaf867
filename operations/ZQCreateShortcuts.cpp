/*
 * Makes one shortcut per pasted path in the destination folder, taking the list in order and
 * stopping at the first cancel or failure. For each path the link name is derived from its file
 * name, a taken name is moved on to a free one through AutoRename, and ZQShellLink saves the link
 * with the working directory and description. The slot built from the folder gives pause, cancel
 * and the current item.
 */
#include "operations/ZQCreateShortcuts.h"

#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQNameClash.h"
#include "operations/detail/ZQEngineSlot.h"
#include "shell/ZQShellLink.h"

using zqoperations::detail::ZQEngineSlot;

int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths, ZQFileOperator& folder)
{
    if (paths.empty())
        return ZQFileOperator::kFailed;
    const ZQEngineSlot slot(&folder);
    slot.SetRunning();
    for (const std::string& given : paths) {
        if (given.empty())
            continue;
        if (slot.WaitWhilePausedThenCancelled())
            return ZQFileOperator::kCancelled;
        const ZQPath path(ZQTypedPath::ToProgram(given));
        ZQPath link(destination, path.GetFileName());
        // A name whose extension is already LNK keeps it, so a shortcut is not named "x.lnk.lnk".
        if (!link.HasExtension("LNK"))
            link += ".lnk";
        // A directory or a root is its own working directory; a file uses its parent.
        const ZQPath workingDirectory = path.IsDirectory() || path.IsRoot() ? path : path.GetParent();
        std::string why;
        if (link.Exists()) {
            const int renamed = AutoRename(link, slot.CancelPoll(), why);
            if (renamed == ZQFileOperator::kCancelled)
                return renamed;
            if (renamed != ZQFileOperator::kDone) {
                ThreadMessageBox("ショートカットの作成に失敗しました\n" + why, {}, MB_OK);
                return renamed;
            }
        }
        slot.SetCurrentItem(path.GetFileName() + " → " + link.GetFileName());
        ZQShellLink shortcut;
        if (!shortcut.Save(link, path, workingDirectory, path.GetText() + "へのショートカット")) {
            ThreadMessageBox("ショートカットの作成に失敗しました", {}, MB_OK);
            return ZQFileOperator::kFailed;
        }
    }
    return ZQFileOperator::kDone;
}
