#include "app/ZQCompositionRoot.h"

#include "app/ZQAppArchiverAccess.h"
#include "app/ZQAppArchiverCheck.h"
#include "app/ZQAppCommandStarterServices.h"
#include "app/ZQAppFactoryServices.h"
#include "app/ZQAppIdleHost.h"
#include "app/ZQAppOperatorServices.h"
#include "app/ZQAppSelectDirServices.h"
#include "app/ZQAppServices.h"
#include "app/ZQAppViewServices.h"
#include "common/ZQUiService.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQArchiverCheck.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMimeTypeSource.h"
#include "korvel/Component.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQOperationBodies.h"
#include "operations/ZQOptionQuestion.h"
#include "ui/commands/ZQCommandViewStarters.h"
#include "ui/shell/ZQQtMimeTypeSource.h"
#include "ui/views/ZQViewServices.h"
#include "ui/views/ZQViewStarters.h"
#include "ui/dialogs/ZQQtNameClashQuestion.h"
#include "ui/dialogs/ZQQtOptionQuestion.h"
#include "ui/dialogs/ZQSelectDirServices.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/framework/ZQQtUiService.h"
#include "workers/ZQNameClashQuestion.h"

#include <QMainWindow>

#include <algorithm>
#include <cstring>

ZQCompositionRoot::ZQCompositionRoot() : m_ui(std::make_unique<ZQQtUiService>()) {}

ZQCompositionRoot::~ZQCompositionRoot()
{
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

    // File commands: their bodies on the command threads, the name-clash
    // and option questions they ask, the dialogs that start them with the
    // list of recent destinations, and the drops the views hand to them.
    Install<ZQOperationBodies>(FileOperatorBodiesHook());
    Install<ZQQtNameClashQuestion>(NameClashQuestionHook());
    Install<ZQQtOptionQuestion>(OptionQuestionHook());
    Install<ZQAppCommandStarterServices>(CommandStarterServicesHook());
    Install<ZQCommandViewStarters>(ViewStartersHook());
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

void ZQCompositionRoot::SetMainWindow(QMainWindow* window)
{
    m_ui->SetMainWindow(window);
    m_launcher.SetMainWindow(window);
}

void ZQCompositionRoot::StartServices(bool archivers)
{
    ZQAppServices* services = ZQAppServices::GetInstance();
    if (services && archivers)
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
    static const std::vector<PendingHook> pending = {
        // The archive folders and file trays.
        {"ZQFolderFactory::CreateFolder", "書庫フォルダ"},
        {"ZQFolderFactory::CreateFolder", "ファイルトレイ"},
        {"ZQExecFileTray::Run", "ファイルトレイ"},
        {"ZQIdleHost::PurgeArchiveFolders", "書庫フォルダ",
         InheritsStandIn<ZQIdleHost>(&ZQAppIdleHost::PurgeArchiveFolders)},
        // The automation objects and the add-in notifier.
        {"ZQCommandNotifierFactory", "アドインへの通知"},
        {"ZQTextViewerEvents", "アドインへの通知"},
        {"ZQFileOperatorServices::NotifyEnterKey", "アドインへの通知",
         InheritsStandIn<ZQFileOperatorServices>(&ZQAppOperatorServices::NotifyEnterKey)},
        {"ZQFolderFactoryServices::NotifyDirectoryChanged", "アドインへの通知",
         InheritsStandIn<ZQFolderFactoryServices>(&ZQAppFactoryServices::NotifyDirectoryChanged)},
        {"ZQFolderFactoryServices::SuppressDirectoryNotify", "アドインへの通知",
         InheritsStandIn<ZQFolderFactoryServices>(&ZQAppFactoryServices::SuppressDirectoryNotify)},
        // The sibling programs, the drive information and the About box.
        {"CFilerApp::MissingInstallation", "設定プログラム(vexset)"},
        {"CFilerView::OnDisplayCommand", "ドライブ情報"},
        {"ZQAppFrameHost::OnAppCommand", "バージョン情報"},
    };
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
