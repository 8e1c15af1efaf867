// The commands the main window handles itself, and the routing of every
// command: the active view first, then the window, then the application.

#include "ui/mainframe/CMainFrame.h"

#include "options/ZQOptions.h"
#include "common/ZQCommandArgv.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "workers/ZQLaunch.h"
#include "workers/ZQThreadList.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"
#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/views/CFilerView.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/commands/ZQConfigClient.h"
#include "ui/mainframe/ZQFrameHost.h"
#include "ui/views/ZQViewServices.h"
#include "ui/dialogs/COptionDllDlg.h"
#include "ui/dialogs/COptionInternalDlg.h"
#include "ui/dialogs/ZQCommandSlotDialogs.h"

#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

namespace {

// The exit question and its caption are shown only by OnExit(true).
constexpr char kExitQuestion[] = "終了してもよろしいですか？";
constexpr char kExitCaption[] = "終了の確認";
// Status-bar text shown when the call to the configuration program fails.
constexpr char kNotReached[] = "設定プログラム(vexset)に接続できません";
// The template written into a newly created environment file; at the write, sizeof less one leaves
// out the terminating NUL.
constexpr char kEnvFileText[] = "# zq環境変数設定ファイル\n# 例)PATH=C:\\;%PATH%\n";

// The configuration program's method behind each settings command.
const char* ConfigMethod(int id)
{
    // Only the six settings ids that OnFrameCommand routes here reach this switch; any other id
    // yields nullptr.
    switch (id) {
    case kCmdTextEditorSettings:
        return "ShowDefaultTextEditorDlg";
    case kCmdTextViewerSettings:
        return "ShowDefaultTextViewerDlg";
    case kCmdKeyboardSettings:
        return "ShowKeyBindDlg";
    case kCmdMouseSettings:
        return "ShowMouseOptionDlg";
    case kCmdOtherSettings:
        return "ShowOtherOptionsDlg";
    case kCmdKeyList:
        return "ShowKeyBindList";
    default:
        return nullptr;
    }
}

/// The editor's command line as argv, with the file as one more argument
/// of its own, so that no character of the file's name can change what
/// runs.
std::vector<std::string> EditorCommand(const std::string& editor, const std::string& file)
{
    // If the editor setting parses to no words, the file is not appended, and the empty result
    // tells the caller that nothing can be started.
    std::vector<std::string> command = CommandLineToArgv(editor);
    if (!command.empty())
        command.push_back(plat::ToHost(file));
    return command;
}

}  // namespace

// Each handler returns true when it takes the command, and || stops at the first that does, so a
// view that handles an id hides the frame's and the application's cases for it. Checks and enabled
// states are refreshed only after a handled command; false means no handler took it.
bool CMainFrame::OnCommand(int id)
{
    // The active view first, then the frame and the application.
    CFilerView* view = m_views[m_activePane];
    const bool handled = (view && view->OnCommand(id)) || OnFrameCommand(id) || (m_host && m_host->OnAppCommand(id));
    if (handled)
        UpdateCommandUI();
    return handled;
}

