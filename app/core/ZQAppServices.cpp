/*
 * A process-wide services object, made on the first GetInstance. It holds the jump, directory and
 * exec history lists, the archiver wrappers, the settings watches and the add-in notifier. Each
 * instance copies g_parts when made, and the load, save, watch and thread-ending steps run through
 * that copy. Watches call ReloadFromWatch, which leads to FollowSavedSettings. Shutdown stops the
 * notifier, the archivers and the watches in that order, saves, ends threads and deletes the
 * object. g_destroyed keeps a new one from being made until AllowNewInstance.
 */
#include "app/core/ZQAppServices.h"

#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "common/ZQSettingsNotice.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "korvel/Component.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/Registry.h"
#include "platform/VolumeApi.h"
#include "workers/ZQLaunchHelpers.h"
#include "workers/ZQLaunchProcess.h"
#include "workers/ZQNotifyAddin.h"
#include "workers/ZQThreadList.h"
#include "workers/ZQWorkThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr char kCaption[] = "zq/y";
constexpr int kNormalPriority = 0;

// Stays set after Shutdown, so late callers get null instead of a new instance.
ZQAppServices* g_instance = nullptr;
bool g_destroyed = false;
// Read by each new instance's constructor; a later SetParts reaches only instances made after it.
ZQAppServicesParts g_parts = ZQAppServicesParts::Core();

// The instance's archiver wrappers, as other threads take them.
std::mutex g_archiversLock;
std::shared_ptr<ZQArchiverSet> g_archivers;

// Swaps the published set under the lock. A reader that already took a copy keeps the old set
// alive until it drops that copy.
void PublishArchivers(std::shared_ptr<ZQArchiverSet> archivers)
{
    const std::lock_guard<std::mutex> lock(g_archiversLock);
    g_archivers = std::move(archivers);
}

// What the settings watch posts: it finds the services when it runs, so a
// reload posted just before shut-down does nothing afterwards.
bool ReloadFromWatch()
{
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    if (!services)
        return false;
    services->FollowSavedSettings();
    return true;
}

/// The folder of a path in program grammar ("C:\a\b.txt" => "C:\a").
std::string FolderOf(const std::string& path)
{
    // With no backslash the folder is empty: "b.txt" gives "", and "C:\b.txt" gives "C:".
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// True when `path` lies in `folder` or below it.
bool IsWithin(const std::string& path, const std::string& folder)
{
    return ZQPath(folder).Contains(path);
}

/// Starts `watch`; its reference, or none when it could not start.
ZQWorkThreadRef StartWatch(std::unique_ptr<ZQWorkThread> watch)
{
    // A part may make no watch; that gives an empty reference.
    if (!watch)
        return {};
    // Released before Start, so the unique_ptr never deletes a thread that runs. The reference
    // taken here is what the caller keeps.
    ZQWorkThread* raw = watch.release();
    ZQWorkThreadRef started = raw->GetSelfRef();
    if (!raw->Start()) {
        // Never ran: only its own reference holds it now.
        started.Reset();
        delete raw;
    }
    return started;
}

void StopWatch(ZQWorkThreadRef watch)
{
    if (!watch)
        return;
    // Set back to normal priority before the stop and wait. The reference, taken by value, is
    // dropped on return.
    watch->SetPriority(kNormalPriority);
    watch->StopAndWait();
}

// Settings kept in the settings folder can be neither read nor saved
// without one; the user hears so once, at start, and the lists are not
// saved at the end.
bool HasSettingsFolder()
{
    return ZQOptions::ConfigDir.Get().IsDirectory();
}

void ReportNoSettingsFolder()
{
    // Shown at most once, from ShowStartNotices.
    ZQUi().MessageBox("設定ファイルを置くディレクトリを使えません。\n" + ZQOptions::ConfigDir.Get().GetText() +
                          "\n\nジャンプ ディレクトリや履歴は保存されません。",
                      kCaption, MB_OK | MB_ICONWARNING);
}

void ReportUnsaved(const std::string& file)
{
    // The error text is read at once, while the last error still belongs to the failed save.
    ReportUnsavedSettings(file, korvel::GetLastErrorText());
}

}  // namespace

