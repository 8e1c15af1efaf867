// ZQPaneCommands: the folder, drive and tab commands.

#include "ui/commands/ZQPaneCommands.h"

#include "ui/views/CFilerView.h"

#include "common/ZQFileUtil.h"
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
#include "ui/commands/ZQViewServices.h"
#include "ui/dialogs/CHistoryDirDlg2.h"
#include "ui/dialogs/CJumpDirDlg.h"

namespace {

// This message is shown when the current tab is locked.
constexpr char kLockedTab[] = "ロックされたタブは閉じることができません";

}  // namespace

void ZQPaneCommands::RegisterFolderCommands()
{
    // true steps back in the history and false steps forward.
    Register(kCmdHistoryBack, [this](int) { m_factory.GoBackOrForward(m_pane, true); });
    Register(kCmdHistoryForward, [this](int) { m_factory.GoBackOrForward(m_pane, false); });
    Register(kCmdParentDirectory, [this](int) { m_factory.GoToParent(m_pane); });
    Register(kCmdRootDirectory, [this](int) {
        // This goes to the root of the shown list's path, and does nothing without a list.
        if (const ZQFileOperator* list = m_view.GetList())
            ChangeFolder(m_pane, ZQPath(list->GetPath().GetRoot()));
    });
    Register(kCmdDirectoryHistory, [this](int) { ShowDirectoryHistory(); });
    Register(kCmdTreeSelect, [this](int) { ChooseFolderInTree(); });
    Register(kCmdSystemFolder, [this](int) { ChooseSystemFolder(); });
    Register(kCmdJumpDirectory, [this](int) { ShowJumpDirectories(); });
    // The nine jump ids map to indices 0 to 8.
    Register(kCmdJumpDirectory1, kCmdJumpDirectory9, [this](int id) { JumpToDirectory(id - kCmdJumpDirectory1); });
    Register(kCmdChangeDrive, [this](int) { ChooseDrive(); });
    Register(kCmdDriveA, kCmdDriveZ,
             [this](int id) { ChangeFolder(m_pane, ZQCurrentDir::GetDriveDir(id - kCmdDriveA)); });
    Register(kCmdDirectInput,
             [this](int) { m_view.CommandIssued.Emit(m_pane == 0 ? kCmdFocusDriveBar0 : kCmdFocusDriveBar1); });
    Register(kCmdCursorFolderHere, [this](int) { GoToCursorFolder(false); });
    Register(kCmdCursorFolderInOther, [this](int) { GoToCursorFolder(true); });
    // The other pane's folder comes to this one's named pane.
    Register(kCmdAlignToFirstPane, [this](int) { AlignPane(0); });
    // kCmdAlignToSecondPane passes 1, so pane 0 gets pane 1's folder.
    Register(kCmdAlignToSecondPane, [this](int) { AlignPane(1); });
    Register(kCmdSwapPanes, [this](int) { m_factory.SwapPanes(); });
}

void ZQPaneCommands::RegisterTabCommands()
{
    // A new tab is opened in this pane.
    Register(kCmdNewTab, [this](int) { m_factory.NewTab(m_pane, -1); });
    // The current tab is duplicated into this same pane.
    Register(kCmdDuplicateTab, [this](int) { m_factory.DuplicateTab(m_pane, -1, m_pane, -1); });
    Register(kCmdCloseTab, [this](int) { CloseTab(); });
    Register(kCmdPreviousTab, [this](int) { m_factory.PreviousTab(m_pane); });
    Register(kCmdNextTab, [this](int) { m_factory.NextTab(m_pane); });
    Register(kCmdMoveTabLeft, [this](int) { m_factory.MoveTabLeft(m_pane); });
    Register(kCmdMoveTabRight, [this](int) { m_factory.MoveTabRight(m_pane); });
    Register(kCmdMoveTabToOtherPane, [this](int) { m_factory.MoveTabToOtherPane(m_pane); });
    Register(kCmdToggleTabLock, [this](int) { ToggleTabLock(); });
}

// from names the source pane and 1 - from the pane that changes. AlignPane(0) moves pane 1 to pane
// 0's folder. Nothing happens if the source pane has no list.
void ZQPaneCommands::AlignPane(int from)
{
    if (const ZQFileOperator* source = m_factory.GetCurrentList(from))
        ChangeFolder(1 - from, source->GetPath());
}

void ZQPaneCommands::ShowJumpDirectories()
{
    // Without the jump-directory service only a message is shown.
    ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    if (!jumpDir) {
        SayNotBuiltYet("ジャンプ ディレクトリ");
        return;
    }
    if (ZQFileOperator* list = m_view.GetList())
        list->ChangeCurrentDirectory();
    CJumpDirDlg dialog;
    dialog.jumpDir = jumpDir;
    if (dialog.DoModal() == IDOK)
        ChangeFolder(m_pane, ZQJumpDir::Target(dialog.result));
}

