#include "app/CFilerApp.h"

#include "app/ZQExecFileTray.h"
#include "app/ZQIdleDriver.h"
#include "app/ZQPlaceholderFrame.h"
#include "app/ZQServiceFile.h"
#include "app/ZQServicesStandIn.h"
#include "app/ZQStartupFolders.h"
#include "app/ZQStartupPanes.h"
#include "app/options/ZQOptions.h"
#include "common/ZQInputState.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "ui/framework/ZQQtUiService.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr char kInitFailed[] = "初期化時に例外が発生しました";
constexpr char kNotInstalled[] = "zq/yが正しくインストールされていない可能性があります。\n再インストールしてください。";

// Panes come with the folder factory; until then the folders named on the
// command line have nowhere to open.
class ZQPanesStandIn final : public ZQStartupPanes {
public:
    void RestorePane(int) override {}
    int GetActivePaneIndex() override { return 0; }
    void ChangeFolderOfCurrentTab(int, const ZQPath&) override {}
    void SetActivePaneIndex(int) override {}
    void NewTabWithFolder(int, const ZQPath&) override {}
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
    WriteExePath();
    m_doc.OnNewDocument();
    CreateMainWindow();
    ZQPanesStandIn panes;
    ParseStartupCommandLine(m_commandLine, panes, ZQOptions::UseCrntDirOpen != 0, plat::GetCurrentDirectory());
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
    m_frame = std::make_unique<ZQPlaceholderFrame>();
    m_ui->SetMainWindow(m_frame.get());
    // Another instance, running because the option allows it, may answer
    // the main window's messages already; this window then gets none.
    m_frame->Listen();
    m_frame->show();
}

void CFilerApp::DestroyMainWindow()
{
    if (!m_frame)
        return;
    if (m_services)
        m_services->Shutdown();
    m_idleHost.SetServices(nullptr);
    m_services.reset();
    m_ui->SetMainWindow(nullptr);
    m_frame.reset();
    m_doc.OnCloseDocument();
}

int CFilerApp::ExitInstance()
{
    m_idleDriver.reset();
    DestroyMainWindow();
    m_bus.Revoke();
    return m_exitCode;
}
