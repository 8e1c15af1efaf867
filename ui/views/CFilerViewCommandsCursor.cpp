// CFilerView: the cursor and mark commands.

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
// The history list is resized to this many entries before it is loaded, so marking and the display
// mask share at most this many remembered patterns.
constexpr int kMaskHistorySize = 16;
// The pattern the marking dialog starts with, and what AskWildcard puts back when the entry is
// blank.
constexpr char kAllFiles[] = "*.*";

// Cuts blanks from both ends; an empty or all-blank text gives an empty string. Example: two
// spaces, then *.txt, then a space and a newline: the first non-blank is at 2 and the last at 6,
// so substr(2, 5) yields *.txt.
std::string Trim(const std::string& text)
{
    constexpr char kBlanks[] = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// The first switch only sorts the ids. Pane switches are done at once, and unknown ids return
// false so another handler can try them. Cursor ids go on to the list and count as handled even
// when there is no list.
bool CFilerView::OnCursorCommand(int id)
{
    switch (id) {
    case kCmdNextPane:
    case kCmdPreviousPane:
        MoveToPane(id == kCmdNextPane);
        return true;
    case kCmdCursorUp:
    case kCmdCursorDown:
    case kCmdCursorLeft:
    case kCmdCursorRight:
    case kCmdPageUp:
    case kCmdPageDown:
    case kCmdListTop:
    case kCmdPageTop:
    case kCmdListEnd:
    case kCmdPageEnd:
    case kCmdIncrementalSearch:
        break;
    default:
        return false;
    }
    ZQFileOperator* list = CheckedList();
    if (!list)
        return true;
    // The grid is recomputed first so Rows, First, LastOfPage and ItemsPerPage match the current
    // list and client size.
    ComputeGrid();
    const int cursor = list->GetCursor();
    const int last = list->GetListedCount() - 1;
    switch (id) {
    case kCmdCursorUp:
        list->CursorUp();
        MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorDown:
        list->CursorDown();
        MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorLeft:
        // Items run down each column, so one column left or right is a step of Rows() items.
        list->CursorBack(m_grid.Rows());
        MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdCursorRight:
        list->CursorForward(m_grid.Rows());
        MoveCursor(cursor, list->GetCursor());
        break;
    case kCmdPageUp:
        PageUp(*list);
        break;
    case kCmdPageDown:
        PageDown(*list);
        break;
    case kCmdListTop:
        MoveCursor(cursor, 0);
        break;
    case kCmdPageTop:
        MoveCursor(cursor, m_grid.First());
        break;
    case kCmdListEnd:
        MoveCursor(cursor, last);
        break;
    case kCmdPageEnd:
        MoveCursor(cursor, m_grid.LastOfPage());
        break;
    case kCmdIncrementalSearch:
        IncrementalSearch(*list);
        break;
    default:
        break;
    }
    return true;
}

// Steps a page back from the cursor, clamped to item 0; only with CursorLoop and the cursor
// already on item 0 does it wrap to the last item. Example: with 20 items a page, cursor 5 gives
// 0, and cursor 0 with looping gives the last index.
void CFilerView::PageUp(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    int target = cursor - m_grid.ItemsPerPage();
    if (target < 0)
        target = ZQOptions::CursorLoop && cursor == 0 ? list.GetListedCount() - 1 : 0;
    MoveCursor(cursor, target);
}

// Without CursorLoop the target is clamped to the last item. With it, a page that would pass the
// end first stops on the last item, and from there the overshooting target is passed on. Example:
// 100 items, 20 a page: cursor 90 gives 99, cursor 99 passes 119.
void CFilerView::PageDown(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    const int last = list.GetListedCount() - 1;
    const int target = cursor + m_grid.ItemsPerPage();
    if (ZQOptions::CursorLoop)
        // Beyond the end the list's own rule gives item 0, once the cursor
        // has stood on the last item.
        MoveCursor(cursor, cursor < last && target > last ? last : target);
    else
        MoveCursor(cursor, target <= last ? target : last);
}

// Panes are numbered 0 and 1. Stepping outside them first offers the tree program's window; when
// that is not running or not activated, the number wraps: -1 becomes 1 and 2 becomes 0.
void CFilerView::MoveToPane(bool next)
{
    int target = GetPane() + (next ? 1 : -1);
    if (target < 0 || target > 1) {
        // Beyond the last pane lies the tree program's window, while it runs.
        const ZQTreeProxy tree;
        if (tree.IsRunning() && tree.Activate())
            return;
        target = (target + 2) % 2;
    }
    ActivatePaneRequested.Emit(target);
}

// The modal dialog works on the list directly and uses the repaint callback to redraw while it is
// open; the final Redraw lays every line out again once it closes.
void CFilerView::IncrementalSearch(ZQFileOperator& list)
{
    CIncrimentalSearchDlg dialog;
    dialog.view = this;
    dialog.below = GetPane() == 0 ? 1 : 0;
    dialog.list = &list;
    dialog.pane = GetPane();
    dialog.repaint = [this] { Redraw(); };
    dialog.DoModal();
    Redraw();
}

bool CFilerView::OnMarkCommand(int id)
{
    switch (id) {
    case kCmdToggleMark:
    case kCmdMarkAll:
    case kCmdInvertMarks:
    case kCmdMarkByWildcard:
        break;
    default:
        return false;
    }
    ZQFileOperator* list = CheckedList();
    if (!list)
        return true;
    switch (id) {
    case kCmdToggleMark:
        ToggleMarkAndNext(*list);
        break;
    case kCmdMarkAll:
    case kCmdInvertMarks:
        MarkAllOrNone(*list, id == kCmdInvertMarks);
        break;
    case kCmdMarkByWildcard: {
        const std::uint64_t serial = list->GetSerial();
        std::string pattern = kAllFiles;
        if (AskWildcard("ファイル選択", "ワイルドカードと一致するファイルにマーク", pattern)) {
            // The pane may show another listing once the dialog is closed.
            if (ZQFileOperator* shown = GetList(); shown && shown->GetSerial() == serial)
                shown->MarkByWildcard(pattern);
        }
        Redraw();
        break;
    }
    default:
        break;
    }
    return true;
}

// Toggles the cursor item only when the cursor is a valid index, then steps down one; past the end
// it wraps to 0 with CursorLoop and otherwise stays on the last item.
void CFilerView::ToggleMarkAndNext(ZQFileOperator& list)
{
    const int cursor = list.GetCursor();
    if (list.IsValidIndex(cursor)) {
        list.ToggleMarkIndex(cursor);
        RefreshItem(cursor);
    }
    const int last = list.GetListedCount() - 1;
    int next = cursor + 1;
    if (next > last)
        next = ZQOptions::CursorLoop ? 0 : last;
    MoveCursor(cursor, next);
}

void CFilerView::MarkAllOrNone(ZQFileOperator& list, bool invert)
{
    // Shift turns the option round: directories join in when exactly one
    // of the two asks for them.
    const bool withDirectories = IsShiftDown() != static_cast<bool>(ZQOptions::MarkFileDir);
    // Marking all acts as a toggle: with no mark it marks everything, and with any mark it clears
    // all marks, whatever the directory choice.
    if (invert)
        list.InvertMarks(withDirectories);
    else if (list.GetMarkCount() == 0)
        list.MarkAll(withDirectories);
    else
        list.ClearMarks();
    Redraw();
}

// Shows the input dialog with the shared pattern history. On OK, the trimmed entry, or *.* when
// blank, is returned in text, added to the history and saved. On cancel, text and the stored
// history are left as they were.
bool CFilerView::AskWildcard(const std::string& caption, const std::string& prompt, std::string& text)
{
    ZQHistoryList history;
    history.Resize(kMaskHistorySize);
    history.Load(kMaskHistory);
    CInputDlg dialog;
    dialog.caption = caption;
    dialog.prompt = prompt;
    dialog.text = text;
    dialog.history = &history;
    if (dialog.DoModal() != IDOK)
        return false;
    text = Trim(dialog.text);
    if (text.empty())
        text = kAllFiles;
    history.Add(text);
    history.Save(kMaskHistory);
    return true;
}
