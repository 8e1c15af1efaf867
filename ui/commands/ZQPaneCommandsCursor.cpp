// ZQPaneCommands: the cursor and mark commands.

#include "ui/commands/ZQPaneCommands.h"

#include "ui/views/CFilerView.h"

#include "common/ZQInputState.h"
#include "common/ZQTreeProxy.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQHistoryList.h"
#include "options/ZQOptions.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/dialogs/CIncrimentalSearchDlg.h"
#include "ui/dialogs/CInputDlg.h"

namespace {

// The wildcard history shared by marking and the display mask.
constexpr char kMaskHistory[] = "MaskPat";
constexpr int kMaskHistorySize = 16;
constexpr char kAllFiles[] = "*.*";

// Strips blanks at both ends, so "  *.txt " gives "*.txt"; text made only of blanks gives an empty
// string.
std::string Trim(const std::string& text)
{
    constexpr char kBlanks[] = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    // The length runs from the first to the last non-blank inclusive, hence the +1.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// Every handler captures this, so it relies on the destructor unregistering the pane scope before
// the object goes.
void ZQPaneCommands::RegisterCursorCommands()
{
    Register(kCmdNextPane, [this](int) { MoveToPane(true); });
    Register(kCmdPreviousPane, [this](int) { MoveToPane(false); });
    for (int move : {kCmdCursorUp, kCmdCursorDown, kCmdCursorLeft, kCmdCursorRight, kCmdPageUp, kCmdPageDown,
                     kCmdListTop, kCmdPageTop, kCmdListEnd, kCmdPageEnd, kCmdIncrementalSearch})
        Register(move, [this](int id) { OnCursorCommand(id); });
    for (int mark : {kCmdToggleMark, kCmdMarkAll, kCmdInvertMarks, kCmdMarkByWildcard})
        Register(mark, [this](int id) { OnMarkCommand(id); });
}

void ZQPaneCommands::OnCursorCommand(int id)
{
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    // The grid is recomputed first, so the row and page figures below match the current view.
    m_view.ComputeGrid();
    // The old index is kept so MoveCursor gets both the old and the new cursor.
    const int cursor = list->GetCursor();
    const int last = list->GetListedCount() - 1;
    switch (id) {
    case kCmdCursorUp:
        list->CursorUp();
        m_view.MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorDown:
        list->CursorDown();
        m_view.MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorLeft:
        // Left and right step by one column, which is the grid's row count of items.
        list->CursorBack(m_view.GetGrid().Rows());
        m_view.MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorRight:
        list->CursorForward(m_view.GetGrid().Rows());
        m_view.MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdPageUp:
        PageUp(*list);
        break;
    case kCmdPageDown:
        PageDown(*list);
        break;
    case kCmdListTop:
        // Here the target goes straight to MoveCursor, without the list's own cursor methods.
        m_view.MoveCursor(cursor, 0);
        break;
    case kCmdPageTop:
        m_view.MoveCursor(cursor, m_view.GetGrid().First());
        break;
    case kCmdListEnd:
        m_view.MoveCursor(cursor, last);
        break;
    case kCmdPageEnd:
        m_view.MoveCursor(cursor, m_view.GetGrid().LastOfPage());
        break;
    case kCmdIncrementalSearch:
        IncrementalSearch(*list);
        break;
    default:
        break;
    }
}

void ZQPaneCommands::PageUp(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    // With 20 items a page and the cursor at 5 the target is -15: it clamps to 0, or, with
    // CursorLoop on and the cursor already at 0, wraps to the last item.
    int target = cursor - m_view.GetGrid().ItemsPerPage();
    if (target < 0)
        target = ZQOptions::CursorLoop && cursor == 0 ? list.GetListedCount() - 1 : 0;
    m_view.MoveCursor(cursor, target);
}

void ZQPaneCommands::PageDown(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    const int last = list.GetListedCount() - 1;
    const int target = cursor + m_view.GetGrid().ItemsPerPage();
    // With the last item at 30, 20 items a page and the cursor at 15, the target 35 becomes 30;
    // from 30 itself the raw target 50 is passed on.
    if (ZQOptions::CursorLoop)
        // Beyond the end the list's own rule gives item 0, once the cursor
        // has stood on the last item.
        m_view.MoveCursor(cursor, cursor < last && target > last ? last : target);
    else
        m_view.MoveCursor(cursor, target <= last ? target : last);
}

void ZQPaneCommands::MoveToPane(bool next)
{
    // Only panes 0 and 1 exist here: next from pane 1 gives 2, which becomes 0 unless the tree
    // program's window takes the focus.
    int target = m_pane + (next ? 1 : -1);
    if (target < 0 || target > 1) {
        // Beyond the last pane lies the tree program's window, while it runs.
        const ZQTreeProxy tree;
        if (tree.IsRunning() && tree.Activate())
            return;
        // Maps -1 to 1 and 2 to 0.
        target = (target + 2) % 2;
    }
    m_view.ActivatePaneRequested.Emit(target);
}

void ZQPaneCommands::IncrementalSearch(ZQFileOperator& list)
{
    CIncrimentalSearchDlg dialog;
    dialog.view = &m_view;
    dialog.below = m_pane == 0 ? 1 : 0;
    dialog.list = &list;
    dialog.pane = m_pane;
    dialog.repaint = [this] { m_view.Redraw(); };
    dialog.DoModal();
    // Redraws once more after the dialog closes, besides the repaints it asks for while it is
    // open.
    m_view.Redraw();
}

void ZQPaneCommands::OnMarkCommand(int id)
{
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    switch (id) {
    case kCmdToggleMark:
        ToggleMarkAndNext(*list);
        break;
    case kCmdMarkAll:
    case kCmdInvertMarks:
        MarkAllOrNone(*list, id == kCmdInvertMarks);
        break;
    case kCmdMarkByWildcard: {
        // The listing's serial is taken before the dialog, so a change of listing while the dialog
        // is open can be detected.
        const std::uint64_t serial = list->GetSerial();
        std::string pattern = kAllFiles;
        if (AskWildcard("ファイル選択", "ワイルドカードと一致するファイルにマーク", pattern)) {
            // The pane may show another listing once the dialog is closed.
            if (ZQFileOperator* shown = m_view.GetList(); shown && shown->GetSerial() == serial)
                shown->MarkByWildcard(pattern);
        }
        // The redraw happens on Cancel too.
        m_view.Redraw();
        break;
    }
    default:
        break;
    }
}

void ZQPaneCommands::ToggleMarkAndNext(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    // An invalid cursor, as in an empty list, skips the toggle but still moves on.
    if (list.IsValidIndex(cursor)) {
        list.ToggleMarkIndex(cursor);
        m_view.RefreshItem(cursor);
    }
    const int last = list.GetListedCount() - 1;
    int next = cursor + 1;
    // Past the end the cursor wraps to 0 with CursorLoop, otherwise it stays on the last item.
    if (next > last)
        next = ZQOptions::CursorLoop ? 0 : last;
    m_view.MoveCursor(cursor, next);
}

void ZQPaneCommands::MarkAllOrNone(ZQFileOperator& list, bool invert)
{
    // Shift turns the option round: directories join in when exactly one
    // of the two asks for them.
    const bool withDirectories = IsShiftDown() != static_cast<bool>(ZQOptions::MarkFileDir);
    // Mark-all works as a toggle: with no marks everything is marked, otherwise all marks are
    // cleared.
    if (invert)
        list.InvertMarks(withDirectories);
    else if (list.GetMarkCount() == 0)
        list.MarkAll(withDirectories);
    else
        list.ClearMarks();
    m_view.Redraw();
}

bool ZQPaneCommands::AskWildcard(const std::string& caption, const std::string& prompt, std::string& text)
{
    ZQHistoryList history;
    history.Resize(kMaskHistorySize);
    history.Load(kMaskHistory);
    CInputDlg dialog;
    dialog.caption = caption;
    dialog.prompt = prompt;
    dialog.text = text;
    dialog.history = &history;
    // Any result other than IDOK counts as Cancel and leaves `text` unchanged.
    if (dialog.DoModal() != IDOK)
        return false;
    text = Trim(dialog.text);
    // A blank answer becomes "*.*", and that is what goes into the history.
    if (text.empty())
        text = kAllFiles;
    history.Add(text);
    history.Save(kMaskHistory);
    return true;
}
