/*
 * Copies each question into its dialog and runs the dialog on the user-interface thread through
 * RunDialog. On OK it copies the answer back into the question; on cancel the question keeps its
 * earlier values.
 */
#include "ui/dialogs/ZQQtNameClashQuestion.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/CSameDirDlg.h"
#include "ui/dialogs/CSameFileDlg.h"

namespace {

/// Runs the dialog on the user-interface thread; anything but OK (Cancel,
/// or a dialog that could not run) cancels.
int RunDialog(ZQDialog& dialog)
{
    const int result = ZQUi().RunOnUIThread([&dialog] { return dialog.DoModal(); });
    // Collapses every other result to IDCANCEL, so callers only ever see IDOK or IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

}  // namespace

int ZQQtNameClashQuestion::AskSameFile(ZQSameFileQuestion& question)
{
    // An earlier apply-to-all answer stands: the stored choice is reused without building or
    // showing a dialog.
    if (question.applyToAll)
        return IDOK;
    CSameFileDlg dialog;
    dialog.sourcePath = question.sourcePath;
    dialog.destinationPath = question.destinationPath;
    dialog.destinationIsFolder = question.destinationIsFolder;
    dialog.sourceTimesGiven = question.sourceTimesGiven;
    dialog.sourceCreation = question.sourceCreation;
    dialog.sourceLastAccess = question.sourceLastAccess;
    dialog.sourceLastWrite = question.sourceLastWrite;
    dialog.sourceSize = question.sourceSize;
    dialog.destinationTimesGiven = question.destinationTimesGiven;
    dialog.destinationCreation = question.destinationCreation;
    dialog.destinationLastAccess = question.destinationLastAccess;
    dialog.destinationLastWrite = question.destinationLastWrite;
    dialog.destinationSize = question.destinationSize;
    dialog.moveWording = question.moveWording;
    const int result = RunDialog(dialog);
    if (result == IDOK) {
        question.choice = dialog.choice;
        // Copied back so that the next clash of the same command returns at once through the check
        // above.
        question.applyToAll = dialog.applyToAll;
    }
    return result;
}

int ZQQtNameClashQuestion::AskSameDir(ZQSameDirQuestion& question)
{
    if (question.applyToAll)
        return IDOK;
    CSameDirDlg dialog;
    dialog.sourcePath = question.sourcePath;
    dialog.destinationPath = question.destinationPath;
    dialog.moveWording = question.moveWording;
    // Same-directory clashes carry only the two paths and the wording, with no times or sizes.
    const int result = RunDialog(dialog);
    if (result == IDOK) {
        question.choice = dialog.choice;
        question.applyToAll = dialog.applyToAll;
    }
    return result;
}

int ZQQtNameClashQuestion::AskNewName(ZQRenameQuestion& question)
{
    CRenameFileDlg dialog;
    dialog.caption = question.caption;
    dialog.currentName = question.currentName;
    // The proposed name goes in, and on OK the edited name replaces it in the question.
    dialog.newName = question.newName;
    dialog.lengthLimit = question.lengthLimit;
    dialog.emptyAllowed = question.emptyAllowed;
    if (question.historyUsed)
        dialog.EnableHistory();
    const int result = RunDialog(dialog);
    if (result == IDOK)
        question.newName = dialog.newName;
    return result;
}
