#pragma once
// The attribute and time-stamp questions of the file commands, answered
// with the real dialogs: CAttributesDlg and CTimeStampDlg run on the
// user-interface thread through ZQUi().RunOnUIThread, from whichever thread
// asks. A dialog that could not be shown counts as cancelled.
// Install it (OptionQuestionHook) while the main window lives.

#include "operations/ZQOptionQuestion.h"

class ZQQtOptionQuestion final : public ZQOptionQuestion {
public:
    int AskAttributes(ZQAttributesQuestion& question) override;
    int AskTimestamps(ZQTimestampQuestion& question) override;
};
