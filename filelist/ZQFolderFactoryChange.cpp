// Folder changes of the folder factory: starting them, installing and
// reporting their results, going up and through the history, refreshing
// and updating listings, and rebuilding a pane at start-up.
#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQPathChanger.h"
#include "filelist/ZQRetireFolder.h"
#include "filelist/ZQTab.h"
#include "filelist/virtual/ZQArchiveFiles.h"
#include "filelist/virtual/ZQFileTray.h"
#include "workers/ZQThreadList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool IsUnrepackableArchive(const ZQFileOperator& list)
{
    const std::uint32_t capabilities = list.GetCapabilities();
    return (capabilities & ZQFileOperator::kArchive) != 0 && (capabilities & ZQFileOperator::kRepackable) == 0;
}

// Tells the views that the tab changed; false before the services object
// exists, when nothing follows the tabs.
bool EmitTabChanged(ZQFolderFactory& factory, int pane, int tab)
{
    if (!FolderFactoryServices().GetHistoryDir())
        return false;
    factory.TabChanged.Emit(pane, tab);
    factory.TabCaptionChanged.Emit(pane, tab);
    return true;
}

}  // namespace

bool ZQFolderFactory::ChangeFolderOfCurrentTab(int pane, const ZQPath& path, const std::string& cursorName,
                                               bool addToHistory)
{
    return IsPane(pane) && ChangeFolder(pane, m_panes[pane].GetCurrentIndex(), path, cursorName, addToHistory);
}

bool ZQFolderFactory::ChangeFolder(int pane, int tab, const ZQPath& path, const std::string& cursorName,
                                   bool addToHistory)
{
    const ZQTab* target = GetTab(pane, tab);
    if (!target)
        return false;
    if (target->IsLocked()) {
        tab = DuplicateTab(pane, tab, pane, tab);
        if (tab < 0)
            return false;
    }
    return StartFolderChange(pane, tab, path, cursorName, addToHistory);
}

bool ZQFolderFactory::StartFolderChange(int pane, int tab, const ZQPath& path, const std::string& cursorName,
                                        bool addToHistory)
{
    ZQTab* target = GetTab(pane, tab);
    ZQFileOperator* current = target ? target->GetList() : nullptr;
    if (path.IsEmpty() || !current)
        return false;
    current->StopWatch(false);
    if (const ZQCountedPtr<ZQHistoryLine>& line = target->GetHistoryLine()) {
        // A placeholder not yet read (a tab being restored) has no cursor
        // of its own; the line's is the one the change is to put back.
        if (current->IsRead())
            line->SetCursor(current->GetCursorName().GetText());
        if (addToHistory)
            line->Add(path, std::string());
    }
    std::unique_ptr<ZQFileList> left = current->Clone();
    left->Open();
    left->SetModified(false);

    auto* changer = new ZQPathChanger(*this, FolderFactoryServices());
    ZQWorkThreadRef ref = changer->GetSelfRef();
    const ZQPathChanger::Target where{pane, target->GetId(), target->NextChange(), target->IsLocked()};
    changer->SetChange(where, std::move(left), path, cursorName, current->GetMask());
    // An earlier change of the tab is wanted no more: a tray's read ends.
    StopChangersOf(target->GetId());
    if (!changer->Start()) {
        ref.Reset();
        delete changer;
        current->StartWatch();
        return false;
    }
    // One that stops when asked is stopped at shut-down instead of
    // holding quitting up.
    if (ZQThreadList* registry = ZQThreadList::Get(); registry && !changer->StopsAtOnce())
        registry->Add(ref);
    ForgetEndedChangers();
    m_changers.push_back(ref);
    StatusText.Emit(("読み込み中:" + path.GetText()).c_str());
    return true;
}

void ZQFolderFactory::StopChangersOf(std::uint64_t tabId)
{
    for (const ZQWorkThreadRef& ref : m_changers) {
        if (auto* changer = dynamic_cast<ZQPathChanger*>(ref.Get()); changer && changer->GetTabId() == tabId)
            changer->RequestStop();
    }
}

