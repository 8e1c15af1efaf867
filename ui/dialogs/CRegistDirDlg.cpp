/*
 * Runs the jump-directory entry dialog over title and directory. OnInitDialog may prefill both
 * from the active pane, the browse button replaces both from the destination selection, and OnOK
 * passes the directory through ZQTypedDirectory::EndWithFolder.
 */
#include "ui/dialogs/CRegistDirDlg.h"

#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "operations/ZQCommandStarterServices.h"
#include "ui/dialogs/ZQTypedDirectory.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

const ZQDialogTemplate kTemplate{
    CRegistDirDlg::kTemplateId,
    "ディレクトリ登録",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・タイトル(&T)", 0, {0, 0, 1, 3}},
        {CRegistDirDlg::kTitleEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 3}},
        {IDC_STATIC, ZQControlKind::Static, "・ディレクトリ(&D)", 0, {2, 0, 1, 3}},
        {CRegistDirDlg::kDirectoryEdit, ZQControlKind::Edit, "", 0, {3, 0, 1, 2}},
        {CRegistDirDlg::kBrowseButton, ZQControlKind::Button, "参照(&R)...", 0, {3, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {4, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {4, 2}},
    },
};

}  // namespace

CRegistDirDlg::CRegistDirDlg() : ZQDialog(kTemplate) {}

bool CRegistDirDlg::OnInitDialog()
{
    // This applies only when the opener left both fields empty. Without a factory or a list for
    // the active pane, the boxes start empty.
    if (title.empty() && directory.empty()) {
        ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        if (const ZQFileOperator* list = factory ? factory->GetCurrentList(factory->GetActivePaneIndex()) : nullptr) {
            ZQPath folder = list->GetPath();
            folder.RemoveTrailingBackslash();
            directory = folder.GetText();
            title = folder.GetFileName();
        }
    }
    return ZQDialog::OnInitDialog();
}

void CRegistDirDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kTitleEdit, title);
    DDX_Text(dx, kDirectoryEdit, directory);
}

void CRegistDirDlg::OnOK()
{
    ZQTypedDirectory::EndWithFolder(*this, directory, kDirectoryEdit);
}

bool CRegistDirDlg::OnCommand(int id, int code)
{
    if (id == kBrowseButton && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CRegistDirDlg::OnBrowse()
{
    UpdateData(true);
    const ZQPath chosen = CommandStarterServices().SelectDestination(ZQPath(directory), "ディレクトリ選択");
    // An empty path leaves both fields as they were. Otherwise the title is always replaced, even
    // one the user typed.
    if (chosen.IsEmpty())
        return;
    ZQPath folder = chosen;
    folder.RemoveTrailingBackslash();
    directory = folder.GetText();
    title = folder.GetFileName();
    UpdateData(false);
}
