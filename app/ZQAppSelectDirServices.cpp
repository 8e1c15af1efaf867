/*
 * Serves the directory selection dialogs from the view services' jump and history lists, found
 * anew on each call, so nothing is read or shown once they are gone.
 */
#include "app/ZQAppSelectDirServices.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQJumpDir.h"
#include "ui/views/ZQViewServices.h"
#include "ui/dialogs/CHistoryDirDlg2.h"
#include "ui/dialogs/CJumpDirDlg.h"

bool ZQAppSelectDirServices::ReadJumpItem(int index, std::string& title, std::string& destination)
{
    const ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    // Only page 0 is read; a missing list, a missing item or an empty destination all give false.
    if (!jumpDir || !jumpDir->ReadItem(0, index, title, destination) || destination.empty())
        return false;
    // The stored destination is resolved through Target before it is handed back.
    destination = ZQJumpDir::Target(destination).GetText();
    return true;
}

std::string ZQAppSelectDirServices::ChooseJumpDirectory()
{
    ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    // Once the services have shut down there is no list to choose from.
    if (!jumpDir)
        return {};
    CJumpDirDlg dialog;
    dialog.jumpDir = jumpDir;
    // Cancel and an empty choice both give an empty string.
    if (dialog.DoModal() != IDOK || dialog.result.empty())
        return {};
    return ZQJumpDir::Target(dialog.result).GetText();
}

std::string ZQAppSelectDirServices::ChooseHistoryDirectory()
{
    ZQHistoryDir* history = ViewServices().GetHistoryDir();
    if (!history)
        return {};
    CHistoryDirDlg2 dialog;
    dialog.history = history;
    // The history choice is returned as the dialog gives it, without that resolution.
    return dialog.DoModal() == IDOK ? dialog.resultDirectory : std::string();
}