bool ZQFolderFactory::InstallList(int pane, int tab, std::unique_ptr<ZQFileOperator> list)
{
    ZQTab* target = GetTab(pane, tab);
    if (!list || !target) {
        RetireFolderObject(std::move(list));
        return false;
    }
    list->SetPane(pane);
    target->SetList(std::move(list));
    ListInstalled.Emit(pane);
    return true;
}

void ZQFolderFactory::OnFolderChanged(int pane, int tab, bool success, const ZQPath& requestedPath,
                                      const std::string& failure)
{
    const ZQFileOperator* list = GetList(pane, tab);
    std::string text;
    if (success && list) {
        ZQCurrentDir::RememberDir(list->GetPath());
        // The path changer fell back to a parent (or a root).
        const bool corrected = !requestedPath.IsEmpty() && list->GetPath().IsOtherDir(requestedPath);
        text = std::string("カレント") + (corrected ? "自動補正:" : "変更:") + list->GetDisplayPath();
    } else {
        text = "カレントディレクトリ変更失敗:" + requestedPath.GetText();
        if (!failure.empty())
            text += " " + failure;
    }
    if (list && IsUnrepackableArchive(*list))
        text += " この書庫は再圧縮できません";
    if (const auto* archive = dynamic_cast<const ZQArchiveFiles*>(list); archive && archive->GetRefusedCount() > 0)
        text += " 展開先の外を指す名前のファイル" + std::to_string(archive->GetRefusedCount()) + "個は表示しません";
    StatusText.Emit(text.c_str());
    // A restored folder is the last one told without telling it. The
    // folder told last is the active pane's: the other pane's restored
    // folder is told when that pane becomes active.
    const bool restored = TakeRestoreChange(pane, tab);
    if (restored && pane != m_activePane) {
        EmitTabChanged(*this, pane, tab);
        return;
    }
    if (restored)
        FolderFactoryServices().SuppressDirectoryNotify(false);
    NotifyTabChanged(pane, tab);
    if (restored)
        FolderFactoryServices().SuppressDirectoryNotify(true);
}

bool ZQFolderFactory::TakeRestoreChange(int pane, int tab)
{
    const ZQTab* target = GetTab(pane, tab);
    if (!target)
        return false;
    const auto found = std::find(m_restoreChanges.begin(), m_restoreChanges.end(),
                                 std::pair{target->GetId(), target->GetChange()});
    if (found == m_restoreChanges.end())
        return false;
    m_restoreChanges.erase(found);
    return true;
}

bool ZQFolderFactory::NotifyTabChanged(int pane, int tab)
{
    if (!EmitTabChanged(*this, pane, tab))
        return false;
    // A new tab's placeholder shows no folder: scripts hear of the tab
    // once it shows one.
    const ZQFileOperator* current = GetCurrentList(pane);
    if (!current || current->GetPath().IsEmpty() || current->GetPath().IsSameDirText(m_lastNotifiedPath))
        return true;
    m_lastNotifiedPath = current->GetPath().GetText();
    return FolderFactoryServices().NotifyDirectoryChanged(pane, m_lastNotifiedPath);
}

bool ZQFolderFactory::NotifyCurrentTabChanged(int pane)
{
    return IsPane(pane) && NotifyTabChanged(pane, m_panes[pane].GetCurrentIndex());
}

bool ZQFolderFactory::OpenItemAsFolder(int pane, int item)
{
    const ZQFileOperator* list = GetCurrentList(pane);
    const ZQFileItem* entry = list ? list->ItemAt(item) : nullptr;
    if (!entry)
        return false;
    if (entry->IsParentDir())
        return GoToParent(pane);
    // File-tray entries carry absolute paths as their names.
    const ZQPath& name = entry->GetName();
    const ZQPath folder = name.IsAbsolute() ? name : ZQPath(list->GetPath().GetText(), name.GetText());
    return ChangeFolderOfCurrentTab(pane, folder, std::string(), true);
}

bool ZQFolderFactory::GoToParent(int pane)
{
    const ZQFileOperator* list = GetCurrentList(pane);
    if (!list)
        return false;
    ZQPath folder = list->GetPath();
    folder.RemoveTrailingBackslash();
    std::string cursorName;
    if (folder.IsUNC() && folder.IsRoot() && !folder.IsServer()) {
        cursorName = folder.GetShareName();
        folder = "\\\\" + folder.GetServerName();
    } else {
        cursorName = folder.GetFileName();
        folder.RemoveFileName();
    }
    return ChangeFolderOfCurrentTab(pane, folder, cursorName, true);
}

