/*
 * Fills the attribute or time-stamp dialog from the question's arrays and runs it on the
 * user-interface thread. On OK it copies the edited arrays and flags back; on cancel the question
 * is left untouched.
 */
#include "ui/dialogs/ZQQtOptionQuestion.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/dialogs/CAttributesDlg.h"
#include "ui/dialogs/CTimeStampDlg.h"

#include <algorithm>

namespace {

int RunDialog(ZQDialog& dialog)
{
    const int result = ZQUi().RunOnUIThread([&dialog] { return dialog.DoModal(); });
    // As with the name-clash questions, any non-OK result, including a dialog that could not run,
    // becomes IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

}  // namespace

int ZQQtOptionQuestion::AskAttributes(ZQAttributesQuestion& question)
{
    CAttributesDlg dialog;
    dialog.targetText = question.targetText;
    std::copy(std::begin(question.current), std::end(question.current), dialog.current);
    // The requested modes seed the dialog's new state, so the caller's proposal is shown as the
    // starting choice.
    std::copy(std::begin(question.modes), std::end(question.modes), dialog.newState);
    if (question.singleItem)
        dialog.UseCurrentAttributes();
    const int result = RunDialog(dialog);
    if (result == IDOK) {
        std::copy(std::begin(dialog.newState), std::end(dialog.newState), question.modes);
        question.recurse = dialog.recurse;
    }
    return result;
}

int ZQQtOptionQuestion::AskTimestamps(ZQTimestampQuestion& question)
{
    CTimeStampDlg dialog;
    dialog.targetText = question.targetText;
    for (int group = 0; group < CTimeStampDlg::kGroups; ++group)
        std::copy(std::begin(question.fields[group]), std::end(question.fields[group]), dialog.values[group]);
    const int result = RunDialog(dialog);
    if (result == IDOK) {
        for (int group = 0; group < CTimeStampDlg::kGroups; ++group) {
            std::copy(std::begin(dialog.values[group]), std::end(dialog.values[group]), question.fields[group]);
            question.enabled[group] = dialog.enabled[group];
        }
    }
    return result;
}
