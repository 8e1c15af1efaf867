/*
 * Keeps the viewer-wait dialog open while a timer polls every kPollMs milliseconds. OnTimer closes
 * it on Shift, on Ctrl or when the viewer process has ended, and OnDestroy stops the timer.
 */
#include "ui/dialogs/CEasyViewDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/ChangeApi.h"
#include "ui/framework/ZQQtUiService.h"

namespace {

const ZQDialogTemplate kTemplate{
    CEasyViewDlg::kTemplateId,
    "簡易ビューワ",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "zq/yは待機中です...", 0, {0, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "[Shift]：ビューワを終了させる", kStyleDefault, {1, 0}},
        {IDCANCEL, ZQControlKind::Button, "[Ctrl]：ビューワはそのまま", 0, {1, 1}},
    },
};

}  // namespace

CEasyViewDlg::CEasyViewDlg() : ZQDialog(kTemplate) {}

bool CEasyViewDlg::OnInitDialog()
{
    // Without a timer nothing would ever close the dialog, so it closes at once with IDCANCEL.
    if (!SetTimer(kTimerId, kPollMs)) {
        EndDialog(IDCANCEL);
        return true;
    }
    return ZQDialog::OnInitDialog();
}

void CEasyViewDlg::OnTimer(int)
{
    // The viewer has the keyboard while this waits: only the window
    // system knows what is held.
    const unsigned int keys = ZQQtUiService::LiveModifierKeys();
    // Shift is tested first, so holding both keys gives IDOK.
    if (keys & MK_SHIFT)
        OnOK();
    else if (keys & MK_CONTROL)
        OnCancel();
    else if (!process || plat::WaitForSingleObject(process, 0) != plat::WAIT_TIMEOUT)
        OnCancel();
}

void CEasyViewDlg::OnDestroy()
{
    KillTimer(kTimerId);
    process = nullptr;
}
