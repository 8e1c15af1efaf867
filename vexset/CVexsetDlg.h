#pragma once
// The launcher shown when the configuration program is started by hand:
// one button per settings dialog, each calling the program's own
// configuration object as the file manager does over the bus. Closing it
// ends the program. User-interface thread only.

#include "ui/framework/ZQDialog.h"

class CZQConfig;

class CVexsetDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 102;
    static constexpr int kEditorButton = 1000;
    static constexpr int kViewerButton = 1001;
    static constexpr int kKeyBindButton = 1006;
    static constexpr int kMouseButton = 1003;
    static constexpr int kOthersButton = 1004;
    static constexpr int kKeyListButton = 1005;

    /// `config` answers the buttons and outlives the dialog.
    explicit CVexsetDlg(CZQConfig& config);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CZQConfig& m_config;
};
