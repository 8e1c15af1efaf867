#include "app/CFilerApp.h"

#include "app/core/ZQAppServices.h"
#include "app/core/ZQExecFileTray.h"
#include "app/core/ZQLeftoverCheck.h"
#include "app/ZQIdleDriver.h"
#include "app/core/ZQStartupFolders.h"
#include "app/core/ZQStartupPanes.h"
#include "automation/ZQAutomationNames.h"
#include "automation/ZQBusRegistration.h"
#include "common/ZQHook.h"
#include "options/ZQOptions.h"
#include "common/ZQServiceFile.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "korvel/Component.h"
#include "operations/ZQCommandThread.h"
#include "platform/ConsoleApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/Registry.h"
#include "platform/SessionBusApi.h"
#include "platform/SettingsFile.h"
#include "ui/commands/ZQConfigClient.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/shell/ZQClipboard.h"
#include "ui/framework/ZQQtUiService.h"
#include "workers/ZQNotifyAddin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

constexpr char kInitFailed[] = "初期化時に例外が発生しました";
constexpr char kStillOpenCaption[] = "開いているファイル";
constexpr char kNotInstalled[] = "zq/yが正しくインストールされていない可能性があります。\n再インストールしてください。";

// Start-up's hold on the folder factory's panes.
class ZQFactoryPanes final : public ZQStartupPanes {
public:
    explicit ZQFactoryPanes(ZQFolderFactory& factory) : m_factory(factory) {}

    void RestorePane(int pane) override { m_factory.RestorePane(pane); }
    int GetActivePaneIndex() override { return m_factory.GetActivePaneIndex(); }
    void ChangeFolderOfCurrentTab(int pane, const ZQPath& folder) override
    {
        m_factory.ChangeFolderOfCurrentTab(pane, folder, {}, true);
    }
    void SetActivePaneIndex(int pane) override { m_factory.SetActivePaneIndex(pane); }
    void NewTabWithFolder(int pane, const ZQPath& folder) override
    {
        const int tab = m_factory.NewTab(pane, -2);
        if (tab >= 0)
            m_factory.ChangeFolder(pane, tab, folder, {}, true);
    }

private:
    ZQFolderFactory& m_factory;
};

void Notice(const std::string& text)
{
    std::fprintf(stderr, "zqy: %s\n", text.c_str());
}

// The settings store is checked before anything reads it, so that what
// stood in its way is set aside now and the settings read next are the
// ones that will be saved. Answers what the user is to be told.
std::string CheckSettingsStore()
{
    const plat::RegStoreState state = plat::RegCheckStore();
    std::string text;
    if (!state.keptAside.empty())
        text = "設定を読めませんでした。\n元の内容は " + state.keptAside + " として残し、読めなかった設定は初期値に戻します。";
    if (state.error != plat::ERROR_SUCCESS)
        text += (text.empty() ? "" : "\n\n") + std::string("設定を保存できません。\n") + state.path + "\n" +
                plat::SettingsFileErrorText(static_cast<plat::DWORD>(state.error));
    return text;
}

// What quitting leaves to programs still running on an archive's copies:
// their changes saved from now on cannot go back, and are kept at the next
// start. "" when nothing is left to them.
std::string StillOpenNotice()
{
    const std::vector<ZQCopyUsers::Open> open = ZQCopyUsers::StillOpen();
    if (open.empty())
        return {};
    std::string text = "書庫の中のファイルを開いたプログラムがまだ動いています。"
                       "これから保存される変更は書庫に戻せません。";
    for (const ZQCopyUsers::Open& one : open) {
        text += "\n";
        for (const std::string& line : one.lines)
            text += "\n" + line;
        text += "\nその写しは次のフォルダに残し、次に起動したとき、変更されていれば"
                "ドキュメントの「書庫に戻せなかった変更」に移します:\n" + one.keptIn;
    }
    return text;
}

}  // namespace

CFilerApp::CFilerApp(const std::vector<std::string>& arguments) : m_commandLine(arguments) {}

CFilerApp::~CFilerApp()
{
    DestroyMainWindow();
}

bool CFilerApp::InitInstance()
{
    // From another thread: the request waits in the event queue for the
    // user-interface thread.
    plat::SetConsoleCtrlHandler(
        [this](plat::DWORD) { QMetaObject::invokeMethod(qApp, [this] { RequestEnd(); }, Qt::QueuedConnection); },
        plat::TRUE);
    m_root.Connect();
    try {
        return RunStartup();
    } catch (...) {
        ZQUi().MessageBox(kInitFailed, {}, MB_OK);
        m_exitCode = 1;
        return false;
    }
}

bool CFilerApp::RunStartup()
{
    if (RunRegistration())
        return false;
    m_storeNotice = CheckSettingsStore();
    ReadSingleInstanceOption();
    if (!m_instance.Check(ZQOptions::Forbid2ndInst))
        return false;
    if (!m_instance.HoldsMutex())
        Notice(ZQSingleInstance::kNoLockNotice);
    if (!RegisterComServer() || !CheckInstallation())
        return false;
    m_root.StartServices(!m_commandLine.HasSwitch("/NODLL"));
    m_frameHost.SetServicesShutdown([this] { m_root.StopServices(); });
    WriteExePath();
    ZQCurrentDir::LoadAll();
    m_currentDirsLoaded = true;
    m_doc.OnNewDocument();
    // A key file another program saved while this one runs is taken in at once.
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->SetKeysFollower([this] {
            if (m_doc.KeyFileChanged())
                m_frameHost.ReloadKeyTable();
        });
    CreateMainWindow();
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance()) {
        ZQFactoryPanes panes(*factory);
        ParseStartupCommandLine(m_commandLine, panes, ZQOptions::UseCrntDirOpen != 0,
                                ZQCurrentDir::GetProcessDir().GetText());
        ActivateRestoredPane(factory->GetActivePaneIndex());
    }
    if (const std::string missing = MissingInstallation(); !missing.empty()) {
        Notice(missing);
        ZQUi().SetStatusText(missing);
    }
    ShowStartNotices();
    // No input event has arrived yet, so only the window system knows
    // whether Shift is held.
    const bool shiftHeld = (ZQQtUiService::LiveModifierKeys() & MK_SHIFT) != 0;
    if (!m_commandLine.HasSwitch("/NOADDIN") && !m_commandLine.HasSwitch("/NOAUTOEXEC") && !shiftHeld)
        RunAutoexecTray();
    // What an instance that is gone left of archives' copies is kept now.
    StartLeftoverCheck();
    m_idleDriver = std::make_unique<ZQIdleDriver>(m_idleSteps);
    return true;
}

