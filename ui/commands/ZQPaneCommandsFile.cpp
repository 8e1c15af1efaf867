// ZQPaneCommands: opening files, the file commands, the clipboard and menus.

#include "ui/commands/ZQPaneCommands.h"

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
#include "ui/commands/ZQContextMenu.h"
#include "ui/shell/ZQShellContextMenu.h"
#include "ui/dialogs/CFileInfoToClipBoardDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// CR LF ends each line of clipboard text.
constexpr char kNewLine[] = "\r\n";
/// A path on the clipboard as text is cut to the system's path buffer.
constexpr std::size_t kMaxPathBytes = 260;

/// The clipboard's text form of the targets: with marks each marked
/// target's full path and a line end, without them the cursor item's full
/// path alone.
std::string PathsText(const ZQFileOperator& list)
{
    // With no marks the loop visits only the cursor item, and no line end is added, so a single
    // path goes to the clipboard with nothing after it.
    std::string text;
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        // Each path joins the listing's path with the item's name, cut to at most kMaxPathBytes
        // bytes.
        text += ZQTextWidth::CutToBytes(ZQPath::Join(list.GetPath(), list.ItemAt(i)->GetNameText()), kMaxPathBytes);
        if (list.GetMarkCount() > 0)
            text += kNewLine;
    }
    return text;
}

void PutText(const std::string& text)
{
    // Whatever text the clipboard held is replaced.
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace

void ZQPaneCommands::RegisterFileCommands()
{
    for (int file : {kCmdViewFile, kCmdEditFile, kCmdOpenWithOther, kCmdEnterKey, kCmdCopy, kCmdCopyToOther, kCmdMove,
                     kCmdMoveToOther, kCmdDelete, kCmdRecycle, kCmdRename, kCmdAttributes, kCmdTimestamp,
                     kCmdCompress, kCmdCompressToOther, kCmdExtract, kCmdExtractToOther, kCmdExtractToFolder,
                     kCmdExtractToFolderInOther, kCmdMakeDirectory, kCmdCreateShortcuts, kCmdCreateShortcutsInOther,
                     kCmdSelfExtracting, kCmdIshConvert, kCmdViewWithTextViewer, kCmdEditWithTextEditor,
                     kCmdNewFile, kCmdNewFileTray})
        Register(file, [this](int id) { OnFileCommand(id); });
    // Every id in the range is one send-to entry, and its offset from kCmdSendToFirst is the index
    // passed on.
    Register(kCmdSendToFirst, kCmdSendToLast, [this](int id) {
        ZQCommandStarters::IssueSendTo(m_pane, id - kCmdSendToFirst);
        m_view.Redraw();
    });
    for (int edit : {kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste, kCmdCopyNames, kCmdCopyFileInfo})
        Register(edit, [this](int id) { OnEditCommand(id); });
    for (int popup : {kCmdContextMenu, kCmdShellContextMenu, kCmdProperties, kCmdSendToMenu, kCmdNewMenu})
        Register(popup, [this](int id) { OnPopupCommand(id); });
    // The new-file ids form a range, and CreateNewFile turns each one into an offset from
    // kCmdNewFileFirst.
    Register(kCmdNewFileFirst, kCmdNewFileLast, [this](int id) { CreateNewFile(id); });
    for (int print : {kCmdPrint, kCmdPrintPreview})
        Register(print, [this](int) { Say("印刷はできません"); });
}

// The open commands and the list commands return at once. The operations that are started break
// out to a redraw at the end.
void ZQPaneCommands::OnFileCommand(int id)
{
    const int pane = m_pane;
    switch (id) {
    case kCmdViewFile:
        OpenCursorItem(false, false);
        return;
    case kCmdEditFile:
        OpenCursorItem(true, false);
        return;
    case kCmdOpenWithOther:
        OpenCursorItem(false, true);
        return;
    case kCmdEnterKey:
        // The modifiers are read when the command runs. Shift takes the edit path, as kCmdEditFile
        // does, and Ctrl takes the open-with-other path.
        OpenCursorItem(IsShiftDown(), IsCtrlDown());
        return;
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
        // The first flag sends the result to the other pane and the second extracts into a folder.
        // kCmdExtractToFolderInOther sets both, kCmdExtract neither.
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
        // Holding Shift changes how the conversion is issued.
        ZQCommandStarters::IssueIshConvert(pane, IsShiftDown());
        break;
    case kCmdViewWithTextViewer:
    case kCmdEditWithTextEditor:
    case kCmdNewFile:
    case kCmdNewFileTray:
        // These four act on the checked list directly and do nothing without one.
        if (ZQFileOperator* list = m_view.CheckedList()) {
            if (id == kCmdViewWithTextViewer)
                list->ViewWithTextViewer();
            else if (id == kCmdEditWithTextEditor)
                list->EditWithTextEditor({});
            else if (id == kCmdNewFile)
                list->NewFile();
            else
                list->NewFileTray();
        }
        return;
    default:
        break;
    }
    // The targets now carry their lock marks.
    m_view.Redraw();
}

void ZQPaneCommands::OpenCursorItem(bool shift, bool ctrl)
{
    // The factory opens the item, given the pane and both modifier flags.
    m_factory.OpenCursorItem(m_pane, shift, ctrl);
}

void ZQPaneCommands::OnEditCommand(int id)
{
    const int pane = m_pane;
    switch (id) {
    case kCmdClipboardCut:
    case kCmdClipboardCopy:
        // Cut and copy share one starter, and the flag is true only for cut.
        ZQCommandStarters::IssueClipboardCopy(pane, id == kCmdClipboardCut);
        m_view.Redraw();
        return;
    case kCmdPaste:
        ZQCommandStarters::IssuePaste(pane);
        m_view.Redraw();
        return;
    case kCmdCopyNames:
        if (ZQFileOperator* list = m_view.CheckedList())
            CopyNames(*list);
        return;
    case kCmdCopyFileInfo:
        if (ZQFileOperator* list = m_view.CheckedList()) {
            // The dialog is given the checked list and this pane, and it runs modally.
            CFileInfoToClipBoardDlg dialog;
            dialog.list = list;
            dialog.pane = pane;
            dialog.DoModal();
        }
        return;
    default:
        break;
    }
}

void ZQPaneCommands::CopyNames(ZQFileOperator& list)
{
    // An empty listing puts nothing on the clipboard.
    if (list.GetListedCount() == 0)
        return;
    // Without marks the cursor item's path is copied at once, with no question.
    if (list.GetMarkCount() == 0) {
        PutText(PathsText(list));
        return;
    }
    const int answer = ZQUi()
                           .MessageBox("ウィンドウ内と同じ情報をコピーしますか？\n\n[は　い]　ウィンドウ内の表示情報と同じ\n"
                                       "[いいえ]　フルパスのファイル名",
                                       "クリップボードへ転送する内容", MB_YESNOCANCEL | MB_ICONQUESTION)
                           .id;
    // Yes copies the lines as the window shows them, No copies full paths, and Cancel copies
    // nothing.
    if (answer == IDNO) {
        PutText(PathsText(list));
        return;
    }
    // Yes without a renderer also copies nothing.
    if (answer != IDYES || !m_view.GetRenderer())
        return;
    // The first line is the real path of the listing. After it comes one rendered line for each
    // marked item, each ending in CR LF.
    std::string text = list.GetRealPath().GetText() + kNewLine;
    // Every item is scanned and unmarked ones are skipped, so only marked items are rendered and
    // they keep listing order.
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!list.ItemAt(i)->IsMarked())
            continue;
        std::string line;
        m_view.GetRenderer()->RenderLine(i, line, false);
        text += line + kNewLine;
    }
    PutText(text);
}

