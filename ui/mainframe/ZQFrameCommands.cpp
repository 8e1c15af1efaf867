// The main frame's own commands: its bars, the screen and program
// settings, help and the web page, the command slots' reports and
// cancelling, the split bars, the window's size, and leaving.

#include "ui/mainframe/ZQFrameCommands.h"

#include "options/ZQOptions.h"
#include "common/ZQCommandArgv.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/commands/ZQCommandIds.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"
#include "ui/commands/ZQConfigClient.h"
#include "ui/commands/ZQViewServices.h"
#include "ui/dialogs/COptionDllDlg.h"
#include "ui/dialogs/COptionInternalDlg.h"
#include "ui/dialogs/ZQCommandSlotDialogs.h"
#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/mainframe/ZQFrameHost.h"
#include "workers/ZQLaunch.h"
#include "workers/ZQThreadList.h"

#include <QStatusBar>
#include <QToolBar>


namespace {

constexpr char kExitQuestion[] = "終了してもよろしいですか？";
constexpr char kExitCaption[] = "終了の確認";
constexpr char kNotReached[] = "設定プログラム(vexset)に接続できません";
constexpr char kEnvFileText[] = "# zq環境変数設定ファイル\n# 例)PATH=C:\\;%PATH%\n";

// The configuration program's method behind each settings command.
const char* ConfigMethod(int id)
{
    // Only the six settings ids registered to OnConfigCommand reach this switch; any other id
    // gives null.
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
    // An editor setting that yields no arguments gives an empty command, with no file added, and
    // OnEnvironmentFile treats that as a failure to start.
    std::vector<std::string> command = CommandLineToArgv(editor);
    if (!command.empty())
        command.push_back(plat::ToHost(file));
    return command;
}

}  // namespace

ZQFrameCommands::ZQFrameCommands(CMainFrame& frame, ZQFrameHost* host, ZQCommandDispatcher& commands)
    : m_frame(frame), m_host(host), m_commands(commands)
{
    // Each pair is a command id and the number that GetToolBar takes for the bar it toggles.
    const std::pair<int, int> bars[] = {{kCmdToggleDirToolBar, 130},
                                        {kCmdToggleJumpToolBar, 131},
                                        {kCmdToggleEditToolBar, 137},
                                        {kCmdToggleDisplayToolBar, 132},
                                        {kCmdToggleSortToolBar, 133}};
    for (const auto& [id, bar] : bars)
        Register(id, [this, bar](int) { m_frame.ToggleBar(m_frame.GetToolBar(bar)); });
    Register(kCmdToggleStatusBar, [this](int) { m_frame.ToggleBar(m_frame.statusBar()); });
    Register(kCmdScreenSettings, [this](int) { m_frame.OnScreenSettings(); });

    Register(kCmdWebPage, [this](int) { OpenInBackground(CMainFrame::kWebPage); });
    // Every way of asking for help opens the same index page.
    for (int help : {kCmdHelpIndex, kCmdHelp, kCmdContextHelp})
        Register(help, [this](int) { OpenHelpPage(GetModuleDir().GetText() + "\\HLP\\index.htm"); });

    Register(kCmdDllSettings, [](int) {
        COptionDllDlg dialog;
        // The dialog is given the archiver wrappers before it is shown modally.
        dialog.wrappers = ViewServices().GetArchiverWrappers();
        dialog.DoModal();
    });
    Register(kCmdVirtualFolderSettings, [](int) {
        COptionInternalDlg dialog;
        dialog.DoModal();
    });
    for (int settings : {kCmdTextEditorSettings, kCmdTextViewerSettings, kCmdKeyboardSettings, kCmdMouseSettings,
                         kCmdOtherSettings, kCmdKeyList})
        Register(settings, [this](int id) { OnConfigCommand(id); });
    Register(kCmdEnvironmentFile, [this](int) { OnEnvironmentFile(); });

    Register(kCmdThreadCancel, [](int) { ZQCommandSlotDialogs::CancelThreads(); });
    Register(kCmdShowReportLeft, [](int) { ZQCommandSlotDialogs::ShowReport(0); });
    Register(kCmdShowReportRight, [](int) { ZQCommandSlotDialogs::ShowReport(1); });
    Register(kCmdThreadProgress, [this](int) { m_frame.OnThreadProgress(); });

    Register(kCmdSplitBarMoved, [this](int) { m_frame.OnSplitBarMoved(); });
    Register(kCmdSplitBarMove, [this](int) { m_frame.BeginSplitBarMove(); });
    Register(kCmdSplitBarDecrease, [this](int) { m_frame.StepViewPercent(false); });
    Register(kCmdSplitBarIncrease, [this](int) { m_frame.StepViewPercent(true); });
    Register(kCmdEnlargeWindow, [this](int) { m_frame.OnEnlargeWindow(); });
    Register(kCmdShrinkWindow, [this](int) { m_frame.OnShrinkWindow(); });
    Register(kCmdRedrawAll, [this](int) { m_frame.OnRedrawAll(); });
    Register(kCmdFocusDriveBar0, [this](int) { m_frame.GetDriveBar(0)->FocusPath(); });
    Register(kCmdFocusDriveBar1, [this](int) { m_frame.GetDriveBar(1)->FocusPath(); });

    Register(kCmdExitWithQuestion, [this](int) { OnExit(true); });
    Register(kCmdExit, [this](int) { OnExit(false); });
}

