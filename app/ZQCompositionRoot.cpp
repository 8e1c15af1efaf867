#include "app/ZQCompositionRoot.h"

#include "app/ZQAppOperatorServices.h"
#include "app/ZQFactoryServicesStandIn.h"
#include "common/ZQUiService.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMimeTypeSource.h"
#include "operations/ZQOperationBodies.h"
#include "ui/ZQCommandViewStarters.h"
#include "ui/ZQQtMimeTypeSource.h"
#include "ui/ZQViewStarters.h"
#include "ui/dialogs/ZQQtNameClashQuestion.h"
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

    // Folders: the types the icon readers show, what the folder factory
    // asks of the services object, what folder objects ask of the program.
    Install<ZQQtMimeTypeSource>("SetMimeTypeSource", SetMimeTypeSource);
    Install<ZQFactoryServicesStandIn>("SetFolderFactoryServices", SetFolderFactoryServices);
    Install<ZQAppOperatorServices>("SetFileOperatorServices", SetFileOperatorServices);

    // File commands: their bodies on the command threads, the name-clash
    // questions they ask, and the drops the views hand to them.
    Install<ZQOperationBodies>("SetFileOperatorBodies", SetFileOperatorBodies);
    Install<ZQQtNameClashQuestion>("SetNameClashQuestion", SetNameClashQuestion);
    Install<ZQCommandViewStarters>("SetViewStarters", SetViewStarters);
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
        // The archiver libraries and the archive folders.
        {"SetArchiverCheck", "書庫DLL"},
        {"ZQIdleHost::PurgeArchiveFolders", "書庫フォルダ"},
        {"ZQFileOperatorBodies::CompressMarked", "圧縮"},
        {"ZQFileOperatorBodies::ConvertIsh", "ISH変換"},
        {"ZQFileOperatorBodies::ExtractMarked", "解凍"},
        {"ZQFileOperatorBodies::SelfExtracting", "自己解凍書庫の作成"},
        // The automation objects and the add-in notifier.
        {"SetCommandNotifierFactory", "アドインへの通知"},
        {"ZQFileOperatorServices::NotifyEnterKey", "アドインへの通知"},
        // The operation option and directory selection dialogs.
        {"ZQCommandStarterServices::SelectDestination", "コピー先選択"},
        {"ZQCommandStarterServices::AskArchive", "書庫名の指定"},
        {"ZQCommandStarterServices::AskExtraction", "書庫解凍の指定"},
        {"ZQCommandStarterServices::AskDirectoryName", "ディレクトリ作成の指定"},
        // Attribute, time-stamp and rename operations; sort write-back.
        {"ZQFileOperatorBodies::SetTimestampsOfMarked", "タイムスタンプ変更"},
        {"ZQFileOperatorBodies::SetAttributesOfMarked", "属性変更"},
        {"ZQFileOperatorBodies::RenameMarked", "名前の変更"},
        {"ZQFileOperatorBodies::WriteSortOrderOfDirectory", "ソート順の書き込み"},
        // Paste, drop and shortcuts.
        {"ZQFileOperatorBodies::CopyMovePathList", "ファイルのコピー"},
        {"ZQFileOperatorBodies::CreateShortcuts", "ショートカットの作成"},
        // Context menus, the clipboard and drag data.
        {"ZQFileOperatorServices::ShowContextMenu", "コンテキストメニュー"},
        {"ZQFileOperatorServices::PutFilesOnClipboard", "クリップボード"},
        {"ZQFileOperatorServices::ReadClipboardFiles", "クリップボード"},
        {"ZQFileOperatorServices::DragFiles", "ドラッグ"},
        {"ZQFileOperatorServices::ShowProperties", "プロパティ"},
    };
    return pending;
}
