#include "app/ZQCompositionRoot.h"

#include "app/ZQAddinInputFilter.h"
#include "app/core/ZQAppArchiverAccess.h"
#include "app/core/ZQAppArchiverCheck.h"
#include "app/ZQAppAutomationHost.h"
#include "app/ZQAppCommandStarterServices.h"
#include "app/core/ZQAppFactoryServices.h"
#include "app/ZQAppIdleHost.h"
#include "app/ZQAppOperatorServices.h"
#include "app/ZQAppSelectDirServices.h"
#include "app/core/ZQAppServices.h"
#include "app/ZQAppViewServices.h"
#include "automation/ZQAutomationEvents.h"
#include "automation/ZQAutomationNames.h"
#include "automation/ZQAutomationObjects.h"
#include "automation/ZQBusCommandNotifier.h"
#include "automation/ZQBusTextViewerEvents.h"
#include "common/ZQUiService.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQArchiverCheck.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMimeTypeSource.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "filelist/virtual/ZQExtractionFolder.h"
#include "korvel/Component.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQOperationBodies.h"
#include "operations/ZQOptionQuestion.h"
#include "ui/commands/ZQCommandViewStarters.h"
#include "ui/shell/ZQQtMimeTypeSource.h"
#include "ui/commands/ZQViewServices.h"
#include "ui/views/ZQViewStarters.h"
#include "ui/dialogs/ZQQtNameClashQuestion.h"
#include "ui/dialogs/ZQQtOptionQuestion.h"
#include "ui/dialogs/ZQSelectDirServices.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/framework/ZQQtUiService.h"
#include "ui/mainframe/CMainFrame.h"
#include "viewermodel/ZQTextViewerEvents.h"
#include "workers/ZQCommandNotifier.h"
#include "workers/ZQNameClashQuestion.h"

#include <QMainWindow>

#include <algorithm>
#include <cstring>

ZQCompositionRoot::ZQCompositionRoot()
    : m_ui(std::make_unique<ZQQtUiService>()),
      m_events(std::make_shared<ZQAutomationEvents>()),
      m_automationHost(std::make_unique<ZQAppAutomationHost>()),
      m_automation(std::make_unique<ZQAutomationObjects>(*m_automationHost, *m_events)),
      m_bus(ZQAutomationNames::kService)
{
}

ZQCompositionRoot::~ZQCompositionRoot()
{
    StopAutomation();
    Disconnect();
}

void ZQCompositionRoot::Connect()
{
    if (m_connected)
        return;
    m_connected = true;
    // The user: message boxes, dialogs, status texts and posted work, from
    // every thread. First, since start-up may already have to say something.
    InstallKept<ZQUiService>(UiServiceHook(), *m_ui);
    ZQFontSubstitution::Install();

    // The settings files: Shift_JIS ones written elsewhere are read. The
    // settings component stands below the hooks' floor, so its one hook is
    // a function of its own.
    korvel::SetLegacyDecoder(&ZQCodec::DecodeFileText);
    m_undo.push_back([] { korvel::SetLegacyDecoder(nullptr); });

    // What the views and the directory selection dialogs ask of the
    // services object.
    Install<ZQAppViewServices>(ViewServicesHook());
    Install<ZQAppSelectDirServices>(SelectDirServicesHook());

    // Folders: the types the icon readers show, what the folder factory
    // asks of the services object, what folder objects ask of the program,
    // what folder creation learns of the archiver libraries, and how
    // folders and the archive commands reach them.
    Install<ZQQtMimeTypeSource>(MimeTypeSourceHook());
    Install<ZQAppFactoryServices>(FolderFactoryServicesHook());
    Install<ZQAppOperatorServices>(FileOperatorServicesHook(), m_launcher);
    Install<ZQAppArchiverCheck>(ArchiverCheckHook());
    Install<ZQAppArchiverAccess>(ArchiverAccessHook());
    // Leaving an archive does not wait while thousands of extracted copies
    // are deleted; the program's end waits for that instead.
    ZQExtractionFolder::DeleteInBackground(true);
    m_undo.push_back([] { ZQExtractionFolder::DeleteInBackground(false); });
    // Programs still running on archives' copies keep them past the end,
    // for the next start; those that ended meanwhile have them put back.
    m_undo.push_back([] { ZQCopyUsers::Finish(); });

    // File commands: their bodies on the command threads, the name-clash
    // and option questions they ask, the dialogs that start them with the
    // list of recent destinations, and the drops the views hand to them.
    Install<ZQOperationBodies>(FileOperatorBodiesHook());
    Install<ZQQtNameClashQuestion>(NameClashQuestionHook());
    Install<ZQQtOptionQuestion>(OptionQuestionHook());
    Install<ZQAppCommandStarterServices>(CommandStarterServicesHook());
    Install<ZQCommandViewStarters>(ViewStartersHook());

    // Automation clients: the commands' progress and the text viewer's
    // events leave as signals of the automation objects.
    Install<ZQBusCommandNotifierFactory>(CommandNotifierFactoryHook(), m_events);
    Install<ZQBusTextViewerEvents>(TextViewerEventsHook(), m_events);
}

