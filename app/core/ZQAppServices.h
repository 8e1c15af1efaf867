#pragma once
// The process-wide services of the file manager that are not windows: the
// jump directories, the directory and execution histories, the settings
// watch and the archiver wrappers, with the commands that start other
// programs from them. It loads
// the options and the lists at start-up, takes in what changed when the
// settings watches see the settings files change (another program's save
// of the lists, the options or the key file), and at shut-down stops its
// threads and then saves everything.
//
// One instance, made on first use (GetInstance) during start-up and ended
// by Shutdown when the main window is destroyed; after that it is never
// made again, and every caller takes null as the end of the services.
// It also runs the add-in notifier, which the automation objects give
// their events sender. User-interface thread only, but for GetArchivers.

#include "app/core/ZQArchiverSet.h"
#include "archiverwrap/ZQArchiverFactory.h"
#include "filelist/ZQConfigWatchDog.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQHistoryExec.h"
#include "filelist/ZQJumpDir.h"
#include "workers/ZQWorkThreadRef.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZQAddinEvents;
class ZQNotifyAddin;
class ZQPath;
class ZQWorkThread;

/// What the services call outside their own lists; the program takes
/// Core(), tests install fakes.
struct ZQAppServicesParts {
    std::function<void()> loadOptions;
    std::function<void()> saveOptions;
    /// A new, unstarted settings watch on `folder` that posts `reload`.
    std::function<std::unique_ptr<ZQWorkThread>(const std::string& folder, ZQConfigReload reload)> makeSettingsWatch;
    /// The same for a folder holding a settings file of the other programs
    /// too (the registry store, the key file), watched without the folders
    /// below it; none when not set.
    std::function<std::unique_ptr<ZQWorkThread>(const std::string& folder, ZQConfigReload reload)> makeFileWatch;
    /// Purges the thread registry and shuts it down.
    std::function<void()> endThreads;

    /// The options, the settings watch and the thread registry of the
    /// program.
    static ZQAppServicesParts Core();
};

class ZQAppServices {
public:
    /// The execution-history dialog on `history`: true, with the chosen
    /// command line and folder, on OK.
    using ExecHistoryChooser =
        std::function<bool(ZQHistoryExec& history, std::string& command, std::string& directory)>;

    /// Replaces the parts; takes effect for the next instance.
    static void SetParts(ZQAppServicesParts parts);
    /// The parts the next instance takes.
    static const ZQAppServicesParts& GetParts();
    /// The instance; made and initialised on first use; null once Shutdown
    /// has run.
    static ZQAppServices* GetInstance();
    /// The instance when it exists; never makes one; null during and after
    /// Shutdown.
    static ZQAppServices* GetExistingInstance();
    /// Lets go of the archiver wrappers, stops the settings watch, saves
    /// and drops the lists, saves the options, ends the thread registry
    /// and deletes the instance. False
    /// when there was none (none is made for it).
    static bool Shutdown();
    /// Lets GetInstance make an instance again. For tests.
    static void AllowNewInstance();

    ~ZQAppServices();
    ZQAppServices(const ZQAppServices&) = delete;
    ZQAppServices& operator=(const ZQAppServices&) = delete;

    /// Loads the options (starting the settings watch) and the three lists.
    bool Init();
    /// Tells the user, once, what the start found: no settings folder to
    /// keep the lists in, lists that could not be read (kept aside). The
    /// start calls it once the main window shows.
    void ShowStartNotices();
    /// Stops the settings watch, loads the options, starts the watch again
    /// on the (possibly new) settings folder.
    void ReloadOptions();
    void SaveOptions();
    /// Reads the jump directories and the execution history again where
    /// their files changed.
    void ReloadLists();
    /// Takes in what another program (the configuration program, started
    /// by hand or through this one) saved, as after the program's own
    /// settings dialogs: the changed lists; the options, once what this
    /// program changed has gone to the store first; and, through
    /// `SetKeysFollower`'s function, the key file. The settings watches
    /// call it after a change of the settings folder, the registry store
    /// or the key file.
    void FollowSavedSettings();
    /// What FollowSavedSettings calls last, to take in a changed key file.
    void SetKeysFollower(std::function<void()> follow) { m_followKeys = std::move(follow); }
    /// Starts the watches of the settings folder, the registry store's
    /// folder and the key file's folder (where the other watches do not
    /// see it).
    void StartConfigWatchDog();
    void StopConfigWatchDog();
    bool IsConfigWatchDogRunning() const;
    /// Notes a key or mouse button released; idle time clears it.
    void SetInputHappened() { m_inputHappened = true; }
    /// The idle step: after input, the add-ins hear that the program is
    /// idle. Always false (it ends the idle period).
    bool OnIdle();