ZQFrameCommands::~ZQFrameCommands()
{
    // Removes all of the frame's handlers, so none is left holding this object's pointer after it
    // is gone.
    m_commands.Unregister(ZQCommandDispatcher::kFrame);
}

void ZQFrameCommands::Register(int id, const ZQCommandDispatcher::Handler& handler)
{
    m_commands.Register(ZQCommandDispatcher::kFrame, id, handler);
}

void ZQFrameCommands::OnConfigCommand(int id)
{
    // The settings dialogs write the options themselves: what this program
    // holds goes to the store first and is read back afterwards. The key
    // list only reads them.
    const bool exchangesOptions = id != kCmdKeyList;
    if (exchangesOptions && m_host)
        m_host->SaveOptions();
    const bool reached = ZQConfigClient::Call(ConfigMethod(id));
    if (exchangesOptions && m_host)
        m_host->ReloadOptions();
    if (!reached) {
        m_frame.SetStatusText(kNotReached);
        return;
    }
    // The key table is reloaded only after the keyboard settings, and only when the call reached
    // the configuration program.
    if (id == kCmdKeyboardSettings && m_host)
        m_host->ReloadKeyTable();
    if (id == kCmdOtherSettings)
        PostFolderFactoryVisitor(std::make_unique<ZQRefreshExceptMarkVisitor>());
}

void ZQFrameCommands::OnEnvironmentFile()
{
    const std::string path = ZQOptions::EnvFileName.Get().GetText();
    // With no environment file set, the command does nothing.
    if (path.empty())
        return;
    // A missing file first gets the template text; an existing file is left as it is.
    if (plat::GetFileAttributes(path) == plat::INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW: a file made meanwhile by someone else is kept.
        plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_WRITE, plat::CREATE_NEW);
        if (file != plat::INVALID_HANDLE_VALUE) {
            plat::DWORD written = 0;
            // Subtracting one leaves out the terminating NUL of the string literal.
            plat::WriteFile(file, kEnvFileText, sizeof kEnvFileText - 1, &written);
            plat::CloseHandle(file);
        }
    }
    const std::vector<std::string> command = EditorCommand(ZQOptions::Editor.Get(), path);
    // Either an empty command or a failed start puts the editor setting into the status text.
    if (command.empty() || !plat::StartDetachedProcess(command))
        m_frame.SetStatusText("エディタを起動できません: " + ZQOptions::Editor.Get());
}

void ZQFrameCommands::OnExit(bool ask)
{
    // While a command slot is busy, an exit request cancels the threads instead, and the window
    // stays open.
    if (m_host && m_host->AnyCommandBusy()) {
        m_commands.Execute(kCmdThreadCancel);
        return;
    }
    // Any answer other than Yes, including Cancel, keeps the program running.
    if (ask && ZQUi().MessageBox(kExitQuestion, kExitCaption, MB_YESNOCANCEL | MB_ICONQUESTION).id != IDYES)
        return;
    // Queued, so the window closes from the event loop after the current command handler has
    // returned.
    QMetaObject::invokeMethod(&m_frame, [this] { m_frame.close(); }, Qt::QueuedConnection);
}

void ZQFrameCommands::OpenHelpPage(const std::string& page)
{
    // The desktop's opener says nothing about a file that is not there.
    if (plat::GetFileAttributes(page) == plat::INVALID_FILE_ATTRIBUTES)
        m_frame.SetStatusText("ヘルプのページがありません: " + page);
    else
        OpenInBackground(page);
}

void ZQFrameCommands::OpenInBackground(const std::string& target)
{
    // The opener hands the page to the desktop's browser and ends at once.
    auto* launch = new ZQLaunch;
    launch->SetTarget(target);
    // The launch is added to the thread list, when one exists, before it starts.
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Add(launch->GetSelfRef());
    launch->Start();
}