bool CMainFrame::OnFrameCommand(int id)
{
    // Every case here returns true, so each listed id is consumed by the frame whatever its
    // handler does; unlisted ids fall through to the application.
    switch (id) {
    case kCmdToggleDirToolBar:
        ToggleBar(GetToolBar(130));
        return true;
    case kCmdToggleJumpToolBar:
        ToggleBar(GetToolBar(131));
        return true;
    case kCmdToggleEditToolBar:
        ToggleBar(GetToolBar(137));
        return true;
    case kCmdToggleDisplayToolBar:
        ToggleBar(GetToolBar(132));
        return true;
    case kCmdToggleSortToolBar:
        ToggleBar(GetToolBar(133));
        return true;
    case kCmdToggleStatusBar:
        ToggleBar(statusBar());
        return true;
    case kCmdScreenSettings:
        OnScreenSettings();
        return true;
    case kCmdWebPage:
        OpenInBackground(kWebPage);
        return true;
    case kCmdHelpIndex:
        OpenHelpPage(GetModuleDir().GetText() + "\\HLP\\index.htm");
        return true;
    case kCmdHelp:
    case kCmdContextHelp:
        WinHelp(kFrameHelpContext);
        return true;
    case kCmdDllSettings: {
        COptionDllDlg dialog;
        dialog.wrappers = ViewServices().GetArchiverWrappers();
        dialog.DoModal();
        return true;
    }
    case kCmdVirtualFolderSettings: {
        COptionInternalDlg dialog;
        dialog.DoModal();
        return true;
    }
    case kCmdTextEditorSettings:
    case kCmdTextViewerSettings:
    case kCmdKeyboardSettings:
    case kCmdMouseSettings:
    case kCmdOtherSettings:
    case kCmdKeyList:
        OnConfigCommand(id);
        return true;
    case kCmdEnvironmentFile:
        OnEnvironmentFile();
        return true;
    case kCmdThreadCancel:
        OnCancelThreads();
        return true;
    case kCmdShowReportLeft:
    case kCmdShowReportRight:
        // The left report is slot 0 and the right report is slot 1.
        ZQCommandSlotDialogs::ShowReport(id == kCmdShowReportLeft ? 0 : 1);
        return true;
    case kCmdThreadProgress:
        OnThreadProgress();
        return true;
    case kCmdSplitBarMoved:
        OnSplitBarMoved();
        return true;
    case kCmdSplitBarMove:
        BeginSplitBarMove();
        return true;
    case kCmdSplitBarDecrease:
        StepViewPercent(false);
        return true;
    case kCmdSplitBarIncrease:
        StepViewPercent(true);
        return true;
    case kCmdEnlargeWindow:
        OnEnlargeWindow();
        return true;
    case kCmdShrinkWindow:
        OnShrinkWindow();
        return true;
    case kCmdRedrawAll:
        OnRedrawAll();
        return true;
    case kCmdFocusDriveBar0:
    case kCmdFocusDriveBar1:
        // The first drive-bar command focuses bar 0 and the second focuses bar 1.
        m_driveBars[id == kCmdFocusDriveBar0 ? 0 : 1]->FocusPath();
        return true;
    case kCmdExitWithQuestion:
        OnExit(true);
        return true;
    case kCmdExit:
        OnExit(false);
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnConfigCommand(int id)
{
    // The settings dialogs write the options themselves: what this program
    // holds goes to the store first and is read back afterwards. The key
    // list only reads them.
    const bool exchangesOptions = id != kCmdKeyList;
    if (exchangesOptions && m_host)
        m_host->SaveOptions();
    // The call runs between the save and the reload, and the reload happens even when the call
    // failed, before the failure is reported.
    const bool reached = ZQConfigClient::Call(ConfigMethod(id));
    if (exchangesOptions && m_host)
        m_host->ReloadOptions();
    if (!reached) {
        SetStatusText(kNotReached);
        return;
    }
    // The key table and the refresh visitor follow only a successful call: the keyboard settings
    // reload the key table, and the other settings post a refresh visitor to the folder factory.
    if (id == kCmdKeyboardSettings && m_host)
        m_host->ReloadKeyTable();
    if (id == kCmdOtherSettings)
        PostFolderFactoryVisitor(std::make_unique<ZQRefreshExceptMarkVisitor>());
}

void CMainFrame::OnEnvironmentFile()
{
    // An empty setting means there is no environment file, and nothing happens.
    const std::string path = ZQOptions::EnvFileName.Get().GetText();
    if (path.empty())
        return;
    // The template is written only when the file does not yet exist. A failed create is silent,
    // and the editor is still started on the path.
    if (plat::GetFileAttributes(path) == plat::INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW: a file made meanwhile by someone else is kept.
        plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_WRITE, plat::CREATE_NEW);
        if (file != plat::INVALID_HANDLE_VALUE) {
            plat::DWORD written = 0;
            plat::WriteFile(file, kEnvFileText, sizeof kEnvFileText - 1, &written);
            plat::CloseHandle(file);
        }
    }
    const std::vector<std::string> command = EditorCommand(ZQOptions::Editor.Get(), path);
    // If the editor command cannot be parsed or the process cannot be started, the status bar
    // shows the message with the editor setting.
    if (command.empty() || !plat::StartDetachedProcess(command))
        SetStatusText("エディタを起動できません: " + ZQOptions::Editor.Get());
}

void CMainFrame::OnCancelThreads()
{
    ZQCommandSlotDialogs::CancelThreads();
}

void CMainFrame::OnExit(bool ask)
{
    // While a command is still running, exit turns into the cancel command and the window stays
    // open. The cancel command is routed like any other, so the active view sees it first.
    if (AnyCommandBusy()) {
        OnCommand(kCmdThreadCancel);
        return;
    }
    // Only Yes goes on; No, Cancel or closing the box keeps the window open.
    if (ask && ZQUi().MessageBox(kExitQuestion, kExitCaption, MB_YESNOCANCEL | MB_ICONQUESTION).id != IDYES)
        return;
    // The close is queued, so it runs after the current command handling and its UpdateCommandUI
    // have returned, not inside them.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void CMainFrame::BeginSplitBarMove()
{
    // The start value is what Escape restores.
    m_splitBarMoving = true;
    m_splitBarStart = m_settings.viewPercent;
    SetStatusText("矢印キーでスプリットバーを移動し、Enterで確定、Escで取り消します");
}

void CMainFrame::OnSplitBarMoveKey(int key)
{
    constexpr int kStep = 100;
    // Only keys along the split move it: Up and Down when the panes are stacked, Left and Right
    // otherwise.
    const bool along = m_stacked ? key == Qt::Key_Up || key == Qt::Key_Down : key == Qt::Key_Left || key == Qt::Key_Right;
    if (along) {
        const bool up = key == Qt::Key_Down || key == Qt::Key_Right;
        // Down or Right adds 100 and the other direction subtracts it, clamped to 0-10000; for
        // example 5000 becomes 5100, and 9950 becomes 10000.
        m_settings.viewPercent = std::clamp(m_settings.viewPercent + (up ? kStep : -kStep), 0, 10000);
        ApplyFileSplit(0);
        return;
    }
    // Escape restores the start value and Return or Enter keeps the current one; both end the
    // mode. Any other key is ignored and the mode stays on.
    if (key == Qt::Key_Escape) {
        m_settings.viewPercent = m_splitBarStart;
        ApplyFileSplit(0);
    } else if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    m_splitBarMoving = false;
    SetStatusText({});
}

void CMainFrame::OnEnlargeWindow()
{
    // Each call moves one step: minimized goes to normal and normal goes to maximized; an already
    // maximized window is left alone.
    if (isMaximized())
        return;
    if (isMinimized())
        showNormal();
    else
        showMaximized();
}

void CMainFrame::OnShrinkWindow()
{
    // The reverse step: maximized goes to normal and normal goes to minimized; a minimized window
    // stays as it is.
    if (isMaximized())
        showNormal();
    else if (!isMinimized())
        showMinimized();
}

void CMainFrame::OnRedrawAll()
{
    // update only schedules a repaint of each existing view; the refresh of both panes follows.
    for (int pane = 0; pane < 2; ++pane) {
        if (m_views[pane])
            m_views[pane]->update();
    }
    RefreshPane(0);
    RefreshPane(1);
}

void CMainFrame::WinHelp(unsigned int context)
{
    // The frame's own context opens no page.
    if (context == kFrameHelpContext)
        return;
    char page[16];
    // The context, in hexadecimal and right-aligned in five characters, names the page under the
    // program's hlp folder.
    std::snprintf(page, sizeof page, "%5x", context);
    OpenHelpPage(GetModuleDir().GetText() + "\\hlp\\" + page + ".htm");
}

void CMainFrame::OpenHelpPage(const std::string& page)
{
    // The desktop's opener says nothing about a file that is not there.
    if (plat::GetFileAttributes(page) == plat::INVALID_FILE_ATTRIBUTES)
        SetStatusText("ヘルプのページがありません: " + page);
    else
        OpenInBackground(page);
}

void CMainFrame::OpenInBackground(const std::string& target)
{
    // The opener hands the page to the desktop's browser and ends at once.
    auto* launch = new ZQLaunch;
    launch->SetTarget(target);
    // The launch is registered with the thread list, when one exists, before it starts; without a
    // list it runs unregistered.
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Add(launch->GetSelfRef());
    launch->Start();
}

bool CMainFrame::AnyCommandBusy() const
{
    // With no host, no command counts as busy.
    return m_host && m_host->AnyCommandBusy();
}

std::string CMainFrame::ClosingBlocker() const
{
    // Empty text means nothing keeps the program from closing.
    const bool command = AnyCommandBusy();
    // The factory forgets its ended changers before the thread list is asked whether any worker is
    // running.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->ForgetEndedChangers();
    ZQThreadList* threads = ZQThreadList::Get();
    const bool workers = threads && threads->AnyRunning();
    if (!command && !workers)
        return {};
    // The message gets a marker for a busy command and the running workers' names in parentheses;
    // when both apply, both suffixes follow in that order.
    std::string text = "終了していない処理があります";
    if (command)
        text += "(命令)";
    if (workers)
        text += "(" + threads->RunningNames() + ")";
    return text;
}
