// CFilerView: the folder, drive and tab commands.

#include "ui/views/CFilerView.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQHistoryLine.h"
#include "filelist/ZQJumpDir.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/dialogs/CChangeDriveDlg.h"
#include "ui/dialogs/CSelectDirDlg.h"
#include "ui/dialogs/CSelectSystemFolderDlg.h"
#include "ui/views/ZQViewServices.h"
#include "ui/dialogs/CHistoryDirDlg2.h"
#include "ui/dialogs/CJumpDirDlg.h"

namespace {

constexpr char kLockedTab[] = "ロックされたタブは閉じることができません";

// Returns the factory only if one already exists, so callers here must check for null; each
// command does nothing while no factory exists.
ZQFolderFactory* Factory()
{
    return ZQFolderFactory::GetExistingInstance();
}

}  // namespace

// Handles the folder commands for this view's pane. It returns true for every id it recognises,
// even when the factory or list is missing and nothing happens, so the caller stops looking; it
// returns false only for ids it does not know. Fixed ids go through the switch first, then two id
// ranges are tried.
bool CFilerView::OnFolderCommand(int id)
{
    ZQFolderFactory* factory = Factory();
    const int pane = GetPane();
    switch (id) {
    case kCmdHistoryBack:
    case kCmdHistoryForward:
        // One call covers both directions: the flag is true for back and false for forward.
        if (factory)
            factory->GoBackOrForward(pane, id == kCmdHistoryBack);
        return true;
    case kCmdParentDirectory:
        if (factory)
            factory->GoToParent(pane);
        return true;
    case kCmdRootDirectory:
        // A pane without a list leaves the command accepted with no folder change.
        if (const ZQFileOperator* list = GetList())
            ChangeFolder(pane, ZQPath(list->GetPath().GetRoot()));
        return true;
    case kCmdDirectoryHistory:
        ShowDirectoryHistory();
        return true;
    case kCmdTreeSelect:
        ChooseFolderInTree();
        return true;
    case kCmdSystemFolder:
        ChooseSystemFolder();
        return true;
    case kCmdJumpDirectory:
        ShowJumpDirectories();
        return true;
    case kCmdChangeDrive:
        ChooseDrive();
        return true;
    case kCmdDirectInput:
        // Pane 0 gets the first drive bar; any other pane value gets the second.
        CommandIssued.Emit(pane == 0 ? kCmdFocusDriveBar0 : kCmdFocusDriveBar1);
        return true;
    case kCmdCursorFolderHere:
    case kCmdCursorFolderInOther:
        GoToCursorFolder(id == kCmdCursorFolderInOther);
        return true;
    case kCmdAlignToFirstPane:
    case kCmdAlignToSecondPane: {
        // The other pane's folder comes to this one's named pane.
        const int from = id == kCmdAlignToFirstPane ? 0 : 1;
        // Trace: kCmdAlignToFirstPane gives from = 0, so pane 1 is sent to pane 0's folder;
        // kCmdAlignToSecondPane gives from = 1, so pane 0 takes pane 1's folder. With no factory
        // or no list in that pane, nothing changes.
        if (const ZQFileOperator* source = factory ? factory->GetCurrentList(from) : nullptr)
            ChangeFolder(1 - from, source->GetPath());
        return true;
    }
    case kCmdSwapPanes:
        if (factory)
            factory->SwapPanes();
        return true;
    default:
        break;
    }
    // The nine numbered jump ids map to index 0 to 8 by subtracting the first id, e.g.
    // kCmdJumpDirectory1 + 3 gives index 3; this needs the ids to be consecutive.
    if (id >= kCmdJumpDirectory1 && id <= kCmdJumpDirectory9) {
        JumpToDirectory(id - kCmdJumpDirectory1);
        return true;
    }
    // Drive ids map to a drive index the same way, e.g. kCmdDriveA + 2 gives index 2, which
    // GetDriveDir turns into a folder.
    if (id >= kCmdDriveA && id <= kCmdDriveZ) {
        ChangeFolder(pane, ZQCurrentDir::GetDriveDir(id - kCmdDriveA));
        return true;
    }
    return false;
}

// A missing jump service gives a message and no dialog; on OK the dialog's result string becomes a
// path through ZQJumpDir::Target.
void CFilerView::ShowJumpDirectories()
{
    ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    if (!jumpDir) {
        SayNotBuiltYet("ジャンプ ディレクトリ");
        return;
    }
    if (ZQFileOperator* list = GetList())
        list->ChangeCurrentDirectory();
    CJumpDirDlg dialog;
    dialog.jumpDir = jumpDir;
    if (dialog.DoModal() == IDOK)
        ChangeFolder(GetPane(), ZQJumpDir::Target(dialog.result));
}

// A missing service, a failed ReadItem and an empty destination each end in a message with no
// folder change; only a read that yields a non-empty destination moves the pane.
void CFilerView::JumpToDirectory(int index)
{
    ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    std::string title;
    std::string dest;
    if (!jumpDir) {
        SayNotBuiltYet("ジャンプ ディレクトリ");
    } else if (!jumpDir->ReadItem(1, index, title, dest) || dest.empty()) {
        Say("ディレクトリ未登録");
    } else {
        ChangeFolder(GetPane(), ZQJumpDir::Target(dest));
    }
}

