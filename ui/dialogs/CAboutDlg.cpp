/*
 * Builds the About box from a fixed template: a title line, a heading, a read-only multi-line
 * report and an OK button. The constructor stores both texts. DoDataExchange only copies them into
 * the controls, never back. OnInitDialog then switches the report to a fixed-pitch look.
 */
#include "ui/dialogs/CAboutDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQFixedPitchText.h"
#include "ui/framework/ZQDataExchange.h"

#include <QPlainTextEdit>

namespace {

constexpr int kTitleText = 1631;
constexpr int kReportEdit = 1369;

const ZQDialogTemplate kTemplate{
    CAboutDlg::kTemplateId,
    CAboutDlg::kCaption,
    0,
    {
        {kTitleText, ZQControlKind::Static, "", 0, {0, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・実行環境の情報", 0, {1, 0, 1, 2}},
        {kReportEdit, ZQControlKind::Edit, "", kStyleMultiLine | kStyleReadOnly, {2, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {3, 1}},
    },
};

}  // namespace

CAboutDlg::CAboutDlg(std::string title, std::string report)
    : ZQDialog(kTemplate), m_title(std::move(title)), m_report(std::move(report))
{
}

bool CAboutDlg::OnInitDialog()
{
    const bool focus = ZQDialog::OnInitDialog();
    // A null control leaves the report in the default font; the base result still decides focus.
    if (auto* edit = static_cast<QPlainTextEdit*>(GetDlgItem(kReportEdit)))
        ShowFixedPitch(*edit);
    return focus;
}

void CAboutDlg::DoDataExchange(ZQDataExchange& dx)
{
    // Both texts are only shown: reading the report back would turn its
    // line ends into the control's.
    if (dx.m_bSaveAndValidate)
        return;
    DDX_Text(dx, kTitleText, m_title);
    DDX_Text(dx, kReportEdit, m_report);
}
