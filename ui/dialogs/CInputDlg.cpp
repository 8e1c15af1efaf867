/*
 * Asks for one line of text with a combo box. Its drop-down list is filled from the non-empty
 * history entries, and the edit text is exchanged with `text`. The caption and the items are set
 * before the base initialisation runs. The input method is closed when the window is destroyed.
 */
#include "ui/dialogs/CInputDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQStringList.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/framework/ZQDataExchange.h"

#include <QComboBox>
#include <QString>

namespace {

constexpr int kPromptText = 1083;
constexpr int kInputCombo = 1479;

const ZQDialogTemplate kTemplate{
    CInputDlg::kTemplateId,
    "文字列の入力",
    0,
    {
        {kPromptText, ZQControlKind::Static, "", 0, {0, 0, 1, 2}},
        {kInputCombo, ZQControlKind::ComboBox, "", 0, {1, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {2, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {2, 1}},
    },
};

}  // namespace

CInputDlg::CInputDlg() : ZQDialog(kTemplate) {}

bool CInputDlg::OnInitDialog()
{
    SetWindowText(caption);
    if (history) {
        auto* combo = static_cast<QComboBox*>(GetDlgItem(kInputCombo));
        // Empty entries are skipped, so the combo may have fewer items than the history has
        // entries.
        for (int i = 0; i < history->GetSize(); ++i) {
            if (!history->GetAt(i).empty())
                combo->addItem(QString::fromStdString(history->GetAt(i)));
        }
    }
    return ZQDialog::OnInitDialog();
}

void CInputDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kPromptText, prompt);
    DDX_Text(dx, kInputCombo, text);
}

void CInputDlg::OnDestroy()
{
    CloseIme();
}
