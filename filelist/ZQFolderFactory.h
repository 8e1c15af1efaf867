#pragma once
// The process-wide owner of the two file panes and their tabs. It creates,
// moves and closes tabs, changes a tab's folder through a path changer
// thread and installs the result, refreshes and updates listings, keeps the
// active pane, saves and restores the tabs, and tells the views about every
// change through its signals. Nearly every command of a file view starts by
// asking it for the current pane's folder object.
//
// Everything here runs on the user-interface thread, except CreateFolder,
// which path changers call from their own threads. Threads never call the
// factory otherwise: they post visitors (ZQVisitorPost.h), which name tabs
// and lists by identity, so that work for a tab or list that has gone is
// dropped.
//
// Panes are 0 and 1; a pane number or tab index out of range makes an
// operation answer false (or −1, or null) and change nothing.
//
// Ownership: the factory owns the panes, a pane its tabs, a tab its folder
// object. A folder object that leaves a tab is retired (ZQRetireFolder.h):
// closed and deleted on a clean-up thread.

#include "common/ZQCountedPtr.h"
#include "common/ZQPath.h"
#include "common/sigslot.h"
#include "filelist/ZQHistoryLine.h"
#include "filelist/ZQPane.h"
#include "filelist/virtual/ZQExtractionFolder.h"
#include "workers/ZQWorkThreadRef.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ZQArchiveFiles;
class ZQFileList;
class ZQFileOperator;
class ZQFolderFactoryServices;
class ZQTab;

class ZQFolderFactory {
public:
    /// The registry key of the extension colours, under HKEY_CURRENT_USER.
    static constexpr const char* kExtColorKey = "Software\\vmr\\zqy\\Options\\Screen\\ExtCol";
    /// The tab state file in the settings folder.
    static constexpr const char* kTabInfoFile = "tab_info.xml";

    /// The instance, made on first use; null once Shutdown has run.
    static ZQFolderFactory* GetInstance();
    /// The instance when it exists; never makes one.
    static ZQFolderFactory* GetExistingInstance();
    /// Saves the extension colours, the panes' last folders and the tab
    /// state, then deletes the instance: path changers still running are
    /// stopped and waited for, and every folder object is closed and
    /// deleted before this returns. False when there was no instance.
    static bool Shutdown();
    /// Lets GetInstance make a new instance after Shutdown. For tests,
    /// which run many lives of the factory in one process.
    static void AllowNewInstance();

    virtual ~ZQFolderFactory();
    ZQFolderFactory(const ZQFolderFactory&) = delete;
    ZQFolderFactory& operator=(const ZQFolderFactory&) = delete;

    // Access.

    ZQPane* GetPane(int pane);
    /// The current tab's folder object; null for a bad pane.
    ZQFileOperator* GetCurrentList(int pane) const;
    ZQFileOperator* GetList(int pane, int tab) const;
    /// The current folder object of the other pane.
    ZQFileOperator* GetOtherPaneList(int pane) const;
    int GetActivePaneIndex() const { return m_activePane; }
    /// Sets the active pane without a signal.
    void SetActivePaneIndex(int pane);
    /// Sets the active pane and emits ActivePaneChanged.
    void ActivatePane(int pane);
    /// Makes the tab current and emits TabSelected; false for a bad index.
    bool SelectTab(int pane, int tab);
    /// `list` is the current folder object of either pane.
    bool IsListShown(const ZQFileList* list) const;
    /// The pane and tab showing `list`: pane 0's tabs first, then pane 1's.
    bool FindTabOfList(const ZQFileList* list, int& pane, int& tab) const;
    /// The same for the list whose serial is `serial`.
    bool FindTabOfSerial(std::uint64_t serial, int& pane, int& tab) const;
    /// The pane and index of the tab whose identity is `tabId`.
    bool FindTab(std::uint64_t tabId, int& pane, int& tab) const;
    /// The panes a pane code names, in visiting order: 0 or 1 itself;
    /// 128 both (0 first); 129 the active pane; 130 the other one; none
    /// for any other code.
    std::vector<int> ResolvePaneCode(int paneCode) const;

    // Tab commands.

    /// A tab with an empty placeholder; `position` −1 puts it after the
    /// current tab, −2 after the last, v after tab v. The new index, −1
    /// when no placeholder could be made.
    int NewTab(int pane, int position);
    /// A copy of tab `sourceTab` (−1: the current one) of `sourcePane`,
    /// put into `targetPane` after `position` (−1: after its current tab).
    /// The new index; −1 when the source has no folder object.
    int DuplicateTab(int sourcePane, int sourceTab, int targetPane, int position);
    /// Closes the current tab; refused for the only tab or a locked one.
    bool CloseTab(int pane);
    bool MoveTabLeft(int pane);
    bool MoveTabRight(int pane);
    /// Moves the current tab to the end of the other pane, which becomes active.
    bool MoveTabToOtherPane(int pane);
    bool PreviousTab(int pane);
    bool NextTab(int pane);
    /// Stores the cursor name of the current object in the current tab's
    /// history line; false when the tab has no line or object.
    bool SaveTabCursor(int pane);
    /// The same for every tab of both panes whose listing has been read and
    /// shows its line's current folder: what the history keeps when it is
    /// saved, so that each tab comes back with its cursor.
    void SaveTabCursors();
    /// Exchanges the folder objects of the two current tabs; tabs, captions
    /// and histories stay. True.
    bool SwapPanes();

