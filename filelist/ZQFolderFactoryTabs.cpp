// The tab commands of the folder factory: new, duplicate, close, move,
// select and swap.
#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQTab.h"

#include <algorithm>
#include <new>

namespace {

// The index a tab put "after `after`" gets: −1 puts it first; an index
// outside the pane appends.
int InsertAfter(ZQPane& pane, int after, std::unique_ptr<ZQTab> tab)
{
    // With 3 tabs: after -1 gives 0, after 1 gives 2, after 2 gives 3, and after 7 or -2 also
    // gives 3, the end.
    const int at = after >= -1 && after < pane.GetTabCount() ? after + 1 : pane.GetTabCount();
    return pane.InsertTab(at, std::move(tab));
}

std::string AbbreviatedPath(const ZQTab& tab)
{
    return tab.GetList() ? tab.GetList()->GetPath().GetAbbreviated() : std::string();
}

}  // namespace

int ZQFolderFactory::NewTab(int pane, int position)
{
    if (!IsPane(pane))
        return -1;
    ZQPane& target = m_panes[pane];
    std::unique_ptr<ZQTab> tab = ZQTab::Create();
    // The tab starts with an opened placeholder list; if allocation fails, the tab is dropped and
    // -1 returned before anything is inserted.
    try {
        auto placeholder = std::make_unique<ZQNullFiles>();
        placeholder->SetPane(pane);
        placeholder->Open();
        tab->SetList(std::move(placeholder));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // -1 inserts after the current tab and -2 after the last, so with 4 tabs -2 inserts at 4;
    // other values go to InsertAfter unchanged.
    const int after = position == -1 ? target.GetCurrentIndex() : position == -2 ? target.GetTabCount() - 1 : position;
    const int index = InsertAfter(target, after, std::move(tab));
    ZQTab& inserted = *target.GetTab(index);
    // The history line goes in at the tab's index, keeping lines and tabs index for index.
    InsertHistoryLine(pane, index, inserted, nullptr);
    inserted.GetList()->StartWatch();
    TabInserted.Emit(pane, index, "");
    SelectTab(pane, index);
    ActivatePane(pane);
    return index;
}

int ZQFolderFactory::DuplicateTab(int sourcePane, int sourceTab, int targetPane, int position)
{
    if (!IsPane(sourcePane) || !IsPane(targetPane))
        return -1;
    const ZQPane& from = m_panes[sourcePane];
    const ZQTab* source = from.GetTab(sourceTab == -1 ? from.GetCurrentIndex() : sourceTab);
    if (!source)
        return -1;
    std::unique_ptr<ZQTab> copy = source->Clone();
    ZQFileOperator* list = copy->GetList();
    if (!list)
        return -1;
    ZQPane& target = m_panes[targetPane];
    // Here -1 means after the target pane's current tab.
    const int index = InsertAfter(target, position == -1 ? target.GetCurrentIndex() : position, std::move(copy));
    InsertHistoryLine(targetPane, index, *target.GetTab(index), source->GetHistoryLine().Get());
    // SetPane comes before Open and StartWatch so both work for the target pane.
    list->SetPane(targetPane);
    list->Open();
    list->StartWatch();
    TabInserted.Emit(targetPane, index, list->GetDisplayPath().c_str());
    SelectTab(targetPane, index);
    ActivatePane(targetPane);
    return index;
}

void ZQFolderFactory::InsertHistoryLine(int pane, int index, ZQTab& tab, const ZQHistoryLine* source)
{
    ZQHistoryDir* history = FolderFactoryServices().GetHistoryDir();
    if (!history)
        return;
    // A duplicate clones the source line, carrying its back and forward history; a new tab gets an
    // empty line. Tab and history share the one counted line.
    ZQCountedPtr<ZQHistoryLine> line(source ? source->Clone().release() : new ZQHistoryLine);
    tab.SetHistoryLine(line);
    history->InsertLine(pane, index, line);
}

bool ZQFolderFactory::CloseTab(int pane)
{
    if (!IsPane(pane))
        return false;
    ZQPane& target = m_panes[pane];
    const int index = target.GetCurrentIndex();
    // The last remaining tab and a locked tab are never closed.
    if (target.GetTabCount() <= 1 || target.GetCurrentTab()->IsLocked())
        return false;
    TabRemoved.Emit(pane, index);
    target.DeleteTab(index);
    if (ZQHistoryDir* history = FolderFactoryServices().GetHistoryDir())
        history->RemoveLine(pane, index);
    // Selects the tab now at the same index, or the new last one: closing index 2 of 3 selects 1.
    SelectTab(pane, std::min(index, target.GetTabCount() - 1));
    ActivatePane(pane);
    return true;
}

bool ZQFolderFactory::CanMoveTabs(int pane) const
{
    // Moves are refused without a history, so MoveHistoryLine can dereference it.
    return FolderFactoryServices().GetHistoryDir() && IsPane(pane) && m_panes[pane].GetTabCount() >= 2;
}

bool ZQFolderFactory::MoveTabLeft(int pane)
{
    if (!CanMoveTabs(pane))
        return false;
    const int index = m_panes[pane].GetCurrentIndex();
    // On the first tab of pane 0 nothing moves, yet success is reported.
    if (pane == 0 && index == 0)
        return true;
    return MoveCurrentTabWithin(pane, std::max(index - 1, 0));
}

bool ZQFolderFactory::MoveTabRight(int pane)
{
    if (!CanMoveTabs(pane))
        return false;
    const ZQPane& target = m_panes[pane];
    return MoveCurrentTabWithin(pane, std::min(target.GetCurrentIndex() + 1, target.GetTabCount() - 1));
}

bool ZQFolderFactory::MoveCurrentTabWithin(int pane, int newIndex)
{
    ZQPane& target = m_panes[pane];
    const int index = target.GetCurrentIndex();
    // After DetachTab the pane is one shorter, so newIndex counts in the shortened pane; `moved`
    // still refers to the tab, which the pane owns again.
    std::unique_ptr<ZQTab> tab = target.DetachTab(index);
    const ZQTab& moved = *tab;
    const int at = target.InsertTab(newIndex, std::move(tab));
    MoveHistoryLine(pane, index, pane, at);
    TabRemoved.Emit(pane, index);
    TabInserted.Emit(pane, at, AbbreviatedPath(moved).c_str());
    SelectTab(pane, at);
    ActivatePane(pane);
    return true;
}

bool ZQFolderFactory::MoveTabToOtherPane(int pane)
{
    if (!CanMoveTabs(pane))
        return false;
    const int other = 1 - pane;
    ZQPane& from = m_panes[pane];
    const int index = from.GetCurrentIndex();
    std::unique_ptr<ZQTab> tab = from.DetachTab(index);
    const ZQTab& moved = *tab;
    const int at = m_panes[other].AddTab(std::move(tab));
    MoveHistoryLine(pane, index, other, at);
    // A running icon reader is restarted so its icons reach the new pane.
    if (ZQFileOperator* list = moved.GetList()) {
        list->SetPane(other);
        RestartIconReader(*list);
    }
    TabRemoved.Emit(pane, index);
    TabInserted.Emit(other, at, AbbreviatedPath(moved).c_str());
    // The source pane re-selects whatever it reports as current after losing the tab.
    SelectTab(pane, from.GetCurrentIndex());
    SelectTab(other, at);
    ActivatePane(other);
    return true;
}

void ZQFolderFactory::MoveHistoryLine(int fromPane, int fromIndex, int toPane, int toIndex)
{
    // Reached only after CanMoveTabs confirmed a history; a line not found changes nothing.
    ZQHistoryDir& history = *FolderFactoryServices().GetHistoryDir();
    if (ZQCountedPtr<ZQHistoryLine> line = history.TakeLine(fromPane, fromIndex))
        history.InsertLine(toPane, toIndex, line);
}

// An icon reader hands its icons to the pane it was started for.
void ZQFolderFactory::RestartIconReader(ZQFileOperator& list)
{
    if (list.IsIconReaderRunning())
        list.StartIconReader();
}

bool ZQFolderFactory::PreviousTab(int pane)
{
    if (!IsPane(pane))
        return false;
    // The cursor name goes into the history line before switching; selection stops at the first
    // and last tab.
    SaveTabCursor(pane);
    SelectTab(pane, std::max(m_panes[pane].GetCurrentIndex() - 1, 0));
    ActivatePane(pane);
    return true;
}

bool ZQFolderFactory::NextTab(int pane)
{
    if (!IsPane(pane))
        return false;
    SaveTabCursor(pane);
    const ZQPane& target = m_panes[pane];
    SelectTab(pane, std::min(target.GetCurrentIndex() + 1, target.GetTabCount() - 1));
    ActivatePane(pane);
    return true;
}

bool ZQFolderFactory::SaveTabCursor(int pane)
{
    const ZQTab* tab = IsPane(pane) ? m_panes[pane].GetCurrentTab() : nullptr;
    if (!tab || !tab->GetList() || !tab->GetHistoryLine())
        return false;
    tab->GetHistoryLine()->SetCursor(tab->GetList()->GetCursorName().GetText());
    return true;
}

void ZQFolderFactory::SaveTabCursors()
{
    for (ZQPane& pane : m_panes) {
        for (int index = 0; index < pane.GetTabCount(); ++index) {
            const ZQTab* tab = pane.GetTab(index);
            const ZQFileOperator* list = tab->GetList();
            const ZQCountedPtr<ZQHistoryLine>& line = tab->GetHistoryLine();
            // A tab still on its way to its folder holds a placeholder
            // whose empty cursor would wipe the one its line remembers.
            const ZQHistoryItem* current = line ? line->GetCurrent() : nullptr;
            // Saved only for a list that is already read and shows the directory of the line's
            // current item.
            if (list && current && list->IsRead() && list->GetPath().IsSameDirText(current->directory.GetText()))
                line->SetCursor(list->GetCursorName().GetText());
        }
    }
}

bool ZQFolderFactory::SwapPanes()
{
    // Both panes must have a current tab; the tabs stay put and only their lists change places.
    ZQTab* first = m_panes[0].GetCurrentTab();
    ZQTab* second = m_panes[1].GetCurrentTab();
    std::unique_ptr<ZQFileOperator> toSecond = first->TakeList();
    std::unique_ptr<ZQFileOperator> toFirst = second->TakeList();
    // Watches stop before the lists change pane and restart once each sits in its new tab.
    for (ZQFileOperator* list : {toFirst.get(), toSecond.get()}) {
        if (list)
            list->StopWatch(false);
    }
    if (toFirst)
        toFirst->SetPane(0);
    if (toSecond)
        toSecond->SetPane(1);
    first->SetList(std::move(toFirst));
    second->SetList(std::move(toSecond));
    for (ZQTab* tab : {first, second}) {
        if (ZQFileOperator* list = tab->GetList()) {
            list->StartWatch();
            RestartIconReader(*list);
        }
    }
    ListInstalled.Emit(0);
    ListInstalled.Emit(1);
    TabChanged.Emit(0, m_panes[0].GetCurrentIndex());
    TabChanged.Emit(1, m_panes[1].GetCurrentIndex());
    return true;
}