// Every part is checked for emptiness before use, so an empty part is simply skipped.
ZQAppServicesParts ZQAppServicesParts::Core()
{
    ZQAppServicesParts parts;
    parts.loadOptions = [] { LoadOptions(); };
    parts.saveOptions = [] { ::SaveOptions(); };
    parts.makeSettingsWatch = [](const std::string& folder, ZQConfigReload reload) -> std::unique_ptr<ZQWorkThread> {
        return std::make_unique<ZQConfigWatchDog>(folder, std::move(reload));
    };
    parts.makeFileWatch = [](const std::string& folder, ZQConfigReload reload) -> std::unique_ptr<ZQWorkThread> {
        return std::make_unique<ZQConfigWatchDog>(folder, std::move(reload), false);
    };
    // Purge comes before Shutdown, so the registry waits for and lets go of its threads before it
    // is shut down.
    parts.endThreads = [] {
        if (ZQThreadList* threads = ZQThreadList::Get())
            threads->Purge();
        ZQThreadList::Shutdown();
    };
    return parts;
}

const ZQAppServicesParts& ZQAppServices::GetParts()
{
    return g_parts;
}

void ZQAppServices::SetParts(ZQAppServicesParts parts)
{
    g_parts = std::move(parts);
}

// Made and initialised on first call. After Shutdown this answers null until AllowNewInstance.
ZQAppServices* ZQAppServices::GetInstance()
{
    if (g_destroyed)
        return nullptr;
    if (!g_instance) {
        g_instance = new ZQAppServices;
        g_instance->Init();
    }
    return g_instance;
}

// Never makes an instance, so code such as ReloadFromWatch can run after shut-down and just do
// nothing.
ZQAppServices* ZQAppServices::GetExistingInstance()
{
    return g_destroyed ? nullptr : g_instance;
}

bool ZQAppServices::Shutdown()
{
    ZQAppServices* services = g_instance;
    // Set before anything stops, so a reload that runs during shut-down finds no instance.
    g_destroyed = true;
    if (!services)
        return false;
    // The notifier goes first, so the add-ins hear NotifyExit while the rest still stands. The
    // archivers are unpublished next, so other threads stop getting them.
    services->StopAddinNotifier();
    services->DestroyArchiverDlls();
    // Nothing may reload or add to the lists while they are saved.
    services->StopConfigWatchDog();
    // Without a settings folder the lists are not saved; the user was told so at start.
    if (HasSettingsFolder())
        services->SaveLists();
    services->SaveOptions();
    // Registered threads are ended before the object they may reach is deleted.
    if (services->m_parts.endThreads)
        services->m_parts.endThreads();
    delete services;
    g_instance = nullptr;
    return true;
}

void ZQAppServices::AllowNewInstance()
{
    g_destroyed = false;
}

// Copies the parts current now, so a later SetParts leaves this instance unchanged.
ZQAppServices::ZQAppServices() : m_parts(g_parts) {}

// Repeats Shutdown's stops. Each one returns early when its part is already gone, so deleting
// after Shutdown does nothing twice.
ZQAppServices::~ZQAppServices()
{
    StopAddinNotifier();
    DestroyArchiverDlls();
    StopConfigWatchDog();
}

// ReloadOptions loads the options and starts the watches before ConfigDir is read.
// m_noSettingsFolderTold starts true when the folder exists, so only a missing folder is reported
// later.
bool ZQAppServices::Init()
{
    ReloadOptions();
    m_noSettingsFolderTold = HasSettingsFolder();
    LoadList(m_jumpDir);
    // A failed directory history load is noted only when korvel can create a document, together
    // with the error text at that moment.
    if (!m_historyDir.Load() && korvel::CanCreateDocument())
        m_unreadable.emplace_back(ZQHistoryDir::GetFileName(), korvel::GetLastErrorText());
    LoadList(m_historyExec);
    m_inputHappened = false;
    return true;
}

void ZQAppServices::CreateArchiverDlls(const ZQPath& folder)
{
    // At most one set exists at a time; the new one is published for other threads right away.
    DestroyArchiverDlls();
    m_archivers = ZQArchiverSet::Create(ZQOptions::ArchiverDllMode, ZQOptions::ArchiverDllLibs, folder);
    PublishArchivers(m_archivers);
}

void ZQAppServices::DestroyArchiverDlls()
{
    if (!m_archivers)
        return;
    // Unpublished first, so the guarded copy stops being handed out before this reference goes.
    PublishArchivers(nullptr);
    m_archivers.reset();
}

ZQArchiver* ZQAppServices::GetArchiver(int index) const
{
    // m_archivers is read directly here; other threads take the published copy through
    // GetArchivers.
    return m_archivers ? m_archivers->Get(index) : nullptr;
}

std::shared_ptr<ZQArchiverSet> ZQAppServices::GetArchivers()
{
    const std::lock_guard<std::mutex> lock(g_archiversLock);
    return g_archivers;
}