    // Folder changes and refreshing.

    bool ChangeFolderOfCurrentTab(int pane, const ZQPath& path, const std::string& cursorName, bool addToHistory);
    /// A locked tab is first duplicated (the copy goes right after it) and
    /// the change goes to the copy.
    bool ChangeFolder(int pane, int tab, const ZQPath& path, const std::string& cursorName, bool addToHistory);
    /// Starts a path changer for the tab; the result arrives later as a
    /// visitor. False for an empty path or a tab without a folder object.
    bool StartFolderChange(int pane, int tab, const ZQPath& path, const std::string& cursorName,
                           bool addToHistory);
    /// True while a path changer runs: the result of a folder change is
    /// still on its way.
    bool IsChangingFolder() const;
    /// Puts `list` into the tab (its pane set) and emits ListInstalled; the
    /// previous object is retired. False, and `list` retired, for a null
    /// list or a bad index. The caller starts the new object's threads.
    bool InstallList(int pane, int tab, std::unique_ptr<ZQFileOperator> list);
    /// Reports a completed folder change in the status text, with why it
    /// failed when `failure` says, and tells the views and the add-ins.
    virtual void OnFolderChanged(int pane, int tab, bool success, const ZQPath& requestedPath,
                                 const std::string& failure);
    /// Emits TabChanged and TabCaptionChanged, and tells the add-ins when
    /// the pane's folder differs from the last one told; a placeholder
    /// that shows no folder yet (a new tab) is not told. False without
    /// the services object.
    bool NotifyTabChanged(int pane, int tab);
    bool NotifyCurrentTabChanged(int pane);
    /// Enters the item (".." goes to the parent), recorded in the history.
    bool OpenItemAsFolder(int pane, int item);
    /// The parent folder, with the cursor on the folder left; \\server\share
    /// goes to \\server; a root stays.
    bool GoToParent(int pane);
    /// One step back (older) or forward in the current tab's history line.
    bool GoBackOrForward(int pane, bool back);
    bool RefreshList(const ZQFileList* list);
    bool UpdateList(const ZQFileList* list);
    bool RefreshCurrentTab(int pane);
    bool UpdateCurrentTab(int pane);
    /// Reads the tab's folder again (or takes over a running command's lock
    /// marks instead); when that fails on an unlocked tab, the nearest
    /// readable parent replaces it. Whether a listing is shown.
    bool RefreshTab(int pane, int tab);
    /// Merges the folder's changes into the listing (the folder watch's
    /// update); a failed merge refreshes.
    bool UpdateTab(int pane, int tab);
    /// A read folder object for the nearest readable parent of `path` (the
    /// path itself is not tried); a root's object even when it could not be
    /// read; null when there is no parent to try.
    std::unique_ptr<ZQFileOperator> CreateFolderForPath(const ZQPath& path);
    /// Gives `list` the lock marks of each running command working on
    /// `path`; whether any was taken over. The cursor stays.
    bool ApplyRunningLocks(ZQFileOperator& list, const ZQPath& path);
    /// Rebuilds the pane's tabs from the directory history (or opens the
    /// per-drive current directory) and applies the tab state file's locks.
    /// The result of the last folder change started.
    bool RestorePane(int pane);

    /// Lets go of the path changers that have ended, so that the thread
    /// registry no longer counts them as running (the closing check).
    void ForgetEndedChangers();

    // Settings.

    /// "Directory", "LastDir0" and "LastDir1": each pane's current folder.
    void SaveLastDirs();
    /// Writes the active pane and the tabs' locks to the tab state file;
    /// false, after telling the user why, when it could not be written.
    bool SaveTabInfo();
    /// Applies the tab state file's active pane (without a signal) and its
    /// locks to the tabs there are; true when the file is missing or was
    /// read. A file that cannot be read is told to the user once (it is
    /// kept aside at the next save) and leaves the tabs unlocked.
    bool LoadTabInfo();

    // Folder creation (ZQFolderFactoryCreate.cpp). Any thread.

    /// A new, opened folder object of the kind `path` needs, its paths set,
    /// nothing read; null when the path is neither a folder nor leads into
    /// an archive or file tray. An archive inside an archive is extracted
    /// and holds the outer one as its parent. The caller owns it.
    std::unique_ptr<ZQFileOperator> CreateFolder(const ZQPath& path);
    /// Gives `archive` the extraction folder of the archive file `file`
    /// when one is open already, else notes `archive`'s as that file's.
    /// Then lets go of the folders nobody uses any more.
    void RegisterArchive(const ZQPath& file, ZQArchiveFiles& archive);
    /// The idle step: the extraction folders of archives that no folder
    /// object shows any more are deleted.
    void PurgeArchiveFolders();

