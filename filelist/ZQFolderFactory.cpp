/*
 * Keeps the process-wide state of the two panes: their tabs and file lists, the active pane, and
 * the running folder-change threads. GetInstance creates the factory lazily until Shutdown runs.
 * Shutdown saves the extension colours, last directories and tab info, clears the instance, waits
 * for the change threads and every list's threads, and deletes the factory. After that,
 * GetInstance returns null until AllowNewInstance is called. Lookups take a pane number and return
 * null when IsPane rejects it. ResolvePaneCode turns the codes for both, active or other pane into
 * pane numbers.
 */
#include "filelist/ZQFolderFactory.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQExtColorTable.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQRetireFolder.h"
#include "filelist/ZQTab.h"
#include "filelist/ZQVisitorPost.h"
#include "workers/ZQThreadList.h"
#include "workers/ZQWorkThread.h"
#include "platform/Profile.h"

#include <algorithm>
#include <new>

namespace {

// The process-wide instance; user-interface thread only.
ZQFolderFactory* g_instance = nullptr;
// Set by Shutdown so that GetInstance does not build a new factory after the old one is gone; only
// AllowNewInstance clears it.
bool g_destroyed = false;

}  // namespace

ZQFolderFactory* ZQFolderFactory::GetInstance()
{
    if (!g_instance && !g_destroyed)
        g_instance = new ZQFolderFactory;
    return g_instance;
}

ZQFolderFactory* ZQFolderFactory::GetExistingInstance()
{
    return g_instance;
}

bool ZQFolderFactory::Shutdown()
{
    // Returns false when no factory exists, which includes a second call to Shutdown.
    ZQFolderFactory* factory = g_instance;
    if (!factory)
        return false;
    // Saving comes first, while the panes and their lists are still in place.
    SaveExtColors(kExtColorKey);
    factory->SaveLastDirs();
    factory->SaveTabInfo();
    // From here on, work posted for the factory is dropped, also while the
    // waits below serve the user-interface thread's queue.
    g_instance = nullptr;
    g_destroyed = true;
    factory->WaitForChangers();
    factory->RetireAllLists();
    delete factory;
    return true;
}

void ZQFolderFactory::AllowNewInstance()
{
    g_destroyed = false;
}

ZQFolderFactory::ZQFolderFactory()
{
    LoadExtColors(kExtColorKey);
    InitPanes();
}

ZQFolderFactory::~ZQFolderFactory() = default;

void ZQFolderFactory::InitPanes()
{
    try {
        // Each of the two panes starts with a ZQNullFiles list in its current tab.
        for (int pane = 0; pane < 2; ++pane)
            InstallList(pane, m_panes[pane].GetCurrentIndex(), std::make_unique<ZQNullFiles>());
    } catch (const std::bad_alloc&) {
        // On an allocation failure the message is shown, and any pane not yet reached keeps no
        // list.
        ThreadMessageBox("メモリ取得に失敗しました", "zq/y", MB_OK);
    }
}

void ZQFolderFactory::WaitForChangers()
{
    for (ZQWorkThreadRef& changer : m_changers)
        changer->StopAndWaitPumping();
    // Cleared only after every changer has stopped, so no ref is dropped while its thread still
    // runs.
    m_changers.clear();
}

void ZQFolderFactory::RetireAllLists()
{
    for (ZQPane& pane : m_panes) {
        for (int tab = 0; tab < pane.GetTabCount(); ++tab) {
            // TakeList moves the list out of its tab. A tab without a list gives null, which skips
            // the stops.
            std::unique_ptr<ZQFileOperator> list = pane.GetTab(tab)->TakeList();
            // Waited for here, where waiting serves this thread's queue: no
            // thread of a list outlives the factory.
            if (list) {
                list->StopWatch(true);
                list->StopIconReader(true);
            }
            RetireFolderObject(std::move(list));
        }
    }
    // Also the lists retired earlier, whose clean-up threads the registry
    // holds: no thread the factory started outlives it.
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->WaitForAll();
}

bool ZQFolderFactory::IsChangingFolder() const
{
    return std::any_of(m_changers.begin(), m_changers.end(),
                       [](const ZQWorkThreadRef& changer) { return changer->IsRunning(); });
}

