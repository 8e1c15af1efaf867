/*
 * Opens each starter dialog modally and returns false when it ends with anything but IDOK. On OK
 * it copies the dialog's fields into the caller's request, choice or name; on cancel it leaves
 * them untouched.
 */
#include "ui/dialogs/ZQQtCommandStarterServices.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "ui/dialogs/CFilePackDlg.h"
#include "ui/dialogs/CMakeDirDlg.h"
#include "ui/dialogs/CUnpackArchiveDlg.h"
#include "ui/dialogs/ZQSelectDirectory.h"

ZQPath ZQQtCommandStarterServices::SelectDestination(const ZQPath& initial, const std::string& title)
{
    return SelectDirectory(initial, title);
}

bool ZQQtCommandStarterServices::AskArchive(const std::string& title, const std::string& filter,
                                             ZQArchiveRequest& request)
{
    // The dialog starts from the archive path already in the request, which is replaced only on
    // OK.
    CFilePackDlg dialog(request.archive.GetText(), filter, title);
    if (dialog.DoModal() != IDOK)
        return false;
    request.archive = ZQPath(dialog.GetPathName());
    // "新規" adds to a new archive; "更新" updates the one there.
    request.add = dialog.newArchive != 0;
    request.format = dialog.format;
    request.selfExtracting = dialog.selfExtracting != 0;
    return true;
}

bool ZQQtCommandStarterServices::AskExtraction(const ZQPath& directory, const ZQPath& otherPath,
                                                ZQExtractionChoice& choice)
{
    CUnpackArchiveDlg dialog;
    dialog.initialDirectory = directory;
    dialog.oppositeDirectory = otherPath;
    if (dialog.DoModal() != IDOK)
        return false;
    choice.destination = ZQPath(dialog.destination);
    choice.folderPerArchive = dialog.archiveNameDirectory != 0;
    // Only overwrite rule 1 counts as overwriting; every other value of the rule leaves it false.
    choice.overwrite = dialog.overwriteRule == 1;
    return true;
}

bool ZQQtCommandStarterServices::AskDirectoryName(const ZQPath& folder, std::string& name)
{
    CMakeDirDlg dialog;
    dialog.parentDirectory = folder;
    if (dialog.DoModal() != IDOK)
        return false;
    // When the dialog is cancelled, name keeps whatever the caller put in it.
    name = dialog.newName;
    return true;
}
