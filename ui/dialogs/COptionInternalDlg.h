#pragma once
// "仮想フォルダの使用設定": which archive kinds and file trays open as
// folders, one check box per bit of the option "VFolder". OK stores them
// in the option value (saved with the other options); Cancel keeps it.
// User-interface thread.

#include "ui/framework/ZQDialog.h"

class COptionInternalDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 226;

    COptionInternalDlg();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnOK() override;

private:
    int m_checks[6] = {};
};
