#pragma once
// "関連付けされたアプリケーション": which program opens the cursor file: the
// extension's viewer (row 0), its editor (row 1) or one of its further
// programs (rows 2 on; keys 1-9 pick them). The opener sets the extension
// and reads `result` after IDOK: 0 viewer, 1 editor, 2 + n the n-th
// further program; -1 after Cancel. User-interface thread.

#include "ui/framework/ZQDialog.h"

#include <string>

class COpenOtherAppDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 197;
    static constexpr int kList = 1416;

    COpenOtherAppDlg();

    std::string extension;
    int result = -1;

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    int m_otherCount = 0;
};
