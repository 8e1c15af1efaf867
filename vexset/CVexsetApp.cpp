#include "vexset/CVexsetApp.h"

#include "automation/ZQBusRegistration.h"
#include "common/ZQConfigProxy.h"
#include "common/ZQServiceFile.h"
#include "common/ZQUiService.h"
#include "platform/SyncApi.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/framework/ZQQtUiService.h"
#include "vexset/CVexsetDlg.h"
#include "vexset/ZQConfigBusObject.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

namespace {

ZQServiceFile VexsetServiceFile()
{
    return ZQServiceFile(ZQServiceFile::kVexsetService, ZQVexsetCommandLine::kEmbedding);
}

}  // namespace

CVexsetApp::CVexsetApp(const std::vector<std::string>& arguments, int idleExitMs)
    : m_commandLine(arguments), m_idleExitMs(idleExitMs)
{
    m_idle.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, [this] { EndWhenIdle(); });
}

CVexsetApp::~CVexsetApp()
{
    ExitInstance();
}

bool CVexsetApp::InitInstance()
{
    m_ui = std::make_unique<ZQQtUiService>();
    m_previousUi = UiServiceHook().Install(m_ui.get());
    ZQFontSubstitution::Install();
    try {
        return RunStartup();
    } catch (...) {
        m_exitCode = 1;
        return false;
    }
}

bool CVexsetApp::RunStartup()
{
    if (HandleRegistration())
        return false;
    if (m_commandLine.GetMode() == ZQVexsetCommandLine::Mode::Dialog) {
        // A dialog the bus server started on its caller's display: no
        // instance of its own, no bus.
        const bool ran =
            ZQConfigBusObject::RunDialog(m_config, m_commandLine.GetDialogMethod(), m_commandLine.GetOwnerWindow());
        m_exitCode = ran ? 0 : 1;
        return false;
    }
    const bool server = m_commandLine.GetMode() == ZQVexsetCommandLine::Mode::Server;
    if (!ClaimInstance()) {
        // The server the bus started keeps the lock for a while after its
        // last call; a start by hand still shows the launcher, whose
        // dialogs run in this process.
        if (!server)
            RunLauncher();
        return false;
    }
    if (!ConnectBus()) {
        // Without the bus, or with the name held by someone else, the bus
        // server has nobody to serve; the launcher still works alone.
        if (server) {
            m_exitCode = 1;
            return false;
        }
    }
    if (!server) {
        RunLauncher();
        return false;
    }
    // The windows of the dialogs come and go; the server stays until it
    // has been idle for a while.
    QApplication::setQuitOnLastWindowClosed(false);
    m_idle.start(m_idleExitMs);
    return true;
}

void CVexsetApp::RunLauncher()
{
    CVexsetDlg launcher(m_config);
    launcher.DoModal();
}

bool CVexsetApp::HandleRegistration()
{
    const ZQVexsetCommandLine::Mode mode = m_commandLine.GetMode();
    const bool registering = mode == ZQVexsetCommandLine::Mode::Register;
    if (!registering && mode != ZQVexsetCommandLine::Mode::Unregister)
        return false;
    m_exitCode = ZQBusRegistration::Run(VexsetServiceFile(), registering,
                                        QCoreApplication::applicationFilePath().toStdString(),
                                        [](const std::string& text) { std::fprintf(stderr, "vexset: %s\n", text.c_str()); });
    return true;
}

bool CVexsetApp::ClaimInstance()
{
    const ZQConfigProxy running;
    if (running.IsRunning())
        return false;
    m_mutex = plat::CreateMutex(running.MutexName());
    return true;
}

bool CVexsetApp::ConnectBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "vexset: %s\n", kNoBusNotice);
        return false;
    }
    m_busObject = std::make_unique<ZQConfigBusObject>(m_config);
    m_busObject->SetBusyHandler([this](bool busy) { OnBusy(busy); });
    if (!bus.registerVirtualObject(QString::fromLatin1(ZQConfigBusObject::kPath), m_busObject.get())) {
        m_busObject.reset();
        return false;
    }
    m_busRegistered = bus.registerService(QString::fromLatin1(ZQServiceFile::kVexsetService));
    // A server whose bus has gone can never be called again.
    if (m_busRegistered && m_commandLine.GetMode() == ZQVexsetCommandLine::Mode::Server)
        bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                    QStringLiteral("Disconnected"), QCoreApplication::instance(), SLOT(quit()));
    return m_busRegistered;
}

void CVexsetApp::DisconnectBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_busRegistered)
        bus.unregisterService(QString::fromLatin1(ZQServiceFile::kVexsetService));
    m_busRegistered = false;
    if (m_busObject)
        bus.unregisterObject(QString::fromLatin1(ZQConfigBusObject::kPath));
    m_busObject.reset();
}

void CVexsetApp::OnBusy(bool busy)
{
    if (busy) {
        m_idle.stop();
        return;
    }
    if (m_ending)
        QCoreApplication::quit();
    else if (m_commandLine.GetMode() == ZQVexsetCommandLine::Mode::Server)
        m_idle.start(m_idleExitMs);
}

void CVexsetApp::EndWhenIdle()
{
    if (m_busObject && m_busObject->IsBusy())
        return;
    // Once the name is given back the bus starts a new instance for the
    // next caller, which must not find this one's mutex. A call that
    // reached this instance before is still served: it is already on its
    // way in and runs before the quit below.
    m_ending = true;
    if (m_mutex)
        plat::CloseMutex(m_mutex);
    m_mutex = nullptr;
    if (m_busRegistered)
        QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(ZQServiceFile::kVexsetService));
    m_busRegistered = false;
    QTimer::singleShot(0, [this] {
        if (!m_busObject || !m_busObject->IsBusy())
            QCoreApplication::quit();
    });
}

int CVexsetApp::ExitInstance()
{
    m_idle.stop();
    DisconnectBus();
    if (m_mutex)
        plat::CloseMutex(m_mutex);
    m_mutex = nullptr;
    if (m_ui) {
        UiServiceHook().Install(m_previousUi);
        m_ui.reset();
    }
    return m_exitCode;
}
