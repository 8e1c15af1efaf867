/*
 * Shows a report in a read-only multi-line edit with a close button. Initialisation sets the
 * caption, runs the base initialisation, can switch the edit to fixed-pitch display, and then
 * drops any selection. The data exchange only writes the text into the control.
 */
#include "ui/dialogs/CReportDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQFixedPitchText.h"
#include "ui/framework/ZQDataExchange.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr int kReportEdit = 1271;

const ZQDialogTemplate kTemplate{
    CReportDlg::kTemplateId,
    "Report",
    0,
    {
        {kReportEdit, ZQControlKind::Edit, "", kStyleMultiLine | kStyleReadOnly, {0, 0}},
        {IDOK, ZQControlKind::Button, "閉じる(&C)", kStyleDefault, {1, 0}},
    },
};

}  // namespace

CReportDlg::CReportDlg() : ZQDialog(kTemplate) {}

bool CReportDlg::OnInitDialog()
{
    SetWindowText(title);
    const bool focus = ZQDialog::OnInitDialog();
    // The fixed-pitch display and the cursor handling apply only when the edit control is found.
    if (auto* edit = static_cast<QPlainTextEdit*>(GetDlgItem(kReportEdit))) {
        if (fixedPitch)
            ShowFixedPitch(*edit);
        QTextCursor cursor = edit->textCursor();
        cursor.clearSelection();
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
    return focus;
}

void CReportDlg::DoDataExchange(ZQDataExchange& dx)
{
    // The report is only shown: reading the control back would turn the
    // text's line ends into the control's.
    if (!dx.m_bSaveAndValidate)
        DDX_Text(dx, kReportEdit, text);
}
