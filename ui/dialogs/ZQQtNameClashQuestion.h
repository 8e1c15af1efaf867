#pragma once
// The name-clash and rename questions of the file commands, answered with
// the real dialogs: CSameFileDlg, CSameDirDlg and CRenameFileDlg run on the
// user-interface thread through ZQUi().RunOnUIThread, from whichever thread
// asks. A dialog that could not be shown counts as cancelled.
// Install it (NameClashQuestionHook) while the main window lives.

#include "workers/ZQNameClashQuestion.h"

class ZQQtNameClashQuestion final : public ZQNameClashQuestion {
public:
    int AskSameFile(ZQSameFileQuestion& question) override;
    int AskSameDir(ZQSameDirQuestion& question) override;
    int AskNewName(ZQRenameQuestion& question) override;
};
