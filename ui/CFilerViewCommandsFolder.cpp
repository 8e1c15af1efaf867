// CFilerView: the folder, drive and tab commands.

#include "ui/CFilerView.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "ui/ZQCommandIds.h"

namespace {

// The message shown when the current tab is locked: "A locked tab cannot be closed".
constexpr char kLockedTab[] = "ロックされたタブは閉じることができません";

// The folder factory that manages the panes and tabs; every caller below tests it for null before
// using it.
ZQFolderFactory* Factory()
{
    return ZQFolderFactory::GetExistingInstance();
}

}  // namespace

bool CFilerView::OnFolderCommand(int id)
{
    ZQFolderFactory* factory = Factory();
    const int pane = GetPane();
    switch (id) {
    case kCmdHistoryBack:
    case kCmdHistoryForward:
        // Back and forward share one call, chosen by the id; the command counts as handled even
        // when there is no factory.
        if (factory)
            factory->GoBackOrForward(pane, id == kCmdHistoryBack);
        return true;
    case kCmdParentDirectory:
        if (factory)
            factory->GoToParent(pane);
        return true;
    case kCmdRootDirectory:
        // The new folder is the root of the current list's path; with no list the command does
        // nothing but still returns true.
        if (const ZQFileOperator* list = GetList())
            ChangeFolder(pane, ZQPath(list->GetPath().GetRoot()));
        return true;
    case kCmdDirectoryHistory:
        // These commands are only announced as not built yet, yet they count as handled, so no
        // later scope gets them.
        SayNotBuiltYet("ディレクトリヒストリ");
        return true;
    case kCmdTreeSelect:
        SayNotBuiltYet("ディレクトリ選択");
        return true;
    case kCmdSystemFolder:
        SayNotBuiltYet("システムフォルダの選択");
        return true;
    case kCmdJumpDirectory:
        SayNotBuiltYet("ジャンプ ディレクトリ");
        return true;
    case kCmdChangeDrive:
        SayNotBuiltYet("ドライブ変更");
        return true;
    case kCmdDirectInput:
        // Pane 0 focuses drive bar 0 and any other pane drive bar 1; the frame's listeners act on
        // the emitted command.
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
        // kCmdAlignToFirstPane copies pane 0's folder into pane 1, and kCmdAlignToSecondPane
        // copies pane 1's folder into pane 0.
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
    // The numbered jump ids are tested as a range after the switch, because case labels cannot
    // cover a range.
    if (id >= kCmdJumpDirectory1 && id <= kCmdJumpDirectory9) {
        SayNotBuiltYet("ジャンプ ディレクトリ");
        return true;
    }
    if (id >= kCmdDriveA && id <= kCmdDriveZ) {
        // The offset from kCmdDriveA is the drive index, so kCmdDriveA + 2 gives index 2.
        ChangeFolder(pane, ZQCurrentDir::GetDriveDir(id - kCmdDriveA));
        return true;
    }
    // False tells the caller that the id is not a folder or drive command.
    return false;
}

void CFilerView::ChangeFolder(int pane, const ZQPath& folder, const std::string& cursorName)
{
    if (ZQFolderFactory* factory = Factory())
        factory->ChangeFolderOfCurrentTab(pane, folder, cursorName, true);
}

void CFilerView::GoToCursorFolder(bool otherPane)
{
    const ZQFileOperator* list = GetList();
    // With no list or an empty list there is no cursor item to go to.
    if (!list || list->GetListedCount() == 0)
        return;
    const ZQPath item = list->GetCursorPath();
    // Opens the folder that contains the cursor item and names the item as the cursor target; 1 -
    // GetPane() chooses the other pane.
    ChangeFolder(otherPane ? 1 - GetPane() : GetPane(), item.GetParent(), item.GetFileName());
}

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
    if (!factory || !tabs)
        return;
    // The current tab can be null; only a locked one triggers the message.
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
    current->SetLocked(!current->IsLocked());
    // The pane and the index of the current tab identify which caption changed after the lock was
    // flipped.
    factory->TabCaptionChanged.Emit(GetPane(), tabs->GetCurrentIndex());
}