void ZQAppServices::LoadList(ZQPagedIni& list)
{
    // A list that has no document is not reported when it fails to load.
    if (!list.Load() && list.HasDocument())
        m_unreadable.emplace_back(list.GetFileName(), korvel::GetLastErrorText());
}

void ZQAppServices::ShowStartNotices()
{
    // Each notice shows once. The flag is set and m_unreadable is emptied by exchange, so a second
    // call shows nothing.
    if (!std::exchange(m_noSettingsFolderTold, true))
        ReportNoSettingsFolder();
    for (const auto& [file, reason] : std::exchange(m_unreadable, {}))
        ReportUnreadableSettings(file, reason);
}

void ZQAppServices::SaveLists()
{
    // The jump and exec lists are saved only when they have a document. The directory history is
    // always saved, but its failure is reported only when korvel can create a document.
    for (ZQPagedIni* list : {static_cast<ZQPagedIni*>(&m_jumpDir), static_cast<ZQPagedIni*>(&m_historyExec)})
        if (list->HasDocument() && !list->Save())
            ReportUnsaved(list->GetFileName());
    if (!m_historyDir.Save() && korvel::CanCreateDocument())
        ReportUnsaved(ZQHistoryDir::GetFileName());
}

void ZQAppServices::ReloadOptions()
{
    // The watches are restarted around the load, because their folders come from ConfigDir and
    // KeyFileName, which the load may change.
    StopConfigWatchDog();
    if (m_parts.loadOptions)
        m_parts.loadOptions();
    StartConfigWatchDog();
}

void ZQAppServices::SaveOptions()
{
    if (m_parts.saveOptions)
        m_parts.saveOptions();
}

void ZQAppServices::ReloadLists()
{
    m_jumpDir.ReloadIfChanged();
    m_historyExec.ReloadIfChanged();
}

void ZQAppServices::FollowSavedSettings()
{
    ReloadLists();
    // A snapshot taken before the reload, compared with the reloaded values below.
    const ZQPath configDir = ZQOptions::ConfigDir.Get();
    const ZQPath keyFile = ZQOptions::KeyFileName.Get();
    const bool showHidden = ZQOptions::ShowHiddenFile;
    // This process's options are saved before the load, so the load reads them back along with the
    // saved file.
    SaveOptions();
    if (m_parts.loadOptions)
        m_parts.loadOptions();
    // The watches restart only when the config folder or the key file path changed, since those
    // decide what is watched.
    if (!ZQOptions::ConfigDir.Get().IsSameDir(configDir) || ZQOptions::KeyFileName.Get().GetText() != keyFile.GetText())
        StartConfigWatchDog();
    // A change of ShowHiddenFile posts ZQRefreshExceptMarkVisitor to the folder factory.
    if (ZQOptions::ShowHiddenFile != showHidden)
        PostFolderFactoryVisitor(std::make_unique<ZQRefreshExceptMarkVisitor>());
    // Called last, once the options are reloaded.
    if (m_followKeys)
        m_followKeys();
}

void ZQAppServices::StartConfigWatchDog()
{
    // Stops the old watches first, so a repeat call replaces the file watches instead of adding to
    // them.
    StopConfigWatchDog();
    const std::string configDir = ZQOptions::ConfigDir.Get().GetText();
    if (m_parts.makeSettingsWatch)
        m_settingsWatch = StartWatch(m_parts.makeSettingsWatch(configDir, &ReloadFromWatch));
    if (!m_parts.makeFileWatch)
        return;
    // The registry store's folder is watched for the other programs'
    // saves, and the key file's where no other watch sees it.
    const std::string storeFolder = FolderOf(plat::RegStorePath());
    const std::string keyFolder = FolderOf(ZQOptions::KeyFileName.Get().GetText());
    std::vector<std::string> folders;
    // Example: config "C:\cfg" with store "C:\cfg\r.ini" adds no store watch. Key file
    // "D:\k\a.key" adds "D:\k".
    if (!IsWithin(storeFolder, configDir))
        folders.push_back(storeFolder);
    // The key folder is skipped when it is the store folder, so no folder gets two watches.
    if (!IsWithin(keyFolder, configDir) && !ZQPath(keyFolder).IsSameDirText(storeFolder))
        folders.push_back(keyFolder);
    for (const std::string& folder : folders) {
        // A folder from a path without a backslash gets no watch. A watch that fails to start
        // still pushes an empty reference.
        if (!folder.empty())
            m_fileWatches.push_back(StartWatch(m_parts.makeFileWatch(folder, &ReloadFromWatch)));
    }
}