bool ZQFolderFactory::GoBackOrForward(int pane, bool back)
{
    const ZQTab* tab = IsPane(pane) ? m_panes[pane].GetCurrentTab() : nullptr;
    if (!tab || !tab->GetList() || !tab->GetHistoryLine())
        return false;
    ZQHistoryLine& line = *tab->GetHistoryLine();
    line.SetCursor(tab->GetList()->GetCursorName().GetText());
    if (!(back ? line.GoBack() : line.GoForward()))
        return false;
    const ZQHistoryItem item = *line.GetCurrent();
    return ChangeFolderOfCurrentTab(pane, item.directory, item.cursorName, false);
}

bool ZQFolderFactory::RefreshList(const ZQFileList* list)
{
    int pane = 0;
    int tab = 0;
    return FindTabOfList(list, pane, tab) && RefreshTab(pane, tab);
}

bool ZQFolderFactory::UpdateList(const ZQFileList* list)
{
    int pane = 0;
    int tab = 0;
    return FindTabOfList(list, pane, tab) && UpdateTab(pane, tab);
}

bool ZQFolderFactory::RefreshCurrentTab(int pane)
{
    return IsPane(pane) && RefreshTab(pane, m_panes[pane].GetCurrentIndex());
}

bool ZQFolderFactory::UpdateCurrentTab(int pane)
{
    return IsPane(pane) && UpdateTab(pane, m_panes[pane].GetCurrentIndex());
}

bool ZQFolderFactory::RefreshTab(int pane, int tab)
{
    ZQTab* target = GetTab(pane, tab);
    ZQFileOperator* list = target ? target->GetList() : nullptr;
    if (!list)
        return false;
    if (!list->IsRead())
        return StartFolderChange(pane, tab, list->GetPath(), std::string(), false);

    list->StopWatch(false);
    list->StopIconReader(false);
    bool shown = true;
    if (ApplyRunningLocks(*list, list->GetPath())) {
        // The running command's marks stand for the listing; the watch
        // still has to see the folder once the command is done.
        list->StartWatch();
    } else if (auto* tray = dynamic_cast<ZQFileTray*>(list)) {
        // A large tray takes a while to read: the window answers meanwhile.
        tray->ReadInBackground(false);
        list->StartWatch();
    } else if (list->Reread()) {
        list->StartWatch();
        list->StartIconReader();
    } else if (target->IsLocked()) {
        shown = false;
    } else if (std::unique_ptr<ZQFileOperator> parent = CreateFolderForPath(list->GetPath())) {
        InstallList(pane, tab, std::move(parent));
        target->GetList()->StartWatch();
        target->GetList()->StartIconReader();
    } else {
        shown = false;
    }
    TabChanged.Emit(pane, tab);
    if (IsListShown(target->GetList()))
        PaneContentsChanged.Emit(pane);
    return shown;
}

bool ZQFolderFactory::UpdateTab(int pane, int tab)
{
    ZQTab* target = GetTab(pane, tab);
    if (!target || !target->GetList())
        return false;
    if (auto* tray = dynamic_cast<ZQFileTray*>(target->GetList())) {
        tray->ReadInBackground(true);
        return true;
    }
    bool result = target->GetList()->Update();
    if (!result) {
        result = RefreshTab(pane, tab);
        target->GetList()->StartWatch();
    }
    ZQFileOperator& list = *target->GetList();
    if (ApplyRunningLocks(list, list.GetPath()))
        result = true;
    if (IsListShown(&list))
        PaneContentsChanged.Emit(pane);
    return result;
}

std::unique_ptr<ZQFileOperator> ZQFolderFactory::CreateFolderForPath(const ZQPath& path)
{
    ZQPath current = path;
    current.RemoveTrailingBackslash();
    while (!current.IsEmpty()) {
        ZQPath parent = current;
        parent.RemoveFileName();
        const bool root = parent.IsRoot();
        // A relative or malformed path that no longer shortens has no parent to try.
        if (!root && parent.GetText() == current.GetText())
            return nullptr;
        if (std::unique_ptr<ZQFileOperator> folder = CreateFolder(parent)) {
            if (folder->Reread() || root)
                return folder;
            RetireFolderObject(std::move(folder));
        }
        if (root)
            return nullptr;
        current = parent;
    }
    return nullptr;
}

