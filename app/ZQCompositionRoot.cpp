#include "app/ZQCompositionRoot.h"

#include "app/ZQAppArchiverAccess.h"
#include "app/ZQAppArchiverCheck.h"
#include "app/ZQAppFactoryServices.h"
#include "app/ZQAppOperatorServices.h"
#include "app/ZQAppSelectDirServices.h"
#include "app/ZQAppServices.h"
#include "app/ZQAppViewServices.h"
#include "common/ZQUiService.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMimeTypeSource.h"
#include "korvel/Component.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQOperationBodies.h"
#include "operations/ZQOptionQuestion.h"
#include "ui/ZQCommandViewStarters.h"
#include "ui/ZQQtMimeTypeSource.h"
#include "ui/ZQViewServices.h"
#include "ui/ZQViewStarters.h"
#include "ui/dialogs/ZQQtCommandStarterServices.h"
#include "ui/dialogs/ZQQtNameClashQuestion.h"
#include "ui/dialogs/ZQQtOptionQuestion.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/framework/ZQQtUiService.h"
#include "workers/ZQNameClashQuestion.h"

ZQCompositionRoot::ZQCompositionRoot() : m_ui(std::make_unique<ZQQtUiService>()) {}

ZQCompositionRoot::~ZQCompositionRoot()
{
    Disconnect();
}

void ZQCompositionRoot::Connect()
{
    if (!m_hooks.empty())
        return;
    // The user: message boxes, dialogs, status texts and posted work, from
    // every thread. First, since start-up may already have to say something.
    Install<ZQUiService>("SetUiService", SetUiService, m_ui.get());
    ZQFontSubstitution::Install();
    m_hooks.push_back({"ZQFontSubstitution", [] { return ZQFontSubstitution::IsInstalled(); }});

    // The settings files: Shift_JIS ones written elsewhere are read.
    korvel::SetLegacyDecoder(&ZQCodec::DecodeFileText);
    m_undo.push_back([] { korvel::SetLegacyDecoder(nullptr); });
    m_hooks.push_back({"korvel::SetLegacyDecoder", [] { return korvel::GetLegacyDecoder() == &ZQCodec::DecodeFileText; }});

    // The services object, made by StartServices: the dialog its
    // execution-history command shows, and what the views and the
    // directory selection dialogs ask of it.
    InstallServicesParts();
    Install<ZQAppViewServices>("SetViewServices", SetViewServices);
    Install<ZQAppSelectDirServices>("SetSelectDirServices", SetSelectDirServices);

    // Folders: the types the icon readers show, what the folder factory
    // asks of the services object, what folder objects ask of the program,
    // what folder creation learns of the archiver libraries, and how
    // folders and the archive commands reach them.
    Install<ZQQtMimeTypeSource>("SetMimeTypeSource", SetMimeTypeSource);
    Install<ZQAppFactoryServices>("SetFolderFactoryServices", SetFolderFactoryServices);
    Install<ZQAppOperatorServices>("SetFileOperatorServices", SetFileOperatorServices);
    Install<ZQAppArchiverCheck>("SetArchiverCheck", SetArchiverCheck);
    Install<ZQAppArchiverAccess>("SetArchiverAccess", SetArchiverAccess);

    // File commands: their bodies on the command threads, the name-clash
    // and option questions they ask, the dialogs that start them, and the
    // drops the views hand to them.
    Install<ZQOperationBodies>("SetFileOperatorBodies", SetFileOperatorBodies);
    Install<ZQQtNameClashQuestion>("SetNameClashQuestion", SetNameClashQuestion);
    Install<ZQQtOptionQuestion>("SetOptionQuestion", SetOptionQuestion);
    Install<ZQQtCommandStarterServices>("SetCommandStarterServices", SetCommandStarterServices);
    Install<ZQCommandViewStarters>("SetViewStarters", SetViewStarters);
}

void ZQCompositionRoot::InstallServicesParts()
{
    ZQAppServicesParts parts = ZQAppServicesParts::Core();
    parts.chooseExecHistory = &ZQAppViewServices::ChooseExecHistory;
    ZQAppServices::SetParts(std::move(parts));
    m_undo.push_back([] { ZQAppServices::SetParts(ZQAppServicesParts::Core()); });
    m_hooks.push_back({"ZQAppServicesParts::chooseExecHistory",
                       [] { return static_cast<bool>(ZQAppServices::GetParts().chooseExecHistory); }});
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

void ZQCompositionRoot::Disconnect()
{
    while (!m_undo.empty()) {
        m_undo.back()();
        m_undo.pop_back();
    }
    m_hooks.clear();
}

template <class Implementation, class Interface>
void ZQCompositionRoot::Install(const char* name, Interface* (*set)(Interface*))
{
    auto implementation = std::make_shared<Implementation>();
    m_implementations.push_back(implementation);
    Install<Interface>(name, set, implementation.get());
}

template <class Interface>
void ZQCompositionRoot::Install(const char* name, Interface* (*set)(Interface*), Interface* mine)
{
    Interface* const previous = set(mine);
    m_undo.push_back([set, previous] { set(previous); });
    m_hooks.push_back({name, [set, mine] {
                           Interface* const now = set(nullptr);
                           set(now);
                           return now == mine;
                       }});
}

const std::vector<ZQCompositionRoot::PendingHook>& ZQCompositionRoot::PendingHooks()
{
    static const std::vector<PendingHook> pending = {
        // The archive folders.
        {"ZQIdleHost::PurgeArchiveFolders", "書庫フォルダ"},
        // The automation objects and the add-in notifier.
        {"SetCommandNotifierFactory", "アドインへの通知"},
        {"ZQFileOperatorServices::NotifyEnterKey", "アドインへの通知"},
    };
    return pending;
}