bool CFilerApp::RunRegistration()
{
    const ZQCommandLine::Registration asked = m_commandLine.GetRegistration();
    if (asked == ZQCommandLine::Registration::None)
        return false;
    m_exitCode = ZQBusRegistration::Run(ZQServiceFile(ZQAutomationNames::kService),
                                        asked == ZQCommandLine::Registration::Register,
                                        QCoreApplication::applicationFilePath().toStdString(), Notice);
    return true;
}

bool CFilerApp::RegisterComServer()
{
    // Without the bus the program still runs, only without automation;
    // another instance owning the name leaves this one without it too.
    m_root.StartAutomation(Notice);
    return true;
}

bool CFilerApp::CheckInstallation()
{
    // A configuration program the bus cannot start is named in the status
    // bar (MissingInstallation) instead of ending: only the settings
    // commands need it.
    if (korvel::CanCreateDocument())
        return true;
    ZQUi().MessageBox(kNotInstalled, {}, MB_OK);
    m_exitCode = 1;
    return false;
}

std::string CFilerApp::MissingInstallation()
{
    // Without a bus address, asking Qt for the bus would start its bus
    // thread for nothing.
    if (plat::HasSessionBusAddress() && ZQConfigClient::IsInstalled(QDBusConnection::sessionBus()))
        return {};
    return "インストールの確認: 設定プログラム(vexset)がセッションバスに登録されていません (vexset -RegServer)";
}

// The activation tells add-ins the current folder unless it is the one
// told last; at start that is the restored folder, which add-ins are not
// told of, so it is recorded as told without telling it.
void CFilerApp::ActivateRestoredPane(int pane)
{
    ZQNotifyAddin* notifier = ZQAppServices::ExistingAddinNotifier();
    if (notifier)
        notifier->SuppressDirectoryNotify(false);
    m_frame->ActivatePane(pane);
    if (notifier)
        notifier->SuppressDirectoryNotify(true);
}

void CFilerApp::CreateMainWindow()
{
    m_frame = std::make_unique<CMainFrame>(&m_frameHost);
    m_root.SetMainWindow(m_frame.get());
    m_idleHost.SetFrame(m_frame.get());
    // Another instance, running because the option allows it, may answer
    // the main window's messages already; this window then gets none.
    m_endpoint.Listen(m_frame.get());
    m_frame->show();
    // Without a window manager nothing else gives the new window the
    // keyboard, and the first keys would go nowhere.
    m_frame->activateWindow();
}

void CFilerApp::RequestEnd()
{
    m_endRequested = true;
    QCoreApplication::exit(0);
}

// What start-up found wrong with the settings is told once the window is
// up, in front of it.
void CFilerApp::ShowStartNotices()
{
    QTimer::singleShot(0, m_frame.get(), [this, store = std::exchange(m_storeNotice, {})] {
        if (!store.empty())
            ZQUi().MessageBox(store, "zq/y", MB_OK | MB_ICONWARNING);
        if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
            services->ShowStartNotices();
        m_doc.ShowNotice();
    });
}

void CFilerApp::DestroyMainWindow()
{
    if (!m_frame)
        return;
    // Said while the user is still there to read it: nobody is when the
    // program was ended from outside.
    if (const std::string notice = StillOpenNotice(); !notice.empty() && !m_endRequested)
        ZQUi().MessageBox(notice, kStillOpenCaption, MB_OK | MB_ICONWARNING);
    // Running commands are cancelled and waited for. The window still
    // answers their questions, unless the program was ended from outside:
    // nobody is there to answer then, and every question gets Cancel.
    if (m_endRequested)
        m_root.GetUiService().SetMainWindow(nullptr);
    ZQCommandThread::DestroyAll();
    // The window's destruction shuts the services and the folder factory
    // down in their order; the thread registry waits for every thread.
    m_frame->DestroyWindow();
    m_idleHost.SetFrame(nullptr);
    m_endpoint.Close();
    m_root.SetMainWindow(nullptr);
    m_frame.reset();
    m_doc.OnCloseDocument();
}

int CFilerApp::ExitInstance()
{
    // Files this program put on the clipboard stay there after it is gone.
    ZQClipboard::KeepAfterExit();
    m_idleDriver.reset();
    DestroyMainWindow();
    // A start-up that ended before its window still made the services.
    m_root.StopServices();
    // A start-up that ended early never read them: saving would overwrite
    // what the running instance remembers with an empty table.
    if (m_currentDirsLoaded)
        ZQCurrentDir::SaveAll();
    m_root.StopAutomation();
    m_root.Disconnect();
    plat::SetConsoleCtrlHandler({}, plat::FALSE);
    return m_exitCode;
}