bool ZQFolderFactory::ApplyRunningLocks(ZQFileOperator& list, const ZQPath& path)
{
    const std::vector<std::unique_ptr<ZQFileOperator>> operators = FolderFactoryServices().CopyRunningOperators();
    if (operators.empty())
        return false;
    const ZQCursorRecord cursor = list.SaveCursor();
    bool taken = false;
    for (const std::unique_ptr<ZQFileOperator>& running : operators) {
        if (running && running->GetPath().IsSameDir(path)) {
            list.TakeOverState(*running);
            taken = true;
        }
    }
    list.RestoreCursor(cursor);
    return taken;
}

bool ZQFolderFactory::RestorePane(int pane)
{
    if (!IsPane(pane))
        return false;
    FolderFactoryServices().SuppressDirectoryNotify(false);
    ZQPane& target = m_panes[pane];
    target.DeleteAllTabs();
    // The folder and cursor name each tab starts its change with.
    std::vector<std::pair<ZQPath, std::string>> starts;
    // Lines whose entry had no folder record the folder opened instead.
    std::vector<bool> record;
    ZQHistoryDir* history = FolderFactoryServices().GetHistoryDir();
    const int lines = history ? history->GetLineCount(pane) : 0;
    const int active = history ? history->GetActiveIndex(pane) : 0;
    for (int i = 0; i < lines; ++i) {
        const ZQCountedPtr<ZQHistoryLine> line = history->GetLine(pane, i);
        const ZQHistoryItem* item = line->GetCurrent();
        ZQPath folder = item ? item->directory : ZQPath();
        std::string cursorName = item ? item->cursorName : std::string();
        record.push_back(folder.IsEmpty());
        if (folder.IsEmpty()) {
            folder = ZQCurrentDir::GetCurrentDir();
            cursorName.clear();
        }
        const int index = AppendRestoredTab(pane, line, folder);
        TabInserted.Emit(pane, index, folder.GetAbbreviated().c_str());
        if (index == active)
            SelectTab(pane, index);
        starts.emplace_back(folder, cursorName);
    }
    // Without history, one tab opens the drive's current directory, which
    // its change records as the line's first entry.
    const bool fresh = target.GetTabCount() == 0;
    if (fresh) {
        const ZQPath folder = ZQCurrentDir::GetCurrentDir();
        const ZQCountedPtr<ZQHistoryLine> line(new ZQHistoryLine);
        if (history)
            history->AppendLine(pane, line);
        AppendRestoredTab(pane, line, ZQPath());
        TabInserted.Emit(pane, 0, folder.GetText().c_str());
        SelectTab(pane, 0);
        starts.emplace_back(folder, std::string());
        record.push_back(true);
    } else if (!target.IsValidIndex(active)) {
        SelectTab(pane, std::clamp(active, 0, target.GetTabCount() - 1));
    }
    // The locks come first: a lock set while a tab's change is on its way
    // would drop the change's result.
    LoadTabInfo();
    bool result = false;
    for (int index = 0; index < static_cast<int>(starts.size()); ++index) {
        result = StartFolderChange(pane, index, starts[index].first, starts[index].second, record[index]);
        if (const ZQTab* tab = result ? GetTab(pane, index) : nullptr)
            m_restoreChanges.emplace_back(tab->GetId(), tab->GetChange());
    }
    FolderFactoryServices().SuppressDirectoryNotify(true);
    return result;
}

// A tab sharing `line` that holds a placeholder showing `folder` until its
// first folder change completes.
int ZQFolderFactory::AppendRestoredTab(int pane, const ZQCountedPtr<ZQHistoryLine>& line, const ZQPath& folder)
{
    std::unique_ptr<ZQTab> tab = ZQTab::Create();
    auto placeholder = std::make_unique<ZQNullFiles>();
    placeholder->SetPane(pane);
    placeholder->SetPath(folder);
    placeholder->Open();
    tab->SetList(std::move(placeholder));
    tab->SetHistoryLine(line);
    return m_panes[pane].AddTab(std::move(tab));
}
