/*
 * Shows a directory history as a tab strip over a three-column list of row label, folder and
 * cursor name, and ends with the folder and cursor name of the row the user picks. The tab strip
 * holds one tab per history line, numbered as a running line count over pane 0 and then pane 1,
 * followed by the destinations tab. LineOfTab turns a tab back into its pane and tab, and FillList
 * and OnOK use it. Every time the current tab changes, FillList rebuilds the list. Keys reach
 * PreTranslateMessage before the controls see them.
 */
#include "ui/dialogs/CHistoryDirDlg2.h"

#include "common/ZQInputState.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQHistoryDir.h"
#include "options/ZQOptions.h"
#include "ui/dialogs/detail/ZQListKeys.h"
#include "ui/framework/CRevListCtrl.h"

#include <QKeyEvent>
#include <QTabBar>

using zqdialogs::detail::HandlePickKeys;
using zqdialogs::detail::ReadListKey;
using zqdialogs::detail::TabText;

namespace {

constexpr int kDirColumn = 1;
constexpr int kCursorColumn = 2;

const ZQDialogTemplate kTemplate{
    CHistoryDirDlg2::kTemplateId,
    "ディレクトリ ヒストリ",
    0,
    {
        {CHistoryDirDlg2::kTabs, ZQControlKind::TabControl, "", 0, {0, 0, 1, 3}},
        {CHistoryDirDlg2::kList, ZQControlKind::ListView, "", 0, {1, 0, 1, 3}},
        {IDOK, ZQControlKind::Button, "移動", kStyleDefault, {2, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {2, 2}},
    },
};

/// "1"-"9" for rows 0-8, "A"-"Z" for rows 9-34, "" beyond.
std::string RowLabel(int row)
{
    // Row 0 gets "1" and row 8 gets "9". Row 9 gets "A" and row 34 gets "Z". Rows from 35 on get
    // no label.
    if (row < 9)
        return std::string(1, static_cast<char>('1' + row));
    if (row < 35)
        return std::string(1, static_cast<char>('A' + row - 9));
    return {};
}

}  // namespace

CHistoryDirDlg2::CHistoryDirDlg2() : ZQDialog(kTemplate) {}

QTabBar* CHistoryDirDlg2::Tabs() const
{
    return static_cast<QTabBar*>(GetDlgItem(kTabs));
}

CRevListCtrl* CHistoryDirDlg2::List() const
{
    return static_cast<CRevListCtrl*>(GetDlgItem(kList));
}

bool CHistoryDirDlg2::LineOfTab(int index, int& pane, int& tab) const
{
    // Out-of-range indexes include -1, which the tab bar reports when it has no current tab.
    if (index < 0 || index >= Tabs()->count())
        return false;
    const int line = Tabs()->tabData(index).toInt();
    if (line == kDestinationTab)
        return false;
    const int first = history->GetLineCount(0);
    pane = line < first ? 0 : 1;
    tab = line < first ? line : line - first;
    return true;
}

bool CHistoryDirDlg2::OnInitDialog()
{
    ZQDialog::OnInitDialog();
    // Without a history there is nothing to list, so the dialog closes as cancelled straight after
    // setup.
    if (!history) {
        EndDialog(IDCANCEL);
        return false;
    }
    // With no factory, the activePane and activeTab set by the opener choose the starting tab.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance()) {
        activePane = factory->GetActivePaneIndex();
        activeTab = factory->GetPane(activePane)->GetCurrentIndex();
    }
    List()->InsertColumn(0, "", 20);
    List()->InsertColumn(kDirColumn, "移動先", 200);
    List()->InsertColumn(kCursorColumn, "カーソル", 300);
    BuildTabs();
    FillList();
    List()->setFocus();
    return false;
}

void CHistoryDirDlg2::BuildTabs()
{
    // setCurrentIndex below emits TCN_SELCHANGE. The flag makes OnCommand ignore it, so the list
    // is not refilled for each tab as it is added.
    m_building = true;
    QTabBar* tabs = Tabs();
    const bool stacked = ZQOptions::SplitHorizon;
    // When the panes are stacked, pane 0's tabs start with "^" and pane 1's with "v". Otherwise
    // they start with "<" and ">". For example, pane 1, tab 2 side by side reads ">2.folder".
    const char* marks[2] = {stacked ? "^" : "<", stacked ? "v" : ">"};
    int line = 0;
    for (int pane = 0; pane < 2; ++pane) {
        for (int tab = 0; tab < history->GetLineCount(pane); ++tab, ++line) {
            const ZQHistoryItem* current = history->GetLine(pane, tab)->GetCurrent();
            const std::string folder = current ? current->directory.GetAbbreviated() : std::string();
            const int index = tabs->addTab(TabText(marks[pane] + std::to_string(tab) + "." + folder));
            tabs->setTabData(index, line);
            if (pane == activePane && tab == activeTab)
                tabs->setCurrentIndex(index);
        }
    }
    // The destinations tab is always added last, so it comes after every line tab.
    tabs->setTabData(tabs->addTab(TabText("命令の宛先")), kDestinationTab);
    m_building = false;
}

