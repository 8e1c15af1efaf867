#pragma once
// Chooses the standard text viewer: the built-in one (whose appearance its
// own options dialog edits) or an external program. Works on the option
// values in memory and stores them on OK; loading and saving them is the
// opener's business. User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class COptionTextViewerDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 176;
    static constexpr int kBuiltInRadio = 1343;
    static constexpr int kExternalRadio = 1344;
    static constexpr int kBuiltInOptionsButton = 1377;
    static constexpr int kViewerEdit = 1340;
    static constexpr int kBrowseButton = 1081;
    static constexpr int kKillByShiftCheck = 1342;

    COptionTextViewerDlg();

    /// 0 the built-in viewer, 1 the external one.
    int viewerKind = 0;
    std::string externalViewer;
    int killByShift = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    /// Enables the controls of the built-in or of the external viewer.
    void EnableFor(bool external);
    void ChooseViewer();
};