void ZQFolderFactory::ForgetEndedChangers()
{
    std::erase_if(m_changers, [](ZQWorkThreadRef& changer) { return !changer->IsRunning(); });
}

ZQPane* ZQFolderFactory::GetPane(int pane)
{
    return IsPane(pane) ? &m_panes[pane] : nullptr;
}

ZQTab* ZQFolderFactory::GetTab(int pane, int tab) const
{
    return IsPane(pane) ? m_panes[pane].GetTab(tab) : nullptr;
}

ZQFileOperator* ZQFolderFactory::GetCurrentList(int pane) const
{
    return IsPane(pane) ? GetList(pane, m_panes[pane].GetCurrentIndex()) : nullptr;
}

ZQFileOperator* ZQFolderFactory::GetList(int pane, int tab) const
{
    const ZQTab* found = GetTab(pane, tab);
    return found ? found->GetList() : nullptr;
}

ZQFileOperator* ZQFolderFactory::GetOtherPaneList(int pane) const
{
    // With two panes the other pane is 1 - pane: 0 gives 1 and 1 gives 0.
    return IsPane(pane) ? GetCurrentList(1 - pane) : nullptr;
}

void ZQFolderFactory::SetActivePaneIndex(int pane)
{
    // Unlike ActivatePane, this emits no ActivePaneChanged.
    if (IsPane(pane))
        m_activePane = pane;
}

void ZQFolderFactory::ActivatePane(int pane)
{
    if (!IsPane(pane))
        return;
    m_activePane = pane;
    ActivePaneChanged.Emit(m_activePane);
}

bool ZQFolderFactory::SelectTab(int pane, int tab)
{
    // TabSelected is emitted only when the pane accepted the index.
    if (!IsPane(pane) || !m_panes[pane].SetCurrentIndex(tab))
        return false;
    TabSelected.Emit(pane, tab);
    return true;
}

bool ZQFolderFactory::IsListShown(const ZQFileList* list) const
{
    return list && (GetCurrentList(0) == list || GetCurrentList(1) == list);
}

bool ZQFolderFactory::FindTabOfList(const ZQFileList* list, int& pane, int& tab) const
{
    return list && FindTabOfSerial(list->GetSerial(), pane, tab);
}

bool ZQFolderFactory::FindTabOfSerial(std::uint64_t serial, int& pane, int& tab) const
{
    // Pane 0 is searched before pane 1, and the first match wins. When nothing matches, `pane` and
    // `tab` are left untouched.
    for (int p = 0; p < 2; ++p) {
        for (int t = 0; t < m_panes[p].GetTabCount(); ++t) {
            const ZQFileOperator* list = GetList(p, t);
            if (list && list->GetSerial() == serial) {
                pane = p;
                tab = t;
                return true;
            }
        }
    }
    return false;
}

bool ZQFolderFactory::FindTab(std::uint64_t tabId, int& pane, int& tab) const
{
    for (int p = 0; p < 2; ++p) {
        const int index = m_panes[p].IndexOfTab(tabId);
        if (index >= 0) {
            pane = p;
            tab = index;
            return true;
        }
    }
    return false;
}

std::vector<int> ZQFolderFactory::ResolvePaneCode(int paneCode) const
{
    switch (paneCode) {
    case 0:
    case 1:
        return {paneCode};
    case kPaneBoth:
        return {0, 1};
    case kPaneActive:
        // With pane 1 active, kPaneActive yields {1} and kPaneOther yields {0}. Unknown codes give
        // an empty list, so callers loop over nothing.
        return {m_activePane};
    case kPaneOther:
        return {1 - m_activePane};
    default:
        return {};
    }
}

void ZQFolderFactory::SaveLastDirs()
{
    for (int pane = 0; pane < 2; ++pane) {
        const ZQFileOperator* list = GetCurrentList(pane);
        // Writes the keys LastDir0 and LastDir1; a pane without a list writes an empty string.
        plat::WriteProfileString("Directory", "LastDir" + std::to_string(pane),
                                 list ? list->GetPath().GetText() : std::string());
    }
}
