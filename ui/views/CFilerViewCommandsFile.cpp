// CFilerView: opening files, the file commands, the clipboard and menus.

#include "ui/views/CFilerView.h"

#include "common/ZQInputState.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQTextWidth.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "operations/ZQCommandStarters.h"
#include "shell/ZQShellNewTypes.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQCommandTable.h"
#include "ui/views/ZQContextMenu.h"
#include "ui/shell/ZQShellContextMenu.h"
#include "ui/dialogs/CFileInfoToClipBoardDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// The line end used between paths and lines on the clipboard.
constexpr char kNewLine[] = "\r\n";
/// A path on the clipboard as text is cut to the system's path buffer.
constexpr std::size_t kMaxPathBytes = 260;

/// The clipboard's text form of the targets: with marks each marked
/// target's full path and a line end, without them the cursor item's full
/// path alone.
std::string PathsText(const ZQFileOperator& list)
{
    // Walks the targets from FirstTarget through NextTarget until the count is reached; each path
    // is cut to kMaxPathBytes. Example: two marked items give path, CRLF, path, CRLF; with no
    // marks the single path gets no line end.
    std::string text;
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        text += ZQTextWidth::CutToBytes(ZQPath::Join(list.GetPath(), list.ItemAt(i)->GetNameText()), kMaxPathBytes);
        if (list.GetMarkCount() > 0)
            text += kNewLine;
    }
    return text;
}

void PutText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace

// Opening commands return at once without a redraw. So do the text viewer, editor and new-file
// commands, which act on the list. The ZQCommandStarters cases break to the final Redraw. Other
// ids are tried as send-to items, and otherwise return false.
bool CFilerView::OnFileCommand(int id)
{
    const int pane = GetPane();
    switch (id) {
    case kCmdViewFile:
        OpenCursorItem(false, false);
        return true;
    case kCmdEditFile:
        OpenCursorItem(true, false);
        return true;
    case kCmdOpenWithOther:
        OpenCursorItem(false, true);
        return true;
    case kCmdEnterKey:
        // Shift gives the same flags as the edit command, and Ctrl those of opening with another
        // program; both are read when the command runs.
        OpenCursorItem(IsShiftDown(), IsCtrlDown());
        return true;
    case kCmdCopy:
    case kCmdCopyToOther:
        ZQCommandStarters::IssueCopy(pane, id == kCmdCopyToOther);
        break;
    case kCmdMove:
    case kCmdMoveToOther:
        ZQCommandStarters::IssueMove(pane, id == kCmdMoveToOther);
        break;
    case kCmdDelete:
        ZQCommandStarters::IssueDelete(pane);
        break;
    case kCmdRecycle:
        ZQCommandStarters::IssueRecycle(pane);
        break;
    case kCmdRename:
        ZQCommandStarters::IssueRename(pane);
        break;
    case kCmdAttributes:
        ZQCommandStarters::IssueAttributes(pane);
        break;
    case kCmdTimestamp:
        ZQCommandStarters::IssueTimestamp(pane);
        break;
    case kCmdCompress:
    case kCmdCompressToOther:
        ZQCommandStarters::IssueCompress(pane, id == kCmdCompressToOther);
        break;
    case kCmdExtract:
    case kCmdExtractToOther:
    case kCmdExtractToFolder:
    case kCmdExtractToFolderInOther:
        // The first flag is set for both other-pane variants, the second for both folder variants.
        ZQCommandStarters::IssueExtract(pane, id == kCmdExtractToOther || id == kCmdExtractToFolderInOther,
                                        id == kCmdExtractToFolder || id == kCmdExtractToFolderInOther);
        break;
    case kCmdMakeDirectory:
        ZQCommandStarters::IssueMakeDirectory(pane);
        break;
    case kCmdCreateShortcuts:
    case kCmdCreateShortcutsInOther:
        ZQCommandStarters::IssueCreateShortcuts(pane, id == kCmdCreateShortcutsInOther);
        break;
    case kCmdSelfExtracting:
        ZQCommandStarters::IssueSelfExtracting(pane);
        break;
    case kCmdIshConvert:
        ZQCommandStarters::IssueIshConvert(pane, IsShiftDown());
        break;
    case kCmdViewWithTextViewer:
    case kCmdEditWithTextEditor:
    case kCmdNewFile:
    case kCmdNewFileTray:
        if (ZQFileOperator* list = CheckedList()) {
            if (id == kCmdViewWithTextViewer)
                list->ViewWithTextViewer();
            else if (id == kCmdEditWithTextEditor)
                list->EditWithTextEditor({});
            else if (id == kCmdNewFile)
                list->NewFile();
            else
                list->NewFileTray();
        }
        return true;
    default:
        if (ZQCommandTable::IsSendToItem(id)) {
            // The send-to entry is chosen by its offset from kCmdSendToFirst.
            ZQCommandStarters::IssueSendTo(pane, id - kCmdSendToFirst);
            break;
        }
        return false;
    }
    // The targets now carry their lock marks.
    Redraw();
    return true;
}

// Opening is left to the folder factory for this pane; without a factory nothing happens.
void CFilerView::OpenCursorItem(bool shift, bool ctrl)
{
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->OpenCursorItem(GetPane(), shift, ctrl);
}

