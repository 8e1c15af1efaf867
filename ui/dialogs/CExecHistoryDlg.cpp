/*
 * Lists the entries of a ZQHistoryExec, one row per command line, and keeps a label showing the
 * folder of the focused row. The opener's history pointer is read again by every fill, focus
 * change, OK and clear, so it must stay valid while the dialog is open. OK copies the focused
 * entry into resultCommand and resultDirectory before ending, and the clear button empties the
 * history and refills the list.
 */
#include "ui/dialogs/CExecHistoryDlg.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryExec.h"
#include "ui/framework/CRevListCtrl.h"

namespace {

const ZQDialogTemplate kTemplate{
    CExecHistoryDlg::kTemplateId,
    "実行ヒストリ",
    0,
    {
        {CExecHistoryDlg::kList, ZQControlKind::ListView, "", 0, {0, 0, 1, 3}},
        {CExecHistoryDlg::kDirectoryText, ZQControlKind::Static, "実行ディレクトリ:", 0, {1, 0, 1, 3}},
        {CExecHistoryDlg::kClearButton, ZQControlKind::Button, "履歴のクリア", 0, {2, 0}},
        {IDOK, ZQControlKind::Button, "実行(&X)", kStyleDefault, {2, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル(&C)", 0, {2, 2}},
    },
};

}  // namespace

CExecHistoryDlg::CExecHistoryDlg() : ZQDialog(kTemplate) {}

CRevListCtrl* CExecHistoryDlg::List() const
{
    return static_cast<CRevListCtrl*>(GetDlgItem(kList));
}

bool CExecHistoryDlg::OnInitDialog()
{
    ZQDialog::OnInitDialog();
    // Without a history there is nothing to list, so the dialog ends as cancelled at once.
    if (!history) {
        EndDialog(IDCANCEL);
        return false;
    }
    List()->InsertColumn(0, "履歴", 300);
    FillList();
    List()->setFocus();
    return false;
}

void CExecHistoryDlg::FillList()
{
    CRevListCtrl* list = List();
    list->clear();
    std::string command;
    std::string directory;
    // Rows are read until ReadItem fails, so the list has one row per readable entry, and an empty
    // history gives an empty list.
    for (int row = 0; history->ReadItem(row, command, directory); ++row)
        list->InsertItem(row, command);
    list->resizeColumnToContents(0);
    list->SelectItem(0);
    ShowDirectory();
}

void CExecHistoryDlg::ShowDirectory()
{
    std::string command;
    std::string directory;
    history->ReadItem(List()->GetFocusedItem(), command, directory);
    SetDlgItemText(kDirectoryText, "実行ディレクトリ:" + directory);
}

void CExecHistoryDlg::OnOK()
{
    // When the focused row cannot be read, for example because the history is empty, the dialog
    // stays open and the results are left as they were.
    if (!history->ReadItem(List()->GetFocusedItem(), resultCommand, resultDirectory))
        return;
    EndDialog(IDOK);
}

bool CExecHistoryDlg::OnCommand(int id, int code)
{
    if (id == kList && code == LVN_ITEMCHANGED) {
        ShowDirectory();
        return true;
    }
    // A double-click takes the same path as OK, including staying open on an unreadable row.
    if (id == kList && code == NM_DBLCLK) {
        OnOK();
        return true;
    }
    if (id == kClearButton && code == BN_CLICKED) {
        OnClear();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CExecHistoryDlg::OnClear()
{
    const unsigned int type = MB_YESNOCANCEL | MB_ICONQUESTION;
    if (ZQUi().MessageBox("ヒストリをクリアしてもよろしいですか？", "実行ヒストリ", type).id != IDYES)
        return;
    history->ClearItems();
    FillList();
}
