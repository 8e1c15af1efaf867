#include "filelist/ZQPathChangerVisitor.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQRetireFolder.h"
#include "filelist/ZQTab.h"
#include "filelist/virtual/ZQFileTray.h"

namespace {

// The watch stopped when the change started.
void RestartWatch(ZQFolderFactory& factory, int pane, int tab)
{
    if (ZQFileOperator* list = factory.GetList(pane, tab))
        list->StartWatch();
}

}  // namespace

ZQPathChangerVisitor::ZQPathChangerVisitor(const ZQPathChanger::Target& target, const ZQPath& leftPath,
                                           const ZQPath& requestedPath, std::unique_ptr<ZQFileOperator> folder,
                                           const std::string& cursorName, bool commandBusy,
                                           const std::string& failure)
    : m_target(target),
      m_leftPath(leftPath),
      m_requestedPath(requestedPath),
      m_folder(std::move(folder)),
      m_cursorName(cursorName),
      m_commandBusy(commandBusy),
      m_failure(failure)
{
}

ZQPathChangerVisitor::~ZQPathChangerVisitor()
{
    RetireFolderObject(std::move(m_folder));
}

bool ZQPathChangerVisitor::Visit(ZQFolderFactory& factory)
{
    ZQPane* pane = factory.GetPane(m_target.pane);
    const int index = pane ? pane->IndexOfTab(m_target.tabId) : -1;
    ZQTab* tab = pane ? pane->GetTab(index) : nullptr;
    if (!tab) {
        // Closed, or moved to the other pane: its own watch comes back there.
        int otherPane = 0;
        int otherIndex = 0;
        if (factory.FindTab(m_target.tabId, otherPane, otherIndex))
            RestartWatch(factory, otherPane, otherIndex);
        return false;
    }
    // A later change is on its way and takes the tab over.
    if (tab->GetChange() != m_target.change)
        return false;
    if (!IsWanted(*tab)) {
        RestartWatch(factory, m_target.pane, index);
        return false;
    }
    if (!m_folder) {
        RestartWatch(factory, m_target.pane, index);
        factory.OnFolderChanged(m_target.pane, index, false, m_requestedPath, m_failure);
        return false;
    }

    // A command may have changed what was read: read again, a tray off
    // this thread once it is shown.
    const bool readAgain = m_commandBusy && !factory.ApplyRunningLocks(*m_folder, m_folder->GetPath());
    const bool tray = dynamic_cast<const ZQFileTray*>(m_folder.get()) != nullptr;
    if (readAgain && !tray)
        m_folder->Reread();
    factory.InstallList(m_target.pane, index, std::move(m_folder));
    ZQFileOperator* list = tab->GetList();
    if (auto* shown = dynamic_cast<ZQFileTray*>(list); shown && readAgain)
        shown->ReadInBackground(true);
    list->StartWatch();
    PutCursor(*list);
    factory.OnFolderChanged(m_target.pane, index, true, m_requestedPath, "");
    return true;
}

// Locked since the change started, or showing another folder than the one
// the change left (replaced meanwhile): the result is stale.
bool ZQPathChangerVisitor::IsWanted(const ZQTab& tab) const
{
    if (tab.IsLocked() && !m_target.locked)
        return false;
    const ZQFileOperator* shown = tab.GetList();
    return m_leftPath.IsEmpty() || !shown || !ZQPath(shown->GetPath()).IsOtherDir(m_leftPath);
}

void ZQPathChangerVisitor::PutCursor(ZQFileOperator& list) const
{
    if (m_cursorName.empty())
        return;
    const int index = list.IndexOfName(m_cursorName);
    if (index != list.GetCursor())
        list.SetCursor(index);
}