    /// Starts the add-in notifier on `events`; once. Shutdown tells the
    /// add-ins that the program ends, then stops it.
    void StartAddinNotifier(std::shared_ptr<ZQAddinEvents> events);
    /// Null before StartAddinNotifier or when it could not start.
    ZQNotifyAddin* GetAddinNotifier() const;
    /// The running services' notifier; null without either.
    static ZQNotifyAddin* ExistingAddinNotifier();

    /// The seven archiver wrappers by the "ArchiverDLL" option, their
    /// libraries from `folder`, each loaded when its wrapper is first asked
    /// for. Start-up leaves this out with "/NODLL".
    void CreateArchiverDlls(const ZQPath& folder = GetArchiverFolder());
    /// Lets go of the wrappers; they are deleted, in their order, once no
    /// other thread holds them.
    void DestroyArchiverDlls();
    /// Wrapper `index` (ZQArchiverSet::Index); null when none were made.
    ZQArchiver* GetArchiver(int index) const;
    /// Whether the wrappers were made, without loading any library.
    bool HasArchivers() const { return m_archivers != nullptr; }
    /// The wrappers as any thread takes them; null when none exist.
    static std::shared_ptr<ZQArchiverSet> GetArchivers();

    ZQJumpDir& GetJumpDir() { return m_jumpDir; }
    ZQHistoryDir& GetHistoryDir() { return m_historyDir; }
    ZQHistoryExec& GetHistoryExec() { return m_historyExec; }

    // What commands and the folder objects record.

    /// On the pane's current tab's line: the cursor name `name` for
    /// `folder` (ZQHistoryDir::SetLineCursor).
    bool RecordLineCursor(int pane, const ZQPath& folder, const std::string& name);
    /// Puts `directory` first among the destinations.
    bool RecordDestination(const ZQPath& directory);
    void AddExecHistory(const std::string& command, const std::string& directory);

    // Commands.

    /// "ファイル検索": records the pane's folder and cursor; the search
    /// program itself says it is not there yet.
    bool LaunchFileSearch(int pane);
    /// "実行ヒストリ": the dialog `choose`; on OK the chosen line goes first
    /// in the history and runs in its folder. False on Cancel.
    bool ShowExecHistory(const ExecHistoryChooser& choose);

private:
    ZQAppServices();
    /// Loads the list; a file that could not be read is reported.
    void LoadList(ZQPagedIni& list);
    /// Saves the three lists; each that could not be saved is reported.
    void SaveLists();
    void StopAddinNotifier();

    ZQJumpDir m_jumpDir;
    ZQHistoryDir m_historyDir;
    ZQHistoryExec m_historyExec;
    bool m_inputHappened = false;
    ZQWorkThreadRef m_settingsWatch;
    std::vector<ZQWorkThreadRef> m_fileWatches;
    std::function<void()> m_followKeys;
    /// What ShowStartNotices tells: each list file that could not be read,
    /// with why; whether a missing settings folder was told (or is there).
    std::vector<std::pair<std::string, std::string>> m_unreadable;
    bool m_noSettingsFolderTold = true;
    ZQWorkThreadRef m_addinNotifier;
    std::shared_ptr<ZQArchiverSet> m_archivers;
    ZQAppServicesParts m_parts;
};
