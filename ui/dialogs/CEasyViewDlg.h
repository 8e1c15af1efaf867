#pragma once
// "簡易ビューワ": held while a launched viewer runs. Shift ends it with
// IDOK (the opener then ends the viewer), Ctrl with IDCANCEL (the viewer
// keeps running), and the viewer's own end with IDCANCEL. The opener sets
// the viewer's process handle and keeps it. User-interface thread.

#include "platform/WinTypes.h"
#include "ui/framework/ZQDialog.h"

class CEasyViewDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 164;
    static constexpr int kTimerId = 1;
    static constexpr int kPollMs = 10;

    CEasyViewDlg();

    /// The viewer's process; null: nothing to wait for.
    plat::HANDLE process = nullptr;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnDestroy() override;
};
