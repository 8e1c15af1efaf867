/*
 * Picks the history dialog or the tree according to the SelectDir option, starting at the given
 * path or the current directory. It returns the chosen path, or an empty one when the dialog does
 * not end with IDOK.
 */
#include "ui/dialogs/ZQSelectDirectory.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "ui/dialogs/CSelectDirDlg.h"
#include "ui/dialogs/CSelectDirHistoryDlg.h"

ZQPath SelectDirectory(const ZQPath& start, const std::string& caption)
{
    const ZQPath from = start.IsEmpty() ? ZQPath(plat::GetCurrentDirectory()) : start;
    if (ZQOptions::SelectDir) {
        CSelectDirHistoryDlg dialog;
        dialog.caption = caption;
        dialog.initialPath = from;
        return dialog.DoModal() == IDOK ? dialog.result : ZQPath();
    }
    CSelectDirDlg dialog;
    dialog.caption = caption;
    dialog.initialPath = from;
    return dialog.DoModal() == IDOK ? ZQPath(dialog.result) : ZQPath();
}