void ZQCompositionRoot::Disconnect()
{
    while (!m_undo.empty()) {
        m_undo.back()();
        m_undo.pop_back();
    }
    m_implementations.clear();
    m_connected = false;
}

void ZQCompositionRoot::SetMainWindow(CMainFrame* window)
{
    m_ui->SetMainWindow(window);
    m_launcher.SetMainWindow(window);
    m_automationHost->SetFrame(window);
    m_addinInput = window ? std::make_unique<ZQAddinInputFilter>(*window) : nullptr;
}

bool ZQCompositionRoot::StartAutomation(const std::function<void(const std::string&)>& notice)
{
    // Another instance owning the name leaves this one without it; its
    // objects then stay unreachable under this connection's unique name.
    return m_bus.Register(notice, [this](const QDBusConnection& connection) {
        m_automation->Register(connection);
        m_events->Connect(connection);
    });
}

void ZQCompositionRoot::StopAutomation()
{
    m_bus.Revoke();
    m_events->Disconnect();
    m_automation->Unregister();
}

void ZQCompositionRoot::StartServices(bool archivers)
{
    ZQAppServices* services = ZQAppServices::GetInstance();
    if (!services)
        return;
    // The add-ins hear of the program's events from the start.
    services->StartAddinNotifier(m_events);
    if (archivers)
        services->CreateArchiverDlls();
}

void ZQCompositionRoot::StopServices()
{
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->DestroyArchiverDlls();
    ZQAppServices::Shutdown();
}

template <class Implementation, class Interface, class... Arguments>
void ZQCompositionRoot::Install(ZQHook<Interface>& hook, Arguments&... arguments)
{
    auto implementation = std::make_shared<Implementation>(arguments...);
    m_implementations.push_back(implementation);
    InstallKept<Interface>(hook, *implementation);
}

template <class Interface>
void ZQCompositionRoot::InstallKept(ZQHook<Interface>& hook, Interface& implementation)
{
    Interface* const previous = hook.Install(&implementation);
    m_undo.push_back([&hook, previous] { hook.Install(previous); });
}

const std::vector<ZQCompositionRoot::PendingHook>& ZQCompositionRoot::PendingHooks()
{
    // Every piece is built: nothing is waiting for a later one.
    static const std::vector<PendingHook> pending;
    return pending;
}

std::vector<std::string> ZQCompositionRoot::CheckWiring(const std::vector<const ZQHookBase*>& hooks,
                                                        const std::vector<PendingHook>& pending)
{
    std::vector<std::string> faults;
    const auto isPending = [&](const std::string& name) {
        return std::any_of(pending.begin(), pending.end(), [&](const PendingHook& entry) { return name == entry.hook; });
    };
    for (const ZQHookBase* hook : hooks) {
        const std::string& name = hook->Name();
        if (hook->IsInstalled() && isPending(name))
            faults.push_back(name + ": installed, yet listed as pending");
        else if (!hook->IsInstalled() && !isPending(name))
            faults.push_back(name + ": neither installed nor pending");
        if (hook->InstalledIsStandIn())
            faults.push_back(name + ": what is installed inherits the stand-in's answers");
    }
    for (const PendingHook& entry : pending) {
        if (!entry.inherited)
            faults.push_back(std::string(entry.hook) + ": built, yet listed as pending");
        if (!entry.missing || std::strlen(entry.missing) == 0)
            faults.push_back(std::string(entry.hook) + ": pending without the words the program says");
    }
    return faults;
}