void CHistoryDirDlg2::FillList()
{
    CRevListCtrl* list = List();
    list->clear();
    int pane = 0;
    int tab = 0;
    const bool isLine = LineOfTab(Tabs()->currentIndex(), pane, tab);
    // A null LinePtr selects the destinations stream. That stream has no current entry, so none of
    // its rows is marked and row 0 is selected.
    const ZQHistoryDir::LinePtr line = isLine ? history->GetLine(pane, tab) : ZQHistoryDir::LinePtr();
    const int count = line ? line->GetCount() : history->GetStream().GetCount();
    for (int row = 0; row < count; ++row) {
        const ZQHistoryItem* item = line ? line->ItemAt(row) : history->GetStream().ItemAt(row);
        const bool current = line && row == line->GetPosition();
        // The line's current entry gets a trailing "<". If row 10 is current, its label reads
        // "B<".
        list->InsertItem(row, RowLabel(row) + (current ? "<" : ""));
        list->SetItemText(row, kDirColumn, item->directory.GetText());
        list->SetItemText(row, kCursorColumn, item->cursorName);
    }
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    list->SelectItem(line ? line->GetPosition() : 0);
}

void CHistoryDirDlg2::ShowTab(int index)
{
    if (index < 0 || index >= Tabs()->count())
        return;
    // The tab is set under the flag so OnCommand does not call ShowTab again. The list is then
    // refilled exactly once.
    m_building = true;
    Tabs()->setCurrentIndex(index);
    m_building = false;
    FillList();
    List()->setFocus();
}

void CHistoryDirDlg2::ChooseRow(int row)
{
    // A row that does not exist in the list closes nothing.
    if (!List()->SelectItem(row))
        return;
    OnOK();
}

void CHistoryDirDlg2::OnOK()
{
    const int row = List()->GetFocusedItem();
    // With Shift held, OK leaves the dialog open.
    if (row < 0 || IsShiftDown())
        return;
    int pane = 0;
    int tab = 0;
    const ZQHistoryItem* item = nullptr;
    if (LineOfTab(Tabs()->currentIndex(), pane, tab)) {
        const ZQHistoryDir::LinePtr line = history->GetLine(pane, tab);
        item = line ? line->ItemAt(row) : nullptr;
        // Picking a row of a line moves that line's position to it, so the pick becomes the line's
        // current entry.
        if (item)
            line->SetPosition(row);
        fromDestinationHistory = false;
    } else {
        item = history->GetStream().ItemAt(row);
        fromDestinationHistory = true;
    }
    // A missing item or an empty folder keeps the dialog open, and the result fields are left
    // unset.
    if (!item || item->directory.IsEmpty())
        return;
    resultDirectory = item->directory.GetText();
    resultCursor = item->cursorName;
    EndDialog(IDOK);
}

bool CHistoryDirDlg2::OnCommand(int id, int code)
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
    return ZQDialog::OnCommand(id, code);
}

bool CHistoryDirDlg2::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& press = static_cast<const QKeyEvent&>(*event);
    const auto key = ReadListKey(press);
    // A digit reading of 0 cancels before any pick handling is done.
    if (key.digit == 0) {
        OnCancel();
        return true;
    }
    if (HandlePickKeys(press, [this](int tab) { ShowTab(tab); }, [this](int row) { ChooseRow(row); }))
        return true;
    const bool onLists = target == List() || target == List()->viewport() || target == Tabs();
    const bool previous =
        key.ctrl && (press.key() == Qt::Key_PageUp || (key.shift && press.key() == Qt::Key_Left));
    const bool next = key.ctrl && (press.key() == Qt::Key_PageDown || (key.shift && press.key() == Qt::Key_Right));
    // Ctrl+PageUp/PageDown, or Ctrl+Shift+Left/Right, move one tab, but only while the focus is on
    // the list, its viewport or the tab strip. Moves past either end are ignored by ShowTab.
    if ((previous || next) && onLists) {
        ShowTab(Tabs()->currentIndex() + (previous ? -1 : 1));
        return true;
    }
    return false;
}

void CHistoryDirDlg2::OnDestroy()
{
    if (history)
        history->Save();
}
