/*
 * Lists the jump directories of one page per tab, with a key, title and destination for each of
 * the jump directory's fixed number of rows. It closes with the picked row's destination. Through
 * the jump directory's active page, a tab change sets which page ReadItem reads, so ShowTab and
 * OnOK set that page first. Editing, deleting and page changes write to the jump directory, save
 * it, and then rebuild the tabs or refill the list.
 */
#include "ui/dialogs/CJumpDirDlg.h"

#include "common/ZQInputState.h"
#include "common/ZQPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQJumpDir.h"
#include "ui/dialogs/CInputDlg.h"
#include "ui/dialogs/CRegistDirDlg.h"
#include "ui/dialogs/detail/ZQListKeys.h"
#include "ui/framework/CRevListCtrl.h"

#include <QKeyEvent>
#include <QTabBar>

using zqdialogs::detail::HandlePickKeys;
using zqdialogs::detail::ReadListKey;
using zqdialogs::detail::TabText;

namespace {

constexpr int kKeyColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kDestColumn = 2;

const ZQDialogTemplate kTemplate{
    CJumpDirDlg::kTemplateId,
    "ジャンプディレクトリ",
    0,
    {
        {CJumpDirDlg::kTabs, ZQControlKind::TabControl, "", 0, {0, 0, 1, 4}},
        {CJumpDirDlg::kList, ZQControlKind::ListView, "", 0, {1, 0, 1, 4}},
        {CJumpDirDlg::kEditButton, ZQControlKind::Button, "編集(&R)", 0, {2, 0}},
        {CJumpDirDlg::kDeleteButton, ZQControlKind::Button, "削除(&D)", 0, {2, 1}},
        {IDOK, ZQControlKind::Button, "移動", kStyleDefault, {2, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {2, 3}},
        {CJumpDirDlg::kAddPageButton, ZQControlKind::Button, "ページ追加(&A)", 0, {3, 0}},
        {CJumpDirDlg::kRenamePageButton, ZQControlKind::Button, "ページ名変更(&N)", 0, {3, 1}},
        {CJumpDirDlg::kDeletePageButton, ZQControlKind::Button, "ページ削除(&P)", 0, {3, 2}},
    },
};

/// The key a row is picked with, as the delete question names it.
char KeyCharOfRow(int row)
{
    // Row 0 is '1', row 9 is 'A' and row 34 is 'Z'. From row 35 the sequence starts again at '1'.
    if (row < 9)
        return static_cast<char>('1' + row);
    if (row < 35)
        return static_cast<char>('A' + row - 9);
    return static_cast<char>('1' + row - 35);
}

std::string PageText(int page, const std::string& title)
{
    // Page 2 titled "Work" gives 2ページ目の、"Work".
    return std::to_string(page) + "ページ目の、\"" + title + "\"";
}

}  // namespace

CJumpDirDlg::CJumpDirDlg() : ZQDialog(kTemplate) {}

QTabBar* CJumpDirDlg::Tabs() const
{
    return static_cast<QTabBar*>(GetDlgItem(kTabs));
}

CRevListCtrl* CJumpDirDlg::List() const
{
    return static_cast<CRevListCtrl*>(GetDlgItem(kList));
}

int CJumpDirDlg::SelectedRow() const
{
    return List()->GetFocusedItem();
}

int CJumpDirDlg::CurrentPage() const
{
    // With no tab, this answers page 0.
    const int index = Tabs()->currentIndex();
    return index < 0 ? 0 : Tabs()->tabData(index).toInt();
}

bool CJumpDirDlg::OnInitDialog()
{
    ZQDialog::OnInitDialog();
    if (!jumpDir) {
        EndDialog(IDCANCEL);
        return false;
    }
    List()->InsertColumn(kKeyColumn, "", 20);
    List()->InsertColumn(kTitleColumn, "タイトル", 200);
    List()->InsertColumn(kDestColumn, "移動先", 300);
    BuildTabs();
    FillList();
    List()->SelectItem(0);
    List()->setFocus();
    return false;
}

void CJumpDirDlg::BuildTabs()
{
    m_building = true;
    QTabBar* tabs = Tabs();
    while (tabs->count() > 0)
        tabs->removeTab(0);
    // The page walk below moves the active page, so it is remembered and then restored. The same
    // page's tab is then selected.
    const int remembered = jumpDir->GetActivePage();
    // Pages count from 1 without gaps; the walk ends at the first missing one.
    for (int page = 1; jumpDir->SetActivePage(page); ++page) {
        const int index = tabs->addTab(TabText(std::to_string(page) + "." + jumpDir->GetPageTitle(page)));
        tabs->setTabData(index, page);
    }
    jumpDir->SetActivePage(remembered);
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->tabData(index).toInt() == jumpDir->GetActivePage())
            tabs->setCurrentIndex(index);
    // Deleting a page needs at least two pages, so the last page can never be deleted.
    EnableDlgItem(kDeletePageButton, tabs->count() >= 2);
    m_building = false;
}