void ZQPaneCommands::CreateNewFile(int id)
{
    if (ZQFileOperator* list = m_view.CheckedList()) {
        // The offset from kCmdNewFileFirst picks the new-file type, and the file is made in the
        // listing's real path. A failure is reported with a message.
        if (!CreateShellNewFile(id - kCmdNewFileFirst, list->GetRealPath()))
            Say("新規作成できませんでした");
    }
}

void ZQPaneCommands::OnPopupCommand(int id)
{
    // Every popup command needs a checked list.
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    switch (id) {
    case kCmdContextMenu: {
        // The menu opens just right of and below the cursor item's top-left corner, in screen
        // coordinates.
        const QPoint point = CursorMenuPoint(*list);
        list->ShowItemMenu(static_cast<QWidget*>(&m_view), list->GetCursor(), point.x(), point.y());
        break;
    }
    case kCmdShellContextMenu:
        ShowShellContextMenu(*list);
        break;
    case kCmdSendToMenu:
        // The send-to menu opens only when the listing has items.
        if (list->GetListedCount() > 0) {
            const QPoint point = CursorMenuPoint(*list);
            TrackPopupMenu(*ZQContextMenu::MakeSendToMenu(&m_view), point.x(), point.y(), &m_view);
        }
        break;
    case kCmdNewMenu: {
        // The grid is computed before it is read. The new-file menu sits near the view's top-left
        // corner, not at the cursor item.
        m_view.ComputeGrid();
        const ZQViewGrid& grid = m_view.GetGrid();
        const QPoint point = m_view.mapToGlobal(QPoint(grid.CharWidth(), grid.CharHeight() / 2));
        TrackPopupMenu(*ZQContextMenu::MakeNewMenu(&m_view), point.x(), point.y(), &m_view);
        break;
    }
    default:
        // The remaining id, kCmdProperties, shows properties and passes whether the view is
        // inactive.
        list->ShowProperties(!m_view.IsActive());
        break;
    }
}

QPoint ZQPaneCommands::CursorMenuPoint(const ZQFileOperator& list)
{
    // The grid is recomputed first so the item rectangle matches the current layout.
    m_view.ComputeGrid();
    const QPoint corner = m_view.GetGrid().ItemRect(list.GetCursor()).topLeft();
    // With a character width of 8 and a height of 16, an item whose corner is at (0, 32) gives (8,
    // 40) in the view, which is then mapped to the screen.
    return m_view.mapToGlobal(corner + QPoint(m_view.GetGrid().CharWidth(), m_view.GetGrid().CharHeight() / 2));
}

void ZQPaneCommands::ShowShellContextMenu(ZQFileOperator& list)
{
    const ZQFileItem* item = list.ItemAt(list.GetCursor());
    // No menu opens if the listing is empty or there is no item at the cursor.
    if (list.GetListedCount() == 0 || !item)
        return;
    const QPoint point = CursorMenuPoint(list);
    // The shell menu is built for the cursor item's full path under the real path.
    ZQShellContextMenu shell(ZQPath::Join(list.GetRealPath(), item->GetNameText()));
    shell.SetPane(m_pane);
    QMenu menu(&m_view);
    // The menu is tracked only if the query filled it. shell and menu live until tracking ends.
    if (shell.QueryMenu(menu))
        shell.Track(menu, point.x(), point.y(), &m_view);
}