void ZQAppServices::StopConfigWatchDog()
{
    StopWatch(std::move(m_settingsWatch));
    // m_fileWatches is emptied by the exchange; each reference is stopped in turn.
    for (ZQWorkThreadRef& watch : std::exchange(m_fileWatches, {}))
        StopWatch(std::move(watch));
}

bool ZQAppServices::IsConfigWatchDogRunning() const
{
    // The copy holds the thread while IsRunning is asked.
    const ZQWorkThreadRef watch = m_settingsWatch;
    return watch && watch->IsRunning();
}

bool ZQAppServices::OnIdle()
{
    // One idle event per burst of input.
    if (m_inputHappened)
        if (ZQNotifyAddin* notifier = GetAddinNotifier())
            notifier->NotifyIdle();
    // Cleared on every idle, so NotifyIdle goes out only after m_inputHappened has been set again.
    m_inputHappened = false;
    return false;
}

void ZQAppServices::StartAddinNotifier(std::shared_ptr<ZQAddinEvents> events)
{
    // Only one notifier; a call while one is held does nothing. After a failed start the reference
    // is reset, so a later call can try again.
    if (m_addinNotifier)
        return;
    auto* notifier = new ZQNotifyAddin(std::move(events));
    m_addinNotifier = notifier->GetSelfRef();
    if (!notifier->Start()) {
        // Never ran: only its own reference holds it now.
        m_addinNotifier.Reset();
        delete notifier;
    }
}

ZQNotifyAddin* ZQAppServices::GetAddinNotifier() const
{
    return static_cast<ZQNotifyAddin*>(m_addinNotifier.Get());
}

ZQNotifyAddin* ZQAppServices::ExistingAddinNotifier()
{
    ZQAppServices* services = GetExistingInstance();
    return services ? services->GetAddinNotifier() : nullptr;
}

void ZQAppServices::StopAddinNotifier()
{
    // The local takes over the reference and holds the thread until StopAndWait returns.
    ZQWorkThreadRef notifier = std::move(m_addinNotifier);
    if (!notifier)
        return;
    // Told before the stop, the add-ins still hear of the exit.
    static_cast<ZQNotifyAddin*>(notifier.Get())->NotifyExit();
    notifier->StopAndWait();
}

bool ZQAppServices::RecordLineCursor(int pane, const ZQPath& folder, const std::string& name)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQPane* target = factory ? factory->GetPane(pane) : nullptr;
    // False when there is no factory or no such pane, or when the history answers false.
    return target && m_historyDir.SetLineCursor(pane, target->GetCurrentIndex(), folder, name);
}

bool ZQAppServices::RecordDestination(const ZQPath& directory)
{
    // Always true; the directory goes to the front of the stream with an empty name.
    m_historyDir.GetStream().AddFront(directory, std::string());
    return true;
}

void ZQAppServices::AddExecHistory(const std::string& command, const std::string& directory)
{
    m_historyExec.AddItem(command, directory);
}

bool ZQAppServices::LaunchFileSearch(int pane)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQFileOperator* list = factory ? factory->GetCurrentList(pane) : nullptr;
    if (!list)
        return false;
    ZQPath folder = list->GetPath();
    // The cursor is recorded before climbing, so it names the list's own folder, not the existing
    // parent.
    RecordLineCursor(pane, folder, list->GetCursorName().GetText());
    folder.ClimbToExistingDir();
    const ZQPath program(GetModuleDir().GetText(), ZQOptions::VexfindFile.Get());
    // The search program searches from the folder it starts in.
    plat::PROCESS_INFORMATION info;
    // The search program's own path is the only argument. It starts in the nearest existing
    // folder; on failure the last error is shown in a box.
    if (!LaunchArgv({plat::ToHost(program.GetText())}, folder.GetText(), &info)) {
        LaunchErrorBox(plat::GetLastError());
        return false;
    }
    // The process is not waited for; its handle is closed at once.
    if (info.hProcess)
        plat::CloseHandle(info.hProcess);
    return true;
}

bool ZQAppServices::ShowExecHistory(const ExecHistoryChooser& choose)
{
    std::string command;
    std::string directory;
    if (!choose(m_historyExec, command, directory))
        return false;
    // The choice is added to the exec history before the launch, whatever the launch returns.
    m_historyExec.AddItem(command, directory);
    std::string program;
    std::string arguments;
    // The command is split into program and arguments for LaunchCommandLine.
    SplitCommandLine(command, program, arguments);
    return FileOperatorServices().LaunchCommandLine(program, arguments, directory);
}