bool CFilerView::OnEditCommand(int id)
{
    const int pane = GetPane();
    switch (id) {
    case kCmdClipboardCut:
    case kCmdClipboardCopy:
        // Cut and copy share one starter, with the flag set for cut; the view is redrawn
        // afterwards.
        ZQCommandStarters::IssueClipboardCopy(pane, id == kCmdClipboardCut);
        Redraw();
        return true;
    case kCmdPaste:
        ZQCommandStarters::IssuePaste(pane);
        Redraw();
        return true;
    case kCmdCopyNames:
        if (ZQFileOperator* list = CheckedList())
            CopyNames(*list);
        return true;
    case kCmdCopyFileInfo:
        if (ZQFileOperator* list = CheckedList()) {
            CFileInfoToClipBoardDlg dialog;
            dialog.list = list;
            dialog.pane = pane;
            dialog.DoModal();
        }
        return true;
    default:
        return false;
    }
}

// An empty list puts nothing on the clipboard, and without marks the cursor item's full path goes
// there at once. With marks the user chooses. No copies full paths. Yes copies the folder's real
// path, then each marked item rendered as in the window. Cancel, or Yes with no renderer, copies
// nothing.
void CFilerView::CopyNames(ZQFileOperator& list)
{
    if (list.GetListedCount() == 0)
        return;
    if (list.GetMarkCount() == 0) {
        PutText(PathsText(list));
        return;
    }
    const int answer = ZQUi()
                           .MessageBox("ウィンドウ内と同じ情報をコピーしますか？\n\n[は　い]　ウィンドウ内の表示情報と同じ\n"
                                       "[いいえ]　フルパスのファイル名",
                                       "クリップボードへ転送する内容", MB_YESNOCANCEL | MB_ICONQUESTION)
                           .id;
    if (answer == IDNO) {
        PutText(PathsText(list));
        return;
    }
    if (answer != IDYES || !m_renderer)
        return;
    std::string text = list.GetRealPath().GetText() + kNewLine;
    // Each item up to GetCount is checked; each marked one is rendered by index into one line,
    // ended with CRLF.
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!list.ItemAt(i)->IsMarked())
            continue;
        std::string line;
        m_renderer->RenderLine(i, line, false);
        text += line + kNewLine;
    }
    PutText(text);
}

// Printing only gets a status-bar message. New-file ids create a file of the shell type at offset
// id - kCmdNewFileFirst in the list's real path, with a status message on failure. The menu
// commands need a list and count as handled without one.
bool CFilerView::OnPopupCommand(int id)
{
    switch (id) {
    case kCmdContextMenu:
    case kCmdShellContextMenu:
    case kCmdProperties:
    case kCmdSendToMenu:
    case kCmdNewMenu:
        break;
    case kCmdPrint:
    case kCmdPrintPreview:
        Say("印刷はできません");
        return true;
    default:
        if (ZQCommandTable::IsNewFileItem(id)) {
            if (ZQFileOperator* list = CheckedList()) {
                if (!CreateShellNewFile(id - kCmdNewFileFirst, list->GetRealPath()))
                    Say("新規作成できませんでした");
            }
            return true;
        }
        return false;
    }
    ZQFileOperator* list = CheckedList();
    if (!list)
        return true;
    switch (id) {
    case kCmdContextMenu: {
        const QPoint point = CursorMenuPoint(*list);
        list->ShowItemMenu(static_cast<QWidget*>(this), list->GetCursor(), point.x(), point.y());
        break;
    }
    case kCmdShellContextMenu:
        ShowShellContextMenu(*list);
        break;
    case kCmdSendToMenu:
        if (list->GetListedCount() > 0) {
            const QPoint point = CursorMenuPoint(*list);
            // The send-to menu is offered only when items are listed.
            TrackPopupMenu(*ZQContextMenu::MakeSendToMenu(this), point.x(), point.y(), this);
        }
        break;
    case kCmdNewMenu: {
        ComputeGrid();
        // The new-file menu opens near the top-left of the view, one character in and half a line
        // down, not at the cursor.
        const QPoint point = mapToGlobal(QPoint(m_grid.CharWidth(), m_grid.CharHeight() / 2));
        TrackPopupMenu(*ZQContextMenu::MakeNewMenu(this), point.x(), point.y(), this);
        break;
    }
    default:
        // Only kCmdProperties reaches this branch; the flag passed is whether the view is not
        // active.
        list->ShowProperties(!IsActive());
        break;
    }
    return true;
}

// Gives the screen point for menus at the cursor: the cursor item's top-left after recomputing the
// grid, moved one character right and half a character height down. Example: 8 by 16 cells and an
// item at (80, 32) give (88, 40) before mapping to the screen.
QPoint CFilerView::CursorMenuPoint(const ZQFileOperator& list)
{
    ComputeGrid();
    const QPoint corner = m_grid.ItemRect(list.GetCursor()).topLeft();
    return mapToGlobal(corner + QPoint(m_grid.CharWidth(), m_grid.CharHeight() / 2));
}

// Nothing is shown for an empty list or a missing cursor item; the shell menu is tracked only when
// QueryMenu reports that it was filled.
void CFilerView::ShowShellContextMenu(ZQFileOperator& list)
{
    const ZQFileItem* item = list.ItemAt(list.GetCursor());
    if (list.GetListedCount() == 0 || !item)
        return;
    const QPoint point = CursorMenuPoint(list);
    ZQShellContextMenu shell(ZQPath::Join(list.GetRealPath(), item->GetNameText()));
    shell.SetPane(GetPane());
    QMenu menu(this);
    if (shell.QueryMenu(menu))
        shell.Track(menu, point.x(), point.y(), this);
}
