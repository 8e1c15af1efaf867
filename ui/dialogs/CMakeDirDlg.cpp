/*
 * Builds the new-directory dialog from a template: a read-only parent field, a name combo box and
 * two buttons. On opening it proposes a dated name and lists it above the stored history. OK
 * cleans the typed name, moves it to the newest place in the history and saves the history before
 * closing. The history object exists only from OnInitDialog until OnDestroy.
 */
#include "ui/dialogs/CMakeDirDlg.h"

#include "common/ZQFileUtil.h"
#include "common/ZQWinConstants.h"
#include "platform/TimeApi.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/framework/ZQDataExchange.h"

#include <QComboBox>

#include <algorithm>
#include <cstdio>

namespace {

const ZQDialogTemplate kTemplate{
    CMakeDirDlg::kTemplateId,
    "新規ディレクトリ作成",
    0,
    {
        {CMakeDirDlg::kParentEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 3}},
        {IDC_STATIC, ZQControlKind::Static, "新しいサブディレクトリ", 0, {1, 0, 1, 3}},
        {CMakeDirDlg::kNameCombo, ZQControlKind::ComboBox, "", 0, {2, 0, 1, 3}},
        {IDOK, ZQControlKind::Button, "作成", kStyleDefault, {3, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {3, 2}},
    },
};

}  // namespace

CMakeDirDlg::CMakeDirDlg() : ZQDialog(kTemplate) {}

std::string CMakeDirDlg::ProposedName(const ZQPath& parent, const plat::SYSTEMTIME& today)
{
    char date[16];
    // Each field is reduced modulo its width so the text never outgrows the format: year 1234,
    // month 5, day 6 gives "12340506", 9 bytes with the terminator, inside the 16-byte buffer.
    std::snprintf(date, sizeof date, "%04u%02u%02u", today.wYear % 10000u, today.wMonth % 100u, today.wDay % 100u);
    const ZQPath wanted(parent.GetText(), date);
    ZQPath unique;
    // When MakeUniqueFileName reports failure, the bare date is offered instead.
    return MakeUniqueFileName(wanted, unique) ? unique.GetFileName() : std::string(date);
}

bool CMakeDirDlg::OnInitDialog()
{
    plat::SYSTEMTIME today;
    plat::GetLocalTime(&today);
    newName = ProposedName(parentDirectory, today);
    auto* combo = static_cast<QComboBox*>(GetDlgItem(kNameCombo));
    combo->addItem(QString::fromStdString(newName));
    m_history = std::make_unique<ZQHistoryList>();
    m_history->Resize(kHistorySize);
    m_history->Load(kHistorySection);
    for (int i = 0; i < m_history->GetSize(); ++i) {
        // Empty history slots are skipped, so the drop-down holds no blank rows.
        if (!m_history->GetAt(i).empty())
            combo->addItem(QString::fromStdString(m_history->GetAt(i)));
    }
    ZQDialog::OnInitDialog();
    // The name is what the user came to type, not the folder shown above it.
    GotoDlgCtrl(kNameCombo);
    return false;
}

void CMakeDirDlg::DoDataExchange(ZQDataExchange& dx)
{
    // The parent goes through a copy, so the read-only field is filled but anything read back from
    // it is dropped.
    std::string parent = parentDirectory.GetText();
    DDX_Text(dx, kParentEdit, parent);
    DDX_Text(dx, kNameCombo, newName);
}

void CMakeDirDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    newName = CRenameFileDlg::TrimBlanks(newName);
    std::replace(newName.begin(), newName.end(), '/', '\\');
    if (!newName.empty() && m_history) {
        // Removing before adding keeps a single entry for the name, now the newest.
        m_history->Remove(newName);
        m_history->Add(newName);
        m_history->Save(kHistorySection);
    }
    UpdateData(false);
    EndDialog(IDOK);
}

void CMakeDirDlg::OnDestroy()
{
    m_history.reset();
    CloseIme();
}