void CJumpDirDlg::FillList()
{
    CRevListCtrl* list = List();
    // The selected row is read before clear(), so the same row stays selected after the refill.
    const int selected = SelectedRow();
    list->clear();
    for (int row = 0; row < ZQJumpDir::kKeyCount; ++row) {
        list->InsertItem(row, jumpDir->GetItemKey(row));
        std::string title;
        std::string dest;
        // Rows that ReadItem cannot read keep only their key and have empty title and destination
        // columns.
        if (jumpDir->ReadItem(0, row, title, dest)) {
            list->SetItemText(row, kTitleColumn, title);
            list->SetItemText(row, kDestColumn, dest);
        }
    }
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    if (selected >= 0)
        list->SelectItem(selected);
}

void CJumpDirDlg::ShowTab(int index)
{
    QTabBar* tabs = Tabs();
    if (index < 0 || index >= tabs->count())
        return;
    m_building = true;
    tabs->setCurrentIndex(index);
    m_building = false;
    // The active page is switched before FillList, because ReadItem reads from the active page.
    jumpDir->SetActivePage(tabs->tabData(index).toInt());
    FillList();
    List()->setFocus();
}

void CJumpDirDlg::ShowPage(int page)
{
    QTabBar* tabs = Tabs();
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->tabData(index).toInt() == page) {
            ShowTab(index);
            return;
        }
    }
    // When the page has no tab, this falls back to the last tab. After page 3 of 3 is deleted and
    // the pages renumbered, page 2 is shown.
    ShowTab(tabs->count() - 1);
}

void CJumpDirDlg::ChooseRow(int row)
{
    List()->SelectItem(row);
    OnOK();
}

void CJumpDirDlg::OnOK()
{
    const int row = SelectedRow();
    // With Shift held, OK leaves the dialog open.
    if (row < 0 || IsShiftDown())
        return;
    // The active page is set to match the shown tab before ReadItem is called.
    jumpDir->SetActivePage(CurrentPage());
    std::string title;
    std::string dest;
    // A row with no destination keeps the dialog open.
    if (!jumpDir->ReadItem(0, row, title, dest) || dest.empty())
        return;
    result = dest;
    EndDialog(IDOK);
}

