/*
 * Runs the automatic-sort table: one row per existing drive ("C:") and a last row for network
 * paths, each showing the stored ZQSortOption for its path. Fill rebuilds every row from the
 * stored settings. EditSelected edits the selected rows through CSortOptionDlg, saves one copy per
 * row and calls Fill again, so the table shows what is stored. Space, a double click, the edit
 * button or a drive letter key start an edit.
 */
#include "ui/dialogs/CDefaultSortDlg.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "platform/VolumeApi.h"
#include "ui/dialogs/CSortOptionDlg.h"
#include "ui/framework/CRevListCtrl.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The network row's drive text, shown as \\UNC; PathOfRow maps it to the path \\.
constexpr char kUncRow[] = "\\\\UNC";

const ZQDialogTemplate kTemplate{
    CDefaultSortDlg::kTemplateId,
    "自動ソート設定",
    0,
    {
        {CDefaultSortDlg::kListId, ZQControlKind::ListView, "", 0, {0, 0, 1, 3}},
        {CDefaultSortDlg::kEditButton, ZQControlKind::Button, "条件変更(&S)...", 0, {1, 0}},
        {IDOK, ZQControlKind::Button, "閉じる", kStyleDefault, {1, 2}},
    },
};

const char* KeyText(int key)
{
    static const char* const kTexts[] = {"ファイル", "拡張子", "修正時刻", "サイズ", "作成時刻", "アクセス時刻", "なし"};
    // Key values 0 to 6 have a name; any other value shows as 不明.
    return key >= 0 && key < 7 ? kTexts[key] : "不明";
}

}  // namespace

CDefaultSortDlg::CDefaultSortDlg() : ZQDialog(kTemplate) {}

std::vector<std::string> CDefaultSortDlg::SortColumns(const ZQSortOption& option)
{
    const std::uint32_t groups = option.GetAttributeGroups();
    std::string letters;
    const std::pair<std::uint32_t, char> kLetters[] = {
        {ZQSortOption::kGroupDirectories, 'D'}, {ZQSortOption::kGroupReadOnly, 'R'}, {ZQSortOption::kGroupHidden, 'H'},
        {ZQSortOption::kGroupSystem, 'S'},      {ZQSortOption::kGroupArchive, 'A'},
    };
    // One place per group in the order D R H S A, with a space when the group is off, so the
    // column is always five characters: directories and hidden alone give "D H  ".
    for (const auto& [bit, letter] : kLetters)
        letters += (groups & bit) ? letter : ' ';
    return {KeyText(option.GetKey()), option.IsReverse() ? "降▼" : "昇▲", letters, option.GetPriorityExtensions()};
}

CRevListCtrl* CDefaultSortDlg::List() const
{
    return dynamic_cast<CRevListCtrl*>(GetDlgItem(kListId));
}

bool CDefaultSortDlg::OnInitDialog()
{
    CRevListCtrl* list = List();
    // Several drives are given one setting at a time.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const std::pair<const char*, int> kColumns[] = {{"ドライブ", 60}, {"種別", 210}, {"自動ソート", 80},
                                                    {"順", 40},       {"属性", 60},  {"拡張子", 100}};
    int column = 0;
    for (const auto& [text, width] : kColumns)
        list->InsertColumn(column++, text, width);
    Fill();
    return ZQDialog::OnInitDialog();
}

void CDefaultSortDlg::Fill()
{
    CRevListCtrl* list = List();
    // The focused row is kept across the refill by its index, so after an edit the same row stays
    // selected.
    const int selected = list->GetFocusedItem();
    list->clear();
    const plat::DWORD drives = plat::GetLogicalDrives();
    for (int drive = 0; drive < 26; ++drive) {
        if (!(drives & (1u << drive)))
            continue;
        const std::string root = std::string(1, static_cast<char>('A' + drive)) + ":";
        const int row = list->InsertItem(-1, root);
        list->SetItemText(row, 1, DriveDescription(root + "\\"));
    }
    const int unc = list->InsertItem(-1, kUncRow);
    list->SetItemText(unc, 1, "ネットワーク");
    // Sort columns are filled only after all rows exist, because PathOfRow reads each row's drive
    // text back from the list.
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const std::vector<std::string> texts = SortColumns(ZQSortOption::ForPath(PathOfRow(row)));
        for (std::size_t i = 0; i < texts.size(); ++i)
            list->SetItemText(row, static_cast<int>(i) + 2, texts[i]);
    }
    int chosen = selected;
    // With no row kept, the current directory's drive row is chosen. The network row is chosen
    // when the directory has no drive or its drive is not listed; for example, a root of "D:\"
    // matches row "D:".
    if (chosen < 0) {
        chosen = unc;
        const std::string drive = currentDirectory.GetRoot().substr(0, 2);
        for (int row = 0; row < unc && currentDirectory.GetDriveIndex() >= 0; ++row)
            if (list->GetItemText(row, 0) == drive)
                chosen = row;
    }
    // The min keeps a kept index inside the list when a drive has gone since the last fill.
    list->SelectItem(std::min(chosen, list->GetItemCount() - 1));
}

std::string CDefaultSortDlg::PathOfRow(int row) const
{
    const std::string drive = List()->GetItemText(row, 0);
    return drive == kUncRow ? std::string("\\\\") : drive + "\\";
}

std::vector<int> CDefaultSortDlg::SelectedRows() const
{
    CRevListCtrl* list = List();
    std::vector<int> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void CDefaultSortDlg::EditSelected()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    CSortOptionDlg dialog;
    dialog.caption = "自動ソート条件";
    if (rows.size() == 1)
        dialog.caption += "(" + List()->GetItemText(rows.front(), 0) + ")";
    // Several rows start from the first selected row's setting, and all of them receive the same
    // edited setting.
    dialog.sortOption = ZQSortOption::ForPath(PathOfRow(rows.front()));
    if (dialog.DoModal() != IDOK)
        return;
    for (int row : rows) {
        // Each copy takes its own row's path before Save, so one edit is stored once per selected
        // drive.
        ZQSortOption option = dialog.sortOption;
        option.SetPath(PathOfRow(row));
        option.Save();
    }
    Fill();
}

bool CDefaultSortDlg::OnCommand(int id, int code)
{
    if ((id == kEditButton && code == BN_CLICKED) || (id == kListId && code == NM_DBLCLK)) {
        EditSelected();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

bool CDefaultSortDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    CRevListCtrl* list = List();
    if (event->type() != QEvent::KeyPress || (target != list && target != list->viewport()))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space) {
        EditSelected();
        return true;
    }
    // A letter key selects only its drive's row and edits it; the key is taken even when that
    // drive has no row.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const std::string drive = std::string(1, static_cast<char>('A' + (key - Qt::Key_A))) + ":";
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row, 0) == drive) {
            list->ClearSelection();
            list->SelectItem(row);
            EditSelected();
            break;
        }
    }
    return true;
}
