#include "app/CFilerApp.h"

#include "app/ZQExecFileTray.h"
#include "app/ZQIdleDriver.h"
#include "app/ZQServiceFile.h"
#include "app/ZQServicesStandIn.h"
#include "app/ZQStartupFolders.h"
#include "app/ZQStartupPanes.h"
#include "options/ZQOptions.h"
#include "common/ZQInputState.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFolderFactory.h"
#include "operations/ZQCommandThread.h"
#include "platform/FileApi.h"
#include "ui/CMainFrame.h"
#include "ui/framework/ZQQtUiService.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr char kInitFailed[] = "初期化時に例外が発生しました";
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

// The configuration program's bus service and the XML settings component
// come with their own programs and libraries; until then there is nothing
// to find missing.
bool ConfigServiceActivatable()
{
    return true;
}

bool XmlDocumentCreatable()
{
    return true;
}

void Notice(const std::string& text)
{
    std::fprintf(stderr, "zqy: %s\n", text.c_str());
}

}  // namespace

CFilerApp::CFilerApp(const std::vector<std::string>& arguments) : m_commandLine(arguments) {}

CFilerApp::~CFilerApp()
{
    DestroyMainWindow();
    if (m_ui)
        SetUiService(nullptr);
}

bool CFilerApp::InitInstance()
{
    m_ui = std::make_unique<ZQQtUiService>();
    SetUiService(m_ui.get());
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
    ReadSingleInstanceOption();
    if (!m_instance.Check(ZQOptions::Forbid2ndInst))
        return false;
    if (!RegisterComServer() || !CheckInstallation())
        return false;
    m_services = std::make_unique<ZQServicesStandIn>();
    m_idleHost.SetServices(m_services.get());
    m_frameHost.SetServices(m_services.get());
    WriteExePath();
    m_doc.OnNewDocument();
    CreateMainWindow();
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance()) {
        ZQFactoryPanes panes(*factory);
        ParseStartupCommandLine(m_commandLine, panes, ZQOptions::UseCrntDirOpen != 0, plat::GetCurrentDirectory());
        m_frame->ActivatePane(factory->GetActivePaneIndex());
    }
    if (!m_commandLine.HasSwitch("/NOADDIN") && !m_commandLine.HasSwitch("/NOAUTOEXEC") && !IsShiftDown())
        RunAutoexecTray();
    m_idleDriver = std::make_unique<ZQIdleDriver>(m_idleSteps);
    return true;
}

bool CFilerApp::RegisterComServer()
{
    switch (m_commandLine.GetRegistration()) {
    case ZQCommandLine::Registration::Register:
        m_exitCode = ZQServiceFile::Register(QCoreApplication::applicationFilePath().toStdString()) ? 0 : 1;
        return false;
    case ZQCommandLine::Registration::Unregister:
        m_exitCode = ZQServiceFile::Unregister() ? 0 : 1;
        return false;
    case ZQCommandLine::Registration::None:
        break;
    }
    // Without the bus the program still runs, only without automation;
    // another instance owning the name leaves this one without it too.
    m_bus.Register(Notice);
    return true;
}

bool CFilerApp::CheckInstallation()
{
    if (ConfigServiceActivatable() && XmlDocumentCreatable())
        return true;
    ZQUi().MessageBox(kNotInstalled, {}, MB_OK);
    m_exitCode = 1;
    return false;
}

void CFilerApp::CreateMainWindow()
{
    if (ZQFolderFactory* factory = ZQFolderFactory::GetInstance())
        factory->SetServices(&m_factoryServices);
    SetFileOperatorBodies(&m_bodies);
    SetNameClashQuestion(&m_nameClashQuestion);
    SetViewStarters(&m_viewStarters);
    m_frame = std::make_unique<CMainFrame>(&m_frameHost);
    m_ui->SetMainWindow(m_frame.get());
    // Another instance, running because the option allows it, may answer
    // the main window's messages already; this window then gets none.
    m_endpoint.Listen(m_frame.get());
    m_frame->show();
}

void CFilerApp::DestroyMainWindow()
{
    if (!m_frame)
        return;
    // Running commands are cancelled and waited for while the window can
    // still answer their questions.
    ZQCommandThread::DestroyAll();
    // The window's destruction shuts the services and the folder factory
    // down in their order.
    m_frame->DestroyWindow();
    m_idleHost.SetServices(nullptr);
    m_frameHost.SetServices(nullptr);
    m_services.reset();
    m_endpoint.Close();
    m_ui->SetMainWindow(nullptr);
    m_frame.reset();
    SetViewStarters(nullptr);
    SetNameClashQuestion(nullptr);
    SetFileOperatorBodies(nullptr);
    m_doc.OnCloseDocument();
}

int CFilerApp::ExitInstance()
{
    m_idleDriver.reset();
    DestroyMainWindow();
    m_bus.Revoke();
    return m_exitCode;
}