bool CJumpDirDlg::OnCommand(int id, int code)
{
    if (id == kTabs && code == TCN_SELCHANGE) {
        if (!m_building)
            ShowTab(Tabs()->currentIndex());
        return true;
    }
    if (id == kList && code == NM_DBLCLK) {
        OnOK();
        return true;
    }
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kEditButton:
        OnEdit();
        return true;
    case kDeleteButton:
        OnDelete();
        return true;
    case kAddPageButton:
        OnAddPage();
        return true;
    case kDeletePageButton:
        OnDeletePage();
        return true;
    case kRenamePageButton:
        OnRenamePage();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

bool CJumpDirDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& press = static_cast<const QKeyEvent&>(*event);
    const auto key = ReadListKey(press);
    const bool onLists = target == List() || target == List()->viewport() || target == Tabs();
    if (HandlePickKeys(press, [this](int tab) { ShowTab(tab); }, [this](int row) { ChooseRow(row); }))
        return true;
    // Plain Left/Right, or Ctrl+PageUp/PageDown, change the tab while the focus is on the list or
    // the tab strip.
    const bool previous = press.key() == Qt::Key_Left || (press.key() == Qt::Key_PageUp && key.ctrl);
    const bool next = press.key() == Qt::Key_Right || (press.key() == Qt::Key_PageDown && key.ctrl);
    if ((previous || next) && onLists) {
        ShowTab(Tabs()->currentIndex() + (previous ? -1 : 1));
        // The tab strip would move once more by itself.
        return target == Tabs();
    }
    return false;
}

void CJumpDirDlg::OnEdit()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CRegistDirDlg edit;
    jumpDir->ReadItem(0, row, edit.title, edit.directory);
    if (edit.DoModal() == IDOK) {
        std::string title = edit.title;
        // An empty title becomes the directory's file name. If that is empty too, the whole
        // directory text is used.
        if (title.empty())
            title = ZQPath(edit.directory).GetFileName();
        if (title.empty())
            title = edit.directory;
        jumpDir->WriteItem(row, title, edit.directory);
        FillList();
    }
    // The jump directory is saved whether or not the edit was confirmed.
    jumpDir->Save();
}

void CJumpDirDlg::OnDelete()
{
    const int row = SelectedRow();
    std::string title;
    std::string dest;
    if (row < 0 || !jumpDir->ReadItem(0, row, title, dest))
        return;
    // Rows 0 to 8 are picked with Ctrl held. Row 2 reads "[Ctrl]+[3]キーの". Row 9 reads "[A]キーの"
    // with no prefix.
    const std::string text = std::string(row < 9 ? "[Ctrl]+" : "") + "[" + KeyCharOfRow(row) + "]キーの、\"" + dest +
                             "\"を削除しますか？";
    if (ZQUi().MessageBox(text, "ジャンプ ディレクトリ削除", MB_OKCANCEL | MB_ICONQUESTION).id != IDOK)
        return;
    jumpDir->DeleteItem(row);
    FillList();
    jumpDir->Save();
}

void CJumpDirDlg::OnAddPage()
{
    const int page = jumpDir->AddPage();
    // Page 0 means no page was added, and the tabs stay as they are.
    if (page == 0)
        return;
    BuildTabs();
    ShowPage(page);
}

void CJumpDirDlg::OnDeletePage()
{
    const int page = CurrentPage();
    const std::string text = PageText(page, jumpDir->GetPageTitle(page)) + "を削除してもよろしいですか？";
    // The second button, No, is the default. Only Yes deletes the page.
    const unsigned int type = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
    if (ZQUi().MessageBox(text, "ページ削除の確認", type).id != IDYES)
        return;
    jumpDir->DeletePage(page);
    // Renumbering closes the gap left by the deleted page, which BuildTabs needs because it stops
    // at the first missing page.
    jumpDir->RenumberPages();
    BuildTabs();
    ShowPage(page);
}

void CJumpDirDlg::OnRenamePage()
{
    const int page = CurrentPage();
    CInputDlg input;
    input.caption = "ページの名前変更";
    input.text = jumpDir->GetPageTitle(page);
    input.prompt = PageText(page, input.text) + "の新しい名前を入力してください。";
    if (input.DoModal() != IDOK)
        return;
    jumpDir->SetPageTitle(page, input.text);
    // The tabs are rebuilt because a tab's text holds the page title.
    BuildTabs();
    ShowPage(page);
}

void CJumpDirDlg::OnDestroy()
{
    // The jump directory is saved again on close, whatever the answer.
    if (jumpDir)
        jumpDir->Save();
}