    // Opening the cursor item (ZQFolderFactoryOpen.cpp).

    /// What Enter (neither flag), Shift+Enter, Ctrl+Enter and a double
    /// click do with the pane's cursor item: enter a folder, or an archive
    /// or file tray that "VFolder" and the loaded libraries allow (Shift:
    /// in the other pane; Shift+Ctrl: in a new tab there); follow a
    /// shortcut; run a program or batch file; view (Shift: edit; Ctrl:
    /// another application) any other file. The folder change's result
    /// where one started; false when nothing could be done.
    bool OpenCursorItem(int pane, bool shift, bool ctrl);
    /// A copy of the current tab appended to the other pane and changed to
    /// the cursor item; false when no copy could be made.
    bool OpenCursorInOtherPaneTab(int pane);
    /// Shows the shortcut's target: a folder itself, a file in its folder
    /// with the cursor on it. False when the shortcut cannot be read.
    bool OpenShortcutTarget(int pane, const ZQPath& shortcut);
    /// Enters the shortcut's folder, or opens its target file through the
    /// association. False when the shortcut cannot be read.
    bool OpenShortcut(int pane, const ZQPath& shortcut);
    /// Starts the control-panel applet `applet` in `directory`; true.
    bool RunControlPanelApplet(const ZQPath& directory, const ZQPath& applet);

    // Signals, for the views and the main frame.

    /// A text for the status bar.
    sigslot::signal1<const char*> StatusText;
    /// (pane, tab, caption) a tab was inserted.
    sigslot::signal3<int, int, const char*> TabInserted;
    /// (pane, tab) a tab was removed.
    sigslot::signal2<int, int> TabRemoved;
    /// (pane, tab) a tab became current.
    sigslot::signal2<int, int> TabSelected;
    /// (pane, tab) the tab's caption or lock changed.
    sigslot::signal2<int, int> TabCaptionChanged;
    /// (pane, item) one item of the pane's listing changed.
    sigslot::signal2<int, int> ItemChanged;
    /// (pane) a new folder object was put into the pane's current tab.
    sigslot::signal1<int> ListInstalled;
    /// (pane, tab) the tab's listing changed.
    sigslot::signal2<int, int> TabChanged;
    /// (pane) the active pane changed.
    sigslot::signal1<int> ActivePaneChanged;
    /// (pane) the shown listing was read again or updated.
    sigslot::signal1<int> PaneContentsChanged;

private:
    /// Loads the extension colours and puts an empty placeholder into each
    /// pane's tab; active pane 0.
    ZQFolderFactory();

    static bool IsPane(int pane) { return pane == 0 || pane == 1; }
    ZQTab* GetTab(int pane, int tab) const;
    void InitPanes();
    void InsertHistoryLine(int pane, int index, ZQTab& tab, const ZQHistoryLine* source);
    void MoveHistoryLine(int fromPane, int fromIndex, int toPane, int toIndex);
    bool CanMoveTabs(int pane) const;
    bool MoveCurrentTabWithin(int pane, int newIndex);
    void RestartIconReader(ZQFileOperator& list);
    int AppendRestoredTab(int pane, const ZQCountedPtr<ZQHistoryLine>& line, const ZQPath& folder);
    /// Whether the tab's latest change is one a restore started; forgets it.
    bool TakeRestoreChange(int pane, int tab);
    void WaitForChangers();
    /// Asks the running path changers of the tab `tabId` to stop.
    void StopChangersOf(std::uint64_t tabId);
    void RetireAllLists();
    /// Removes the map's folders that only the map holds; m_archiveLock held.
    void DropUnusedArchives();
    std::unique_ptr<ZQArchiveFiles> CreateArchiveFolder(const ZQPath& path, const ZQPath& folder);
    std::string TabInfoPath() const;

    std::array<ZQPane, 2> m_panes{ZQPane(0), ZQPane(1)};
    int m_activePane = 0;
    std::string m_lastNotifiedPath;
    /// The folder changes a pane's restore started, as {tab id, change
    /// number}: they complete after the restore has returned, and the
    /// add-ins hear of none of them.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_restoreChanges;
    /// The path changers started, so that shut-down can wait for them.
    std::vector<ZQWorkThreadRef> m_changers;
    /// The user has been told that the tab state file cannot be read.
    bool m_tabInfoUnreadableTold = false;
    /// The extraction folder of every archive file open in a folder
    /// object (by its path with every link on the way followed), shared
    /// with those objects. Guarded by m_archiveLock, since
    /// path changers make archive folders on their own threads; the lock is
    /// never held while a library runs.
    std::map<ZQPath, ZQExtractionFolderPtr> m_archives;
    std::mutex m_archiveLock;
};
