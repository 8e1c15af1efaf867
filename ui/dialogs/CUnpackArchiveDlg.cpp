/*
 * Holds the extraction choices in public fields that DoDataExchange ties to the edit, the check
 * box and the radios. OnInitDialog fills missing directories with the current directory and resets
 * the destination and the rule. The three buttons go through OnCommand, and each reads the
 * controls back first, so a button changes only the destination. OnOK turns the destination into
 * the program's path form.
 */
#include "ui/dialogs/CUnpackArchiveDlg.h"

#include "common/ZQTypedPath.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "operations/ZQCommandStarterServices.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

using D = CUnpackArchiveDlg;

const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    "書庫の解凍",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・解凍先", 0, {0, 0, 1, 3}},
        {D::kDestinationEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 3}},
        {D::kBrowseButton, ZQControlKind::Button, "参照(&R)...", 0, {2, 0}},
        {D::kOppositeButton, ZQControlKind::Button, "反対窓のディレクトリ(&T)", 0, {2, 1}},
        {D::kCurrentButton, ZQControlKind::Button, "カレントディレクトリ", 0, {2, 2}},
        {D::kArchiveNameCheck, ZQControlKind::CheckBox, "書庫名をディレクトリにする(&S)", 0, {3, 0, 1, 3}},
        {IDC_STATIC, ZQControlKind::GroupBox, "同名ファイルの解凍方法", 0, {4, 0, 2, 3}},
        {D::kUpdateRadio, ZQControlKind::RadioButton, "新しければ更新(&A)", kStyleGroup, {4, 0, 1, 3}},
        {D::kOverwriteRadio, ZQControlKind::RadioButton, "上書き解凍(&W)", 0, {5, 0, 1, 3}},
        {IDOK, ZQControlKind::Button, "解凍", kStyleDefault, {6, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {6, 2}},
    },
};

}  // namespace

CUnpackArchiveDlg::CUnpackArchiveDlg() : ZQDialog(kTemplate) {}

bool CUnpackArchiveDlg::OnInitDialog()
{
    if (initialDirectory.IsEmpty())
        initialDirectory = ZQCurrentDir::GetCurrentDir();
    // The destination always starts as the starting directory, replacing any value the opener set.
    destination = initialDirectory.GetText();
    if (oppositeDirectory.IsEmpty())
        oppositeDirectory = ZQCurrentDir::GetCurrentDir();
    // The rule always starts at 0, so 新しければ更新 is checked on every opening.
    overwriteRule = 0;
    return ZQDialog::OnInitDialog();
}

void CUnpackArchiveDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kDestinationEdit, destination);
    DDX_Check(dx, kArchiveNameCheck, archiveNameDirectory);
    DDX_Radio(dx, kUpdateRadio, overwriteRule);
}

bool CUnpackArchiveDlg::OnCommand(int id, int code)
{
    // Only clicks are handled here; other notifications go to the base.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kBrowseButton:
        OnBrowse();
        return true;
    case kOppositeButton:
        SetDestination(oppositeDirectory);
        return true;
    case kCurrentButton:
        SetDestination(initialDirectory);
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CUnpackArchiveDlg::OnOK()
{
    // A failed exchange keeps the dialog open with the destination as typed.
    if (!UpdateData(true))
        return;
    destination = ZQTypedPath::ToProgram(destination);
    EndDialog(IDOK);
}

void CUnpackArchiveDlg::OnBrowse()
{
    // Reading the controls first makes the typed text the browser's starting point. It also keeps
    // the check box and radio when the fields are written back.
    if (!UpdateData(true))
        return;
    const ZQPath chosen = CommandStarterServices().SelectDestination(ZQPath(destination), "解凍先の選択");
    // An empty choice, as after cancelling the browser, leaves the edit unchanged.
    if (chosen.IsEmpty())
        return;
    destination = chosen.GetText();
    UpdateData(false);
}

void CUnpackArchiveDlg::SetDestination(const ZQPath& directory)
{
    if (!UpdateData(true))
        return;
    destination = directory.GetText();
    UpdateData(false);
}