void ZQPaneCommands::JumpToDirectory(int index)
{
    ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    std::string title;
    std::string dest;
    if (!jumpDir) {
        SayNotBuiltYet("ジャンプ ディレクトリ");
    } else if (!jumpDir->ReadItem(1, index, title, dest) || dest.empty()) {
        Say("ディレクトリ未登録");
    } else {
        ChangeFolder(m_pane, ZQJumpDir::Target(dest));
    }
}

void ZQPaneCommands::ShowDirectoryHistory()
{
    ZQHistoryDir* history = ViewServices().GetHistoryDir();
    if (!history) {
        SayNotBuiltYet("ディレクトリヒストリ");
        return;
    }
    // The entry of the folder shown keeps where its cursor stands now.
    const ZQTab* tab = m_factory.GetPane(m_pane)->GetCurrentTab();
    // The history line gets the cursor's current name before the dialog, so going back to this
    // folder can place the cursor there.
    if (const ZQFileOperator* list = m_view.GetList(); list && tab && tab->GetHistoryLine())
        tab->GetHistoryLine()->SetCursor(list->GetCursorName().GetText());
    CHistoryDirDlg2 dialog;
    dialog.history = history;
    if (dialog.DoModal() == IDOK)
        m_factory.ChangeFolderOfCurrentTab(m_pane, ZQPath(dialog.resultDirectory), dialog.resultCursor,
                                           dialog.fromDestinationHistory);
}

void ZQPaneCommands::ChangeFolder(int pane, const ZQPath& folder, const std::string& cursorName)
{
    // Every folder change here goes to the current tab of the given pane, with the last argument
    // fixed to true.
    m_factory.ChangeFolderOfCurrentTab(pane, folder, cursorName, true);
}

void ZQPaneCommands::ChooseFolderInTree()
{
    const ZQFileOperator* list = m_view.GetList();
    CSelectDirDlg dialog;
    dialog.caption = "カレント・ディレクトリ選択";
    // Without a list the tree dialog starts from an empty path.
    dialog.initialPath = list ? list->GetPath() : ZQPath();
    if (dialog.DoModal() == IDOK)
        ChangeFolder(m_pane, ZQPath(dialog.result));
}

void ZQPaneCommands::ChooseSystemFolder()
{
    CSelectSystemFolderDlg dialog;
    if (dialog.DoModal() == IDOK)
        ChangeFolder(m_pane, dialog.result);
}

void ZQPaneCommands::ChooseDrive()
{
    const ZQFileOperator* list = m_view.GetList();
    CChangeDriveDlg dialog;
    // The dialog is seeded with the real path. Only the drive index of its result is used, and it
    // opens that drive's folder.
    dialog.result = list ? list->GetRealPath() : ZQPath();
    if (dialog.DoModal() == IDOK)
        ChangeFolder(m_pane, ZQCurrentDir::GetDriveDir(dialog.result.GetDriveIndex()));
}

void ZQPaneCommands::GoToCursorFolder(bool otherPane)
{
    const ZQFileOperator* list = m_view.GetList();
    // Without a list, or with an empty listing, the command does nothing.
    if (!list || list->GetListedCount() == 0)
        return;
    ZQPath item = list->GetCursorPath();
    // A link (or a chain of them) leads to the folder of what it finally names.
    if (std::string target; ResolveFinalPath(item.GetText(), target) == 0)
        item = ZQPath(target);
    // The item's parent folder opens with the cursor placed on the item's own name, in this pane
    // or in pane 1 - m_pane.
    ChangeFolder(otherPane ? 1 - m_pane : m_pane, item.GetParent(), item.GetFileName());
}

void ZQPaneCommands::CloseTab()
{
    const ZQPane* tabs = m_factory.GetPane(m_pane);
    if (!tabs)
        return;
    // For a locked current tab the message is shown before the factory's CloseTab is called.
    if (const ZQTab* current = tabs->GetCurrentTab(); current && current->IsLocked())
        Say(kLockedTab);
    m_factory.CloseTab(m_pane);
}

void ZQPaneCommands::ToggleTabLock()
{
    const ZQPane* tabs = m_factory.GetPane(m_pane);
    ZQTab* current = tabs ? tabs->GetCurrentTab() : nullptr;
    if (!current)
        return;
    current->SetLocked(!current->IsLocked());
    // The caption-changed signal carries the pane and tab index so that tab's caption is redrawn
    // with its new lock state.
    m_factory.TabCaptionChanged.Emit(m_pane, tabs->GetCurrentIndex());
}