void CFilerView::ShowDirectoryHistory()
{
    ZQHistoryDir* history = ViewServices().GetHistoryDir();
    if (!history) {
        SayNotBuiltYet("ディレクトリヒストリ");
        return;
    }
    // The entry of the folder shown keeps where its cursor stands now.
    ZQFolderFactory* factory = Factory();
    // The tab is null without a factory, and then no cursor name is stored before the dialog
    // opens.
    const ZQTab* tab = factory ? factory->GetPane(GetPane())->GetCurrentTab() : nullptr;
    if (const ZQFileOperator* list = GetList(); list && tab && tab->GetHistoryLine())
        tab->GetHistoryLine()->SetCursor(list->GetCursorName().GetText());
    CHistoryDirDlg2 dialog;
    dialog.history = history;
    // The history dialog passes its own destination-history flag on to the factory, whereas
    // ChangeFolder always passes true.
    if (dialog.DoModal() == IDOK && factory)
        factory->ChangeFolderOfCurrentTab(GetPane(), ZQPath(dialog.resultDirectory), dialog.resultCursor,
                                          dialog.fromDestinationHistory);
}

// Every folder change in the other commands funnels through here to the current tab of the given
// pane; cursorName names the item the cursor should land on. Without a factory the request is
// dropped silently.
void CFilerView::ChangeFolder(int pane, const ZQPath& folder, const std::string& cursorName)
{
    if (ZQFolderFactory* factory = Factory())
        factory->ChangeFolderOfCurrentTab(pane, folder, cursorName, true);
}

void CFilerView::ChooseFolderInTree()
{
    const ZQFileOperator* list = GetList();
    CSelectDirDlg dialog;
    dialog.caption = "カレント・ディレクトリ選択";
    // With no list, the tree dialog starts from an empty path.
    dialog.initialPath = list ? list->GetPath() : ZQPath();
    if (dialog.DoModal() == IDOK)
        ChangeFolder(GetPane(), ZQPath(dialog.result));
}

void CFilerView::ChooseSystemFolder()
{
    CSelectSystemFolderDlg dialog;
    if (dialog.DoModal() == IDOK)
        ChangeFolder(GetPane(), dialog.result);
}

void CFilerView::ChooseDrive()
{
    const ZQFileOperator* list = GetList();
    CChangeDriveDlg dialog;
    // The dialog starts from the list's real path; only the drive index of its result is used, and
    // GetDriveDir supplies the folder for that drive.
    dialog.result = list ? list->GetRealPath() : ZQPath();
    if (dialog.DoModal() == IDOK)
        ChangeFolder(GetPane(), ZQCurrentDir::GetDriveDir(dialog.result.GetDriveIndex()));
}

void CFilerView::GoToCursorFolder(bool otherPane)
{
    const ZQFileOperator* list = GetList();
    // An absent or empty list has no cursor item, so the command does nothing.
    if (!list || list->GetListedCount() == 0)
        return;
    const ZQPath item = list->GetCursorPath();
    // Opens the parent of the item under the cursor with the cursor put on that item. For example,
    // a cursor path of C:\a\b opens C:\a with b selected, either in this pane or in pane 1 -
    // GetPane().
    ChangeFolder(otherPane ? 1 - GetPane() : GetPane(), item.GetParent(), item.GetFileName());
}

// Uses the same convention as OnFolderCommand: known ids return true even when the missing factory
// makes them do nothing.
bool CFilerView::OnTabCommand(int id)
{
    ZQFolderFactory* factory = Factory();
    const int pane = GetPane();
    switch (id) {
    case kCmdNewTab:
        if (factory)
            factory->NewTab(pane, -1);
        return true;
    case kCmdDuplicateTab:
        if (factory)
            factory->DuplicateTab(pane, -1, pane, -1);
        return true;
    case kCmdCloseTab:
        CloseTab();
        return true;
    case kCmdPreviousTab:
        if (factory)
            factory->PreviousTab(pane);
        return true;
    case kCmdNextTab:
        if (factory)
            factory->NextTab(pane);
        return true;
    case kCmdMoveTabLeft:
        if (factory)
            factory->MoveTabLeft(pane);
        return true;
    case kCmdMoveTabRight:
        if (factory)
            factory->MoveTabRight(pane);
        return true;
    case kCmdMoveTabToOtherPane:
        if (factory)
            factory->MoveTabToOtherPane(pane);
        return true;
    case kCmdToggleTabLock:
        ToggleTabLock();
        return true;
    default:
        return false;
    }
}

void CFilerView::CloseTab()
{
    ZQFolderFactory* factory = Factory();
    const ZQPane* tabs = Pane();
    // Both the factory and this view's pane object are needed; without either the command ends
    // quietly.
    if (!factory || !tabs)
        return;
    if (const ZQTab* current = tabs->GetCurrentTab(); current && current->IsLocked())
        Say(kLockedTab);
    factory->CloseTab(GetPane());
}

void CFilerView::ToggleTabLock()
{
    ZQFolderFactory* factory = Factory();
    const ZQPane* tabs = Pane();
    ZQTab* current = tabs ? tabs->GetCurrentTab() : nullptr;
    if (!factory || !current)
        return;
    // Flips the current tab's lock. The signal carries the pane and the current tab index so
    // listeners can redraw that tab's caption.
    current->SetLocked(!current->IsLocked());
    factory->TabCaptionChanged.Emit(GetPane(), tabs->GetCurrentIndex());
}
